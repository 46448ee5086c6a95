import { describe, expect, it } from "vitest";
import { readBreakdown, readProductPlan, type BreakdownSegment, type PlanAllocation, type SalesGoal } from "./analysis-records";
import {
  adsText,
  breakdownCards,
  breakdownLimitations,
  breakdownPaging,
  contributionText,
  emptyBreakdown,
  ORDERS_OVERLAP_NOTE,
  searchNotice,
  searchSegments,
  segmentBars,
  segmentExportValue,
  segmentHandOverLabel,
  segmentLabel,
  segmentSlices,
  segmentsScreenName,
} from "./categories-rules";
import { GOAL_AMOUNT_ERROR, goalAmount, goalHandOverText, goalsByPeriod, stockExportValue } from "./forecast-rules";
import { guideCollapsed, historyLine, monthLabel, monthsNewestFirst } from "./seasonality-rules";

const seg = (key: string | null, revenue: number | null, over: Partial<BreakdownSegment> = {}): BreakdownSegment => ({
  key,
  label: key === null ? null : `Seg ${key}`,
  path: [],
  revenue,
  revenueSharePercent: null,
  units: null,
  items: null,
  orders: null,
  margin: null,
  adSpend: null,
  trend: null,
  revenueChangePercent: null,
  ...over,
});

// An answer as the reader makes it, from the fields a case sets.
const answer = (a: Record<string, unknown>) => readBreakdown({ totals: { revenue: 100 }, pagination: {}, ...a });

describe("segment names", () => {
  it.each([
    ["the label", { key: "MLB1", label: "Informática" }, "category", "Informática"],
    ["a category without name shows its code", { key: "MLB1574", label: null }, "category", "Categoria sem nome sincronizado (código MLB1574)"],
    ["another dimension shows the key", { key: "fulfillment", label: null }, "logistic_type", "fulfillment"],
    ["no key is the unclassified part", { key: null, label: null }, "domain", "Não classificado"],
  ] as const)("%s", (_name, segment, dimension, text) => {
    expect(segmentLabel(segment, dimension)).toBe(text);
  });

  it("the reader keeps an empty label as no name, and the export adds the path", () => {
    const [row] = readBreakdown({ rows: [{ key: "MLB1574", label: "", path: [{ name: "Casa" }, { name: "Cozinha" }] }] }).rows;
    expect(row.label).toBeNull();
    expect(segmentExportValue(row, "category")).toBe("Categoria sem nome sincronizado (código MLB1574) (Casa › Cozinha)");
    expect(segmentExportValue(seg("X", 1), "domain")).toBe("Seg X");
  });

  it("the chat cites the key beside the label unless they are the same", () => {
    expect(segmentHandOverLabel(seg("MLB1", 1), "category")).toBe("Seg MLB1 (MLB1)");
    expect(segmentHandOverLabel(seg("fulfillment", 1, { label: null }), "logistic_type")).toBe("fulfillment");
    expect(segmentsScreenName("Tipo de anúncio")).toBe("Vendas · Categorias — recorte por tipo de anúncio");
    expect(segmentsScreenName(null)).toBe("Vendas · Categorias — recorte por categoria");
  });
});

describe("the page's charts", () => {
  const eleven = Array.from({ length: 11 }, (_, i) => seg(i === 2 ? null : `K${i}`, 1000 - i * 50));

  it("eleven rows draw eight bars and a donut of eight plus the rest as Outros", () => {
    expect(segmentBars(eleven, "category").map((b) => b.name)).toHaveLength(8);
    const slices = segmentSlices(eleven, 70, "category");
    expect(slices.map((s) => s.key)).toEqual(["K0", "K1", "linha-2", "K3", "K4", "K5", "K6", "K7", "outros"]);
    // Rows 9 to 11 and the unclassified revenue.
    expect(slices[8]).toEqual({ key: "outros", label: "Outros", value: 600 + 550 + 500 + 70 });
  });

  it("negative revenue counts as none, and nothing left gives no Outros", () => {
    const slices = segmentSlices([seg("A", 10), seg("B", -5)], -3, "category");
    expect(slices).toEqual([
      { key: "A", label: "Seg A", value: 10 },
      { key: "B", label: "Seg B", value: 0 },
    ]);
    expect(segmentSlices([...eleven.slice(0, 8), seg("Z", -40)], null, "category").map((s) => s.key)).not.toContain("outros");
  });
});

describe("figures never read an unmeasured count as zero", () => {
  it("null units and keys are dashes, a null classified share is the note", () => {
    const cards = breakdownCards(answer({ dimensionLabel: "Logística", totals: { revenue: 10, units: null, distinctKeys: null }, coverage: { classifiedPercent: null } }));
    expect(cards.map((c) => [c.label, c.value, c.unmeasured ?? false])).toEqual([
      ["Faturamento", "R$\u00a010,00", false],
      ["Unidades", "—", false],
      ["Logísticas com venda", "—", false],
      ["Classificado", "sem faturamento no período", true],
    ]);
  });

  it("measured counts are shown, zero included", () => {
    const cards = breakdownCards(answer({ totals: { revenue: 0, units: 0, distinctKeys: 1200 }, coverage: { classifiedPercent: 97.44 } }));
    expect(cards.map((c) => c.value)).toEqual(["R$\u00a00,00", "0", "1.200", "97,4%"]);
    expect(cards[2].label).toBe("Recortes com venda");
  });

  it.each([
    [null, "sem custo cadastrado", true],
    [{ contributionPercent: null }, "sem venda para calcular", true],
    [{ contributionPercent: 22.46 }, "22,5%", false],
  ])("contribution of %j", (margin, text, unmeasured) => {
    expect(contributionText(margin)).toEqual({ text, unmeasured });
  });

  it("ads spend: unread, without TACOS, and with it", () => {
    expect(adsText(null)).toEqual({ unmeasured: "sem leitura de Ads" });
    expect(adsText({ investment: 200, tacosPercent: null })).toEqual({ money: "R$\u00a0200,00", tacos: "sem TACOS (sem receita)" });
    expect(adsText({ investment: 1500, tacosPercent: 8.3 })).toEqual({ money: "R$\u00a01.500,00", tacos: "TACOS 8,3%" });
  });
});

describe("search within the page", () => {
  const rows = [seg("MLB-A&B", 1, { label: "Cabos & Adaptadores" }), seg("MLB1055", 1, { label: "Acessórios" }), seg(null, 1)];

  it("matches the label or the key, trimmed and case ignored", () => {
    expect(searchSegments(rows, "  cabos ", "category").map((r) => r.key)).toEqual(["MLB-A&B"]);
    expect(searchSegments(rows, "mlb1055", "category").map((r) => r.key)).toEqual(["MLB1055"]);
    expect(searchSegments(rows, "não class", "category").map((r) => r.key)).toEqual([null]);
  });

  it.each([
    ["no search", false, 2, 1, 3, undefined],
    ["a single page", true, 2, 1, 1, undefined],
    ["nothing hidden", true, 0, 3, 2, undefined],
    ["one hidden", true, 1, 2, 2, { kind: "status", text: "A busca esconde 1 recorte desta página (1 de 2) — ela considera só a página atual, não a conta inteira." }],
    [
      "all hidden",
      true,
      3,
      0,
      2,
      {
        kind: "empty",
        text: "Nenhum recorte desta página (1 de 2) casa com a busca — ela considera só a página carregada, não a conta inteira. Troque de página ou limpe a busca para ver outros recortes.",
      },
    ],
  ])("notice: %s", (_name, searching, hidden, visible, pageCount, notice) => {
    expect(searchNotice(searching, hidden, visible, { page: 1, pageCount })).toEqual(notice);
  });
});

describe("paging", () => {
  it.each([
    ["the answer's limit", { limit: 11, matched: 14, nextOffset: 11 }, 0, { page: 1, pageCount: 2, previous: null, next: 11 }],
    ["30 without a limit", { matched: 61, nextOffset: 60 }, 30, { page: 2, pageCount: 3, previous: 0, next: 60 }],
    ["no match is one page", { matched: 0, nextOffset: null }, 0, { page: 1, pageCount: 1, previous: null, next: null }],
    ["an offset past the end stays on the last page", { limit: 10, matched: 15, nextOffset: null }, 40, { page: 2, pageCount: 2, previous: 30, next: null }],
  ])("%s", (_name, pagination, offset, paging) => {
    expect(breakdownPaging(offset, answer({ pagination }))).toEqual(paging);
  });
});

describe("what the numbers leave out", () => {
  const ordersPast = { rows: [{ key: "A", orders: 60 }, { key: "B", orders: 40 }], unclassified: { orders: 5 }, totals: { revenue: 1, orders: 100 } };

  it("orders of the rows and the unclassified part past the total are explained on the last page only", () => {
    expect(breakdownLimitations(answer({ ...ordersPast, pagination: { hasMore: false }, limitations: ["Do servidor."] }))).toEqual(["Do servidor.", ORDERS_OVERLAP_NOTE]);
    expect(breakdownLimitations(answer({ ...ordersPast, pagination: { hasMore: true } }))).toEqual([]);
    expect(breakdownLimitations(answer({ ...ordersPast, totals: { revenue: 1, orders: null } }))).toEqual([]);
    expect(breakdownLimitations(answer({ ...ordersPast, totals: { revenue: 1, orders: 105 } }))).toEqual([]);
  });

  it("more than eight rows say the chart shows only eight", () => {
    const rows = Array.from({ length: 11 }, (_, i) => ({ key: `K${i}` }));
    expect(breakdownLimitations(answer({ rows }))).toEqual(["O gráfico mostra os 8 maiores por faturamento; a tabela abaixo tem todos os 11 desta página."]);
  });

  it("no coverage, and no segment at the first page, are empty blocks; a later empty page is not", () => {
    expect(emptyBreakdown(answer({ totals: { revenue: null } }), 0, "category")?.title).toBe("Sem cobertura de pedidos nesta conta");
    expect(emptyBreakdown(answer({ rows: [] }), 0, "listing_type")?.title).toBe("Nenhum recorte de tipo de anúncio com venda no período");
    expect(emptyBreakdown(answer({ rows: [], unclassified: { revenue: 5 } }), 0, "category")).toBeUndefined();
    expect(emptyBreakdown(answer({ rows: [] }), 30, "category")).toBeUndefined();
  });
});

describe("seasonality", () => {
  it.each([
    ["2026-10", "out/26"],
    ["2025-01", "jan/25"],
    ["2024-12", "dez/24"],
    ["2024-13", "13/24"],
    ["2024-00", "00/24"],
  ])("%s reads %s", (month, label) => {
    expect(monthLabel(month)).toBe(label);
  });

  it("the history line has the first order date only when known", () => {
    expect(historyLine(19, "2025-06-03")).toBe("19 meses observados — desde 03/06/2025 — clique numa barra para ver o detalhe do mês");
    expect(historyLine(2, null)).toBe("2 meses observados — clique numa barra para ver o detalhe do mês");
  });

  it("months are listed newest first", () => {
    const month = (m: string) => ({ month: m }) as never;
    expect(monthsNewestFirst([month("2025-11"), month("2026-01"), month("2025-12")]).map((m: { month: string }) => m.month)).toEqual(["2026-01", "2025-12", "2025-11"]);
  });

  it.each([
    ["false", false],
    ["true", true],
    [null, true],
    ["0", true],
    ['"false"', true],
  ])("the stored %j keeps the guide collapsed: %s", (stored, collapsed) => {
    expect(guideCollapsed(stored)).toBe(collapsed);
  });
});

describe("goal amount", () => {
  it.each([
    ["1500.5", 1500.5],
    [" 60000 ", 60000],
    ["0,01", 0.01],
  ])("%j is %d", (text, value) => {
    expect(goalAmount(text)).toEqual({ ok: true, value });
  });

  // A number field's value uses a point; the pt-BR reader would take "1.500" for fifteen hundred.
  it("a point is the decimal point, never a thousands separator", () => {
    expect(goalAmount("1.500")).toEqual({ ok: true, value: 1.5 });
  });

  it.each(["0", "", "  ", "-5", "abc", "1e999"])("%j is refused", (text) => {
    expect(goalAmount(text)).toEqual({ ok: false, error: GOAL_AMOUNT_ERROR });
  });
});

const goal = (over: Partial<SalesGoal> = {}): SalesGoal => ({
  id: "goal-1",
  period: "mes",
  targetAmount: 60000,
  revenueToDate: 9800.5,
  level: "medio",
  periodStart: "2026-12-01",
  periodEnd: "2026-12-31",
  progress: { percentComplete: 16.3, paceStatus: "abaixo", projectedClose: 52000, projectedGap: 8000 },
  ...over,
});

const allocation = (n: number, needsPurchase = false): PlanAllocation => ({
  itemId: `MLB${n}`,
  title: null,
  thumbnailUrl: null,
  curve: "A",
  allocatedRevenue: 10,
  allocatedUnits: 3,
  availableStock: null,
  needsPurchase,
  purchaseQuantitySuggested: null,
  stockConstraint: { limited: false, note: null },
});

describe("goals", () => {
  it("the three periods come in order, each with its goal or none", () => {
    expect(goalsByPeriod([goal({ period: "ano", id: "g2" }), goal()]).map((p) => [p.label, p.goal?.id])).toEqual([
      ["Semana", undefined],
      ["Mês", "goal-1"],
      ["Ano", "g2"],
    ]);
  });

  it("the hand-over names the goal, the gap and the first 20 planned products", () => {
    const allocations = Array.from({ length: 23 }, (_, i) => allocation(i + 1, i === 1));
    const [first, second, third] = goalHandOverText(goal(), "Loja Centro", allocations).split("\n");
    expect(first).toBe("Montar plano de ações pra bater a meta de Mês da conta Loja Centro: R$ 60.000,00, já vendido R$ 9.800,50 (16.3% da meta, abaixo do ritmo).");
    expect(second).toBe("Gap projetado até o fim do período: R$ 8.000,00.");
    expect(third.startsWith("Plano sugerido por produto: MLB1 (curva A, 3 un.), MLB2 (curva A, 3 un., precisa comprar), MLB3 (curva A, 3 un.)")).toBe(true);
    expect(third.endsWith("MLB20 (curva A, 3 un.) e mais 3.")).toBe(true);
  });

  it("without gap, plan or account the text is one line", () => {
    expect(goalHandOverText(goal({ progress: { percentComplete: 100, paceStatus: "atingida", projectedClose: null, projectedGap: 0 } }), null, [])).toBe(
      "Montar plano de ações pra bater a meta de Mês: R$ 60.000,00, já vendido R$ 9.800,50 (100% da meta, meta atingida).",
    );
  });

  it("the stock export adds the purchase and the constraint note", () => {
    const plan = readProductPlan({
      plan: {
        allocations: [
          { itemId: "A", availableStock: 12, needsPurchase: true, purchaseQuantitySuggested: 5, stockConstraint: { limited: true, note: "Cobre 3 dias." } },
          { itemId: "B", availableStock: null, needsPurchase: true },
          { itemId: "C", availableStock: 0, stockConstraint: { limited: false, note: "ignorada" } },
        ],
      },
    });
    expect(plan.allocations.map(stockExportValue)).toEqual(["12 disponível | comprar 5 | Cobre 3 dias.", "sem vínculo de estoque | comprar 0", "0 disponível"]);
  });
});
