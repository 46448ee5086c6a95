import { describe, expect, it } from "vitest";
import { changeText } from "./change-text";
import { concentrationFooter, curveBadge } from "./concentration-rules";
import { checkCost, TAX_RATE_ERROR, UNIT_COST_ERROR } from "./cost-rules";
import { alignByPosition } from "./daily-chart-rules";
import { listingsHandOverText, segmentsHandOverText } from "./hand-over";
import type { Concentration, DailySalesRow, StalledProduct } from "./records";
import { headerCheck, rowCheckLabel, selectionStatusText, toggleAll } from "./row-selection";
import { lastSaleText, previousLossesText, previousSalesText, stalledShownNote } from "./stalled-rules";

describe("change text", () => {
  it.each([
    ["a fall rounds to one digit with a true minus", -3.25, false, "\u22123,3% vs. período anterior", "negative"],
    ["a rise against the chosen period", 12.4, true, "+12,4% vs. período de comparação", "positive"],
    ["no change", 0, false, "igual ao período anterior", "neutral"],
    ["whole numbers keep no fraction", 50, false, "+50% vs. período anterior", "positive"],
    ["no percent", null, false, "sem base de comparação", "neutral"],
    ["not finite", Number.POSITIVE_INFINITY, true, "sem base de comparação", "neutral"],
  ] as const)("%s", (_name, percent, explicit, text, tone) => {
    expect(changeText(percent, explicit)).toEqual({ text, tone });
  });
});

const day = (date: string, revenue: number): DailySalesRow => ({ date, revenue, units: 1, orders: 1, conversionRate: null });

describe("comparison rows by position", () => {
  it("30 days against 7: thirty rows, the comparison null from the eighth on", () => {
    const chosen = Array.from({ length: 30 }, (_, i) => day(`2026-11-${String(i + 1).padStart(2, "0")}`, i));
    const other = Array.from({ length: 7 }, (_, i) => day(`2026-10-${String(i + 10).padStart(2, "0")}`, 100 + i));
    const rows = alignByPosition(chosen, other, "revenue");
    expect(rows).toHaveLength(30);
    expect(rows[0]).toEqual({ day: 1, chosen: 0, comparison: 100 });
    expect(rows[6].comparison).toBe(106);
    expect(rows.slice(7).every((row) => row.comparison === null)).toBe(true);
  });

  it("a shorter chosen period leaves its own series null, and conversion reads its rate field", () => {
    const rows = alignByPosition([{ ...day("2026-12-01", 1), conversionRate: 2.5 }], [day("2026-11-01", 1), day("2026-11-02", 1)], "conversion");
    expect(rows).toEqual([
      { day: 1, chosen: 2.5, comparison: null },
      { day: 2, chosen: null, comparison: null },
    ]);
  });
});

describe("hand-over to the chat", () => {
  it("23 listings cite the first 20 and count the rest", () => {
    const ids = Array.from({ length: 23 }, (_, i) => `MLB${i + 1}`);
    const [first, second] = listingsHandOverText(ids, { label: "Loja Centro", id: "acc-1" }, "Vendas · Produtos").split("\n");
    expect(first).toBe("Analisar 23 anúncios da conta Loja Centro (tela: Vendas · Produtos).");
    expect(second).toBe(`Anúncios: ${ids.slice(0, 20).join(", ")} e mais 3.`);
  });

  it.each([
    ["one listing, the account by id", ["MLB9"], { label: " ", id: "acc-2" }, "Analisar 1 anúncio da conta acc-2 (tela: T).\nAnúncios: MLB9."],
    ["none, without an account", [], null, "Analisar nenhum anúncio selecionado (tela: T)."],
  ] as const)("%s", (_name, ids, account, text) => {
    expect(listingsHandOverText(ids, account, "T")).toBe(text);
  });

  it("segments are recortes, singular for one", () => {
    expect(segmentsHandOverText(["Informática"], { label: "Loja" }, "Vendas · Categorias")).toBe(
      "Analisar 1 recorte da conta Loja (tela: Vendas · Categorias).\nRecortes: Informática.",
    );
    expect(segmentsHandOverText(["A", "B"], null, "T").split("\n")[0]).toBe("Analisar 2 recortes (tela: T).");
  });
});

describe("cost rules", () => {
  it.each([
    ["thousands and decimal comma", { unitCost: "1.500,50" }, { unitCost: 1500.5 }, 1500.5],
    ["a lone point stays decimal", { unitCost: "12.5" }, { unitCost: 12.5 }, 12.5],
    ["zero is a cost", { unitCost: "0" }, { unitCost: 0 }, 0],
    [
      "all fields; the total adds packaging and handling",
      { unitCost: "10", taxRate: "18", packagingCost: "1,5", handlingCost: "2" },
      { unitCost: 10, taxRate: 18, packagingCost: 1.5, handlingCost: 2 },
      13.5,
    ],
    ["blank optional fields are left out", { unitCost: "3", taxRate: " ", packagingCost: "" }, { unitCost: 3 }, 3],
  ])("%s", (_name, input, fields, total) => {
    const check = checkCost("MLB1", input);
    expect(check).toEqual({ ok: true, record: { itemId: "MLB1", currencyId: "BRL", source: "manual", status: "approved", ...fields }, totalUnitCost: total });
  });

  it.each([
    ["empty unit cost", { unitCost: "" }, UNIT_COST_ERROR],
    ["negative unit cost", { unitCost: "-1" }, UNIT_COST_ERROR],
    ["not a number", { unitCost: "1e3" }, UNIT_COST_ERROR],
    ["tax over 100", { unitCost: "1", taxRate: "100,5" }, TAX_RATE_ERROR],
    ["negative packaging", { unitCost: "1", packagingCost: "-2" }, "Embalagem deve ser um número maior ou igual a 0."],
    ["bad handling", { unitCost: "1", handlingCost: "1.2.3" }, "Manuseio deve ser um número maior ou igual a 0."],
    ["the first error wins", { unitCost: "x", taxRate: "200" }, UNIT_COST_ERROR],
  ])("%s", (_name, input, error) => {
    expect(checkCost("MLB1", input)).toEqual({ ok: false, error });
  });
});

describe("row selection", () => {
  it("a row without an id says why it cannot be chosen", () => {
    expect(rowCheckLabel({ id: null, label: "Sem categoria" })).toBe("Não dá para selecionar Sem categoria: não tem código para citar no chat");
    expect(rowCheckLabel({ id: "MLB1", label: "Capa" })).toBe("Selecionar Capa");
  });

  it("the header box chooses the page, then clears it, and keeps rows of other pages", () => {
    const all = toggleAll(["a", "b"], new Set(["z", "a"]));
    expect([...all].sort()).toEqual(["a", "b", "z"]);
    expect([...toggleAll(["a", "b"], all)]).toEqual(["z"]);
    expect(headerCheck([], new Set())).toEqual({ checked: false, indeterminate: false, disabled: true });
    expect(headerCheck(["a", "b"], new Set(["a"]))).toEqual({ checked: false, indeterminate: true, disabled: false });
  });

  it.each([
    [0, undefined, ""],
    [1, undefined, "1 anúncio selecionado"],
    [3, "nesta página", "3 anúncios selecionados nesta página"],
  ])("%i chosen reads %j", (n, scope, text) => {
    expect(selectionStatusText(n, { singular: "anúncio", plural: "anúncios", scope })).toBe(text);
  });
});

const concentration = (over: Partial<Concentration>): Concentration => ({
  totalItems: 10,
  itemsForHalfRevenue: 2,
  curves: [],
  cumulative: [],
  topItemSharePercent: 31.6,
  truncated: false,
  ...over,
});

describe("concentration texts", () => {
  it("badges name the curve, its turnover, the listings and the share", () => {
    expect(curveBadge({ curve: "a", items: 1, revenueSharePercent: 80.4 })).toEqual({ text: "Curva A — maior giro · 1 anúncio · 80%", tone: "positive" });
    expect(curveBadge({ curve: "C", items: 12, revenueSharePercent: 4.6 })?.text).toBe("Curva C — menor giro · 12 anúncios · 5%");
    expect(curveBadge({ curve: "e", items: 1, revenueSharePercent: 0 })).toBeUndefined();
  });

  it("the footer says when the leader's share is unknown and when the curve is cut", () => {
    expect(concentrationFooter(concentration({}))).toBe("O anúncio líder sozinho responde por 32% do faturamento do período.");
    expect(concentrationFooter(concentration({ topItemSharePercent: null, truncated: true }))).toBe(
      "Não foi possível calcular a participação do anúncio líder: a receita somada dos anúncios com venda ficou em zero ou negativa no período." +
        " A curva considera apenas os anúncios de maior receita; a conta teve mais anúncios com venda no período.",
    );
  });
});

const stalled = (over: Partial<StalledProduct>): StalledProduct => ({
  itemId: "MLB1",
  title: null,
  sellerSku: null,
  thumbnailUrl: null,
  reason: "stopped_selling",
  availableQuantity: 1,
  previousUnits: null,
  previousRevenue: null,
  previousCancelledUnits: null,
  previousCancelledRevenue: null,
  previousRefundedRevenue: null,
  lastSaleDate: null,
  ...over,
});

describe("stalled product cells", () => {
  it.each([
    ["never sold", stalled({}), "não se aplica", "nenhuma", "nunca"],
    [
      "cancelled and refunded",
      stalled({ previousUnits: 4, previousRevenue: 200, previousCancelledUnits: 2, previousCancelledRevenue: 90, previousRefundedRevenue: 15, lastSaleDate: "2026-10-28" }),
      "4 un. · R$\u00a0200,00",
      "2 un. canceladas · R$\u00a090,00 · R$\u00a015,00 devolvidos",
      "28/10/2026",
    ],
  ])("%s", (_name, row, previous, losses, last) => {
    expect([previousSalesText(row), previousLossesText(row), lastSaleText(row)]).toEqual([previous, losses, last]);
  });

  it("counts the stalled listings not shown only when there are some", () => {
    expect(stalledShownNote(3, 57)).toBe("Mostrando os 3 de maior receita perdida, de 57 anúncios parados encontrados.");
    expect(stalledShownNote(3, 3)).toBeUndefined();
    expect(stalledShownNote(0, null)).toBeUndefined();
  });
});
