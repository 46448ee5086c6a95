import { describe, expect, it } from "vitest";
import {
  bridgeRows,
  checkFixedExpense,
  checkSettings,
  costCoverageCard,
  costErrors,
  coverageSteps,
  coverageTitle,
  currentMonth,
  importErrorLines,
  mappingReady,
  columnMapping,
  partialContributionNote,
  realisedFee,
  totalUnitCostText,
  type DreCoverage,
  type Totals,
} from "./financial-rules";

const bridge = { grossSales: 1200, cancelledOrders: 2, cancelledAmount: 200, paidOrders: 8, paidGrossSales: 1000, recognizedRevenue: 950, note: null };

describe("revenue bridge", () => {
  it("walks from gross sales to recognised revenue, reductions with a true minus", () => {
    expect(bridgeRows(bridge).map((r) => [r.label, r.value, r.negative ?? false])).toEqual([
      ["Vendas do período (painel do MELI, inclui canceladas)", "R$\u00a01.200,00", false],
      ["\u2212 Pedidos cancelados com estorno integral (2 pedidos)", "\u2212R$\u00a0200,00", true],
      ["= Vendas pagas (8 pedidos)", "R$\u00a01.000,00", false],
      ["\u2212 Devoluções parciais e frete pago pelo comprador", "\u2212R$\u00a050,00", true],
      ["= Receita reconhecida", "R$\u00a0950,00", false],
    ]);
  });

  it("a revenue above the paid sales shows as an addition, not as zero", () => {
    const row = bridgeRows({ ...bridge, recognizedRevenue: 1030 })[3];
    expect(row).toMatchObject({ value: "+R$\u00a030,00", negative: false });
  });
});

const totals = (over: Partial<Totals>): Totals => ({ units: 10, unitsWithCost: 7, costCoveragePercent: 70, complete: false, missingInputs: ["unitCost"], ...over });

describe("KPI notes", () => {
  it("partial contribution and coverage name the units without cost and what is missing", () => {
    expect(partialContributionNote(totals({}))).toBe("Contribuição calculada com custo parcial — 3 de 10 unidade(s) sem custo cadastrado.");
    expect(costCoverageCard(totals({ missingInputs: ["unitCost", "sellerShippingCost", "other"] }))).toEqual({
      value: "70,0%",
      notes: [
        { text: "3 de 10 unidade(s) sem custo cadastrado.", warning: false },
        { text: "Falta: custo de produto, frete pago pelo vendedor, other.", warning: true },
      ],
    });
  });

  it("no units: coverage does not apply and no partial note", () => {
    expect(costCoverageCard(totals({ units: 0, unitsWithCost: 0, complete: true, missingInputs: [] }))).toEqual({ value: "não se aplica", notes: [] });
    expect(partialContributionNote(totals({ unitsWithCost: 10 }))).toBeUndefined();
    expect(partialContributionNote(totals({ missingInputs: [] }))).toBeUndefined();
  });
});

describe("realised fee", () => {
  it.each([
    ["a sale with a fee", { recognizedRevenue: 200, saleFees: 24 }, { kind: "realised", amount: "R$\u00a024,00", percent: "12,0% · realizada (período)", zeroWarning: false }],
    ["a fee of zero warns", { recognizedRevenue: 200, saleFees: 0 }, { kind: "realised", amount: "R$\u00a00,00", percent: "0,0% · realizada (período)", zeroWarning: true }],
    ["no revenue", { recognizedRevenue: 0, saleFees: 0 }, { kind: "none" }],
  ] as const)("%s", (_name, product, cell) => {
    expect(realisedFee(product)).toEqual(cell);
  });

  it("a listing without sales has no realised fee", () => {
    expect(realisedFee(undefined)).toEqual({ kind: "none" });
  });
});

describe("cost editor", () => {
  it("lists every error at once, reading numbers the Brazilian way", () => {
    expect(costErrors({ unitCost: "x", taxRate: "101", packagingCost: "-1", handlingCost: "1,5" })).toEqual([
      "Custo unitário deve ser um número maior ou igual a 0.",
      "Imposto deve ser um número entre 0 e 100.",
      "Embalagem deve ser um número maior ou igual a 0.",
    ]);
    expect(costErrors({ unitCost: "1.500", taxRate: "", packagingCost: "", handlingCost: "" })).toEqual([]);
  });

  it("the total unit cost adds packaging and handling, a dash while a field is invalid", () => {
    expect(totalUnitCostText({ unitCost: "1.500", taxRate: "", packagingCost: "2,5", handlingCost: "" })).toBe("R$\u00a01.502,50");
    expect(totalUnitCostText({ unitCost: "10", taxRate: "", packagingCost: "abc", handlingCost: "" })).toBe("—");
  });
});

describe("import", () => {
  it("23 row errors list 20 and count the rest", () => {
    const errors = Array.from({ length: 23 }, (_, i) => ({ row: i + 2, error: "Custo inválido." }));
    const { lines, rest } = importErrorLines(errors);
    expect(lines).toHaveLength(20);
    expect(lines[0]).toBe("Linha 2: Custo inválido.");
    expect(rest).toBe("+3 erro(s) não exibido(s) aqui.");
    expect(importErrorLines(errors.slice(0, 20)).rest).toBeUndefined();
  });

  it.each([
    [{ a: "unitCost" }, false],
    [{ a: "unitCost", b: "sellerSku" }, true],
    [{ a: "unitCost", b: "itemId", c: "" }, true],
    [{ a: "sellerSku", b: "taxRate" }, false],
  ])("mapping %j is ready: %s", (choices, ready) => {
    expect(mappingReady(choices)).toBe(ready);
  });

  it("ignored columns are left out of the mapping", () => {
    expect(columnMapping({ sku: "sellerSku", obs: "", custo: "unitCost" })).toEqual({ sku: "sellerSku", custo: "unitCost" });
  });
});

describe("fixed expense", () => {
  it.each([
    ["thousands are not decimals", " Aluguel ", "1.500", { ok: true, value: { description: "Aluguel", amount: 1500 } }],
    ["a decimal comma", "Luz", "320,75", { ok: true, value: { description: "Luz", amount: 320.75 } }],
    ["zero is an amount", "Nada", "0", { ok: true, value: { description: "Nada", amount: 0 } }],
    ["blank description", "  ", "10", { ok: false, error: "Descrição é obrigatória." }],
    ["201 characters", "x".repeat(201), "10", { ok: false, error: "Descrição deve ter no máximo 200 caracteres." }],
    ["negative amount", "Luz", "-1", { ok: false, error: "Valor deve ser um número maior ou igual a 0." }],
    ["no amount", "Luz", " ", { ok: false, error: "Valor deve ser um número maior ou igual a 0." }],
  ] as const)("%s", (_name, description, amount, result) => {
    expect(checkFixedExpense(description, amount)).toEqual(result);
  });

  it("the default month is the local one", () => {
    expect(currentMonth(new Date(2026, 0, 31, 23, 30))).toBe("2026-01");
  });
});

describe("settings", () => {
  const valid = { defaultTaxRate: "", desiredMarginRate: "20", defaultPackagingCost: "1.500,00", defaultHandlingCost: "0,8", fixedOrderCost: "0" };

  it("empty percentages are null; amounts read the Brazilian way", () => {
    expect(checkSettings(valid)).toEqual({
      ok: true,
      value: { defaultTaxRate: null, desiredMarginRate: 20, defaultPackagingCost: 1500, defaultHandlingCost: 0.8, fixedOrderCost: 0 },
    });
  });

  it("every error is named with its field", () => {
    expect(checkSettings({ defaultTaxRate: "101", desiredMarginRate: "-1", defaultPackagingCost: "", defaultHandlingCost: "x", fixedOrderCost: "-2" })).toEqual({
      ok: false,
      errors: [
        "Alíquota de imposto padrão deve ser um número entre 0 e 100.",
        "Margem desejada deve ser um número entre 0 e 100.",
        "Custo de embalagem padrão deve ser um número maior ou igual a 0.",
        "Custo de manuseio padrão deve ser um número maior ou igual a 0.",
        "Custo fixo por pedido deve ser um número maior ou igual a 0.",
      ],
    });
  });
});

const coverage = (over: Partial<DreCoverage>): DreCoverage => ({
  costs: { unitsWithCost: 40, unitsTotal: 50, coverage: "partial" },
  fixedExpenses: { allocationMethod: "por_receita", monthsCovered: 1, monthsTotal: 2, coverage: "partial" },
  taxRate: { configured: false, coverage: "missing" },
  ...over,
});

describe("DRE coverage", () => {
  it("three pending steps, each leading to its section", () => {
    const steps = coverageSteps(coverage({}));
    expect(steps.map((s) => [s.text, s.anchor, s.complete])).toEqual([
      ["Custos: 40 de 50 unidades com custo cadastrado", "financial-cost-cadastro", false],
      ["Despesas fixas: 1 de 2 meses", "financial-fixed-expenses", false],
      ["Alíquota: não configurada", "financial-settings-section", false],
    ]);
    expect(coverageTitle(steps)).toEqual({ title: "3 passo(s) pro seu DRE ficar completo", badge: { label: "cadastro pendente", tone: "warning" } });
  });

  it("all complete, with the allocation turned off", () => {
    const steps = coverageSteps({
      costs: { unitsWithCost: 50, unitsTotal: 50, coverage: "complete" },
      fixedExpenses: { allocationMethod: "nenhum", monthsCovered: 0, monthsTotal: 2, coverage: "complete" },
      taxRate: { configured: true, coverage: "complete" },
    });
    expect(steps.map((s) => s.text)).toEqual(["Custos: 50 de 50 unidades com custo cadastrado", "Despesas fixas: rateio desativado", "Alíquota: ok"]);
    expect(coverageTitle(steps).title).toBe("DRE completo neste período");
  });
});
