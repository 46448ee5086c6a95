import { describe, expect, it } from "vitest";
import type { FinancialProduct } from "@/domain/sales/records";
import { curvesRows } from "./curves-rules";
import {
  categorySlices,
  classifiedNote,
  conversionFigure,
  headlineFigures,
  marginPercent,
  marginText,
  ordersFreshness,
  pageFilterNotice,
  periodMetaLine,
  serverPaging,
  type HeadlineInput,
} from "./sales-rules";

describe("header lines", () => {
  it.each([
    [{ from: "2026-11-06", to: "2026-12-05", days: 30 }, "06/11 a 05/12 · 30 dias"],
    [{ from: "2026-12-05", to: "2026-12-05", days: 1 }, "05/12 a 05/12 · 1 dia"],
    [{ from: "ontem", to: "2026-12-05", days: 2 }, "ontem a 05/12 · 2 dias"],
  ])("%j reads %j", (period, line) => {
    expect(periodMetaLine(period)).toBe(line);
  });

  it("the orders' freshness turns to a warning after a day, and is absent without a date", () => {
    const now = new Date("2026-12-06T10:00:00Z");
    expect(ordersFreshness("2026-12-05T10:00:01Z", now)?.tone).toBe("neutral");
    expect(ordersFreshness("2026-12-05T10:00:00Z", now)?.tone).toBe("warning");
    expect(ordersFreshness("2026-12-05T10:00:00Z", now)?.text).toMatch(/^pedidos de \d{2}\/\d{2},? \d{2}:\d{2}$/);
    expect(ordersFreshness("não é data", now)).toBeUndefined();
    expect(ordersFreshness(null, now)).toBeUndefined();
  });
});

const input = (over: Partial<HeadlineInput> & { totals?: HeadlineInput["totals"] }): HeadlineInput => ({
  state: "ok",
  previousExplicit: false,
  totals: {},
  checkedListings: 0,
  visitsNote: null,
  ...over,
});

describe("headline", () => {
  it("not synchronised: every figure a dash and every line without a base", () => {
    const { main, cards } = headlineFigures(input({ state: "not_synced", totals: { revenue: 100, revenueChangePercent: 5, units: 3, conversionRate: 2 } }));
    for (const figure of [main, ...cards]) {
      expect(figure.value).toBe("—");
      expect(figure.change).toEqual({ text: "sem base de comparação", tone: "neutral" });
    }
  });

  it("reads the figures and their changes when readable", () => {
    const { main, cards } = headlineFigures(input({ totals: { revenue: 1500.5, revenueChangePercent: -3.25, units: 12, itemsSold: 4 } }));
    expect(main.value).toBe("R$\u00a01.500,50");
    expect(main.change).toEqual({ text: "\u22123,3% vs. período anterior", tone: "negative" });
    expect(cards.map((c) => c.value)).toEqual(["12", "—", "—", "4", "—"]);
    expect(cards[3].change).toEqual({ text: "no período selecionado", tone: "neutral" });
  });

  it.each([
    ["a rate with its change", input({ totals: { conversionRate: 2.345, previousConversionRate: 2, conversionRateChangePercent: 17.3 } }), "2,3%", "+17,3% vs. período anterior"],
    ["no previous rate", input({ totals: { conversionRate: 2, conversionRateChangePercent: 17.3 } }), "2,0%", "pedidos ÷ visitas do período"],
    ["still collecting", input({ checkedListings: 5 }), "ainda coletando", "pedidos ÷ visitas do período"],
    ["no visits read", input({}), "—", "pedidos ÷ visitas do período"],
    ["not readable", input({ state: "not_synced", checkedListings: 5, totals: { conversionRate: 2 } }), "—", "sem base de comparação"],
  ])("conversion: %s", (_name, data, value, line) => {
    const figure = conversionFigure(data);
    expect([figure.value, figure.change.text]).toEqual([value, line]);
  });

  it("the conversion note is the server's when readable", () => {
    expect(conversionFigure(input({ visitsNote: "Nota do servidor." })).note).toBe("Nota do servidor.");
    expect(conversionFigure(input({ state: "not_synced", visitsNote: "Nota do servidor." })).note).toBe(
      "Pedidos contados (inclui cancelado) ÷ visitas somadas (visits_daily) no período.",
    );
  });
});

describe("category slices", () => {
  it("names missing keys and labels, counts negatives as none and adds the rest as Outros", () => {
    expect(categorySlices([{ key: "MLB1", label: "Informática", revenue: 60 }, { key: null, label: null, revenue: 20 }, { key: "MLB2", label: "", revenue: -5 }], 100)).toEqual([
      { key: "MLB1", label: "Informática", value: 60 },
      { key: "sem-categoria", label: "Sem categoria", value: 20 },
      { key: "MLB2", label: "MLB2", value: 0 },
      { key: "outros", label: "Outros", value: 20 },
    ]);
  });

  it.each([
    ["above the total", 80],
    ["equal to the total", 100],
    ["no total", null],
  ])("no Outros when the categories add up %s", (_name, total) => {
    expect(categorySlices([{ key: "a", label: "A", revenue: 100 }], total).map((s) => s.key)).toEqual(["a"]);
  });

  it("notes the classified share only below 100", () => {
    expect(classifiedNote(88.4)).toBe('88,4% do faturamento do período foi possível classificar por categoria; o restante está incluído em "Outros".');
    expect(classifiedNote(100)).toBeUndefined();
    expect(classifiedNote(null)).toBeUndefined();
  });
});

describe("products paging and the page filter notice", () => {
  it.each([
    ["first of three", 0, 120, 50, { page: 1, pageCount: 3, previous: null, next: 50 }],
    ["last of three", 100, 120, null, { page: 3, pageCount: 3, previous: 50, next: null }],
    ["nothing matched still one page", 0, 0, null, { page: 1, pageCount: 1, previous: null, next: null }],
    ["an offset beyond the end stays on the last page", 500, 120, null, { page: 3, pageCount: 3, previous: 450, next: null }],
  ])("%s", (_name, offset, matched, next, paging) => {
    expect(serverPaging(offset, matched, next)).toEqual(paging);
  });

  it.each([
    ["a filter hiding all of page 2 of 3", { statusOn: true, tagOn: false, hidden: 50, visible: 0, page: 2, pageCount: 3 }, {
      kind: "empty",
      text: "Nenhum item desta página (2 de 3) casa com o filtro selecionado — ele considera só a página carregada, não a conta inteira. Troque de página ou limpe o filtro para ver outros resultados.",
    }],
    ["both filters hiding one", { statusOn: true, tagOn: true, hidden: 1, visible: 49, page: 1, pageCount: 3 }, {
      kind: "status",
      text: "Os filtros selecionados escondem 1 item desta página (1 de 3) — considera só a página atual, não a conta inteira.",
    }],
    ["one filter hiding several", { statusOn: false, tagOn: true, hidden: 7, visible: 3, page: 3, pageCount: 3 }, {
      kind: "status",
      text: "O filtro selecionado esconde 7 itens desta página (3 de 3) — considera só a página atual, não a conta inteira.",
    }],
  ] as const)("%s", (_name, data, notice) => {
    expect(pageFilterNotice(data)).toEqual(notice);
  });

  it.each([
    ["a single page", { statusOn: true, tagOn: false, hidden: 5, visible: 0, page: 1, pageCount: 1 }],
    ["no filter", { statusOn: false, tagOn: false, hidden: 5, visible: 0, page: 1, pageCount: 3 }],
    ["nothing hidden", { statusOn: true, tagOn: false, hidden: 0, visible: 50, page: 1, pageCount: 3 }],
  ])("no notice with %s", (_name, data) => {
    expect(pageFilterNotice(data)).toBeUndefined();
  });
});

const product = (over: Partial<FinancialProduct>): FinancialProduct => ({ itemId: "MLB1", recognizedRevenue: 1000, costKnown: true, contributionBeforeAds: 123.45, ...over });

describe("margin", () => {
  it("rounds once, to the digit shown", () => {
    expect(marginText(marginPercent(product({}))!)).toBe("12,3%");
    expect(marginText(marginPercent(product({ contributionBeforeAds: -50 }))!)).toBe("-5,0%");
  });

  it.each([
    ["no product", undefined],
    ["cost unknown", product({ costKnown: false })],
    ["no contribution", product({ contributionBeforeAds: null })],
    ["no revenue", product({ recognizedRevenue: 0 })],
    ["negative revenue", product({ recognizedRevenue: -10 })],
  ])("none with %s", (_name, p) => {
    expect(marginPercent(p)).toBeNull();
  });
});

describe("curves rows", () => {
  const listing = (itemId: string, title: string, revenue90d: number | null, curve = "A") => ({
    itemId,
    title,
    thumbnailUrl: null,
    revenue90d,
    units90d: 1,
    curve,
    modality: "full",
    tags: {},
  });
  const rows = [listing("MLB1", "Capa", 10), listing("MLB2", "Fone Bluetooth", 300, "B"), listing("MLB3", "Cabo", null), listing("MLB4", "Fone com fio", 50)];

  it("sorts by revenue, largest first, and searches id and title without case", () => {
    expect(curvesRows(rows, "", "").map((r) => r.itemId)).toEqual(["MLB2", "MLB4", "MLB1", "MLB3"]);
    expect(curvesRows(rows, " FONE ", "").map((r) => r.itemId)).toEqual(["MLB2", "MLB4"]);
    expect(curvesRows(rows, "mlb3", "").map((r) => r.itemId)).toEqual(["MLB3"]);
    expect(curvesRows(rows, "fone", "curve:A").map((r) => r.itemId)).toEqual(["MLB4"]);
  });
});
