import { describe, expect, it } from "vitest";
import { INVALID_ANSWER_MESSAGE, readAnswer } from "@/api/answer";
import {
  AllocationShape,
  DreCoverageShape,
  DreShape,
  FinanceOverviewShape,
  FixedExpensesShape,
  ImportAnswerShape,
  ListingsPageShape,
  SettingsShape,
} from "./financial-answers";
import { costCoverageCard, coverageSteps, importErrorLines, settingsText } from "./financial-rules";

describe("an answer of another shape fails as its request", () => {
  it.each([
    ["an overview that is a list", FinanceOverviewShape, []],
    ["an overview that is null", FinanceOverviewShape, null],
    ["a listings page that is a text", ListingsPageShape, "sem anúncios"],
    ["a DRE that is a list", DreShape, [{ groups: [] }]],
    ["a DRE coverage that is null", DreCoverageShape, null],
    ["fixed expenses that are a list", FixedExpensesShape, [{ id: "exp-1" }]],
    ["an allocation that is a text", AllocationShape, "por_receita"],
    ["settings that are a list", SettingsShape, []],
    ["settings wrapped in something that is not a record", SettingsShape, { settings: "padrão" }],
    ["an import answer that is a list", ImportAnswerShape, []],
    ["an import answer that is a number", ImportAnswerShape, 3],
  ] as const)("%s", (_name, shape, answer) => {
    expect(() => readAnswer(shape, answer)).toThrow(INVALID_ANSWER_MESSAGE);
  });
});

describe("the overview", () => {
  it("reads figures of another type as absent, never as zero, and drops products that join no listing", () => {
    const overview = readAnswer(FinanceOverviewShape, {
      totals: { recognizedRevenue: "1000", units: 10, unitsWithCost: { n: 7 }, complete: "true", missingInputs: ["unitCost", 3, " "] },
      revenueBridge: [1200, 200],
      limitations: null,
      products: [{ itemId: "MLB1", units: "3", costKnown: 1, contributionBeforeAds: null }, { units: 4 }, "MLB3"],
    });
    expect(overview.totals).toMatchObject({ recognizedRevenue: null, units: 10, unitsWithCost: null, complete: false, missingInputs: ["unitCost"] });
    expect(overview.revenueBridge).toBeNull();
    expect(overview.limitations).toEqual([]);
    expect(overview.products).toEqual([
      {
        itemId: "MLB1",
        units: null,
        recognizedRevenue: null,
        saleFees: null,
        costKnown: false,
        unitCost: null,
        taxRate: null,
        packagingAndHandling: null,
        contributionBeforeAds: null,
      },
    ]);
    // Units without cost are not known, so no "k de n" is said; coverage reads as a dash.
    expect(costCoverageCard(overview.totals)).toEqual({ value: "—", notes: [{ text: "Falta: custo de produto.", warning: true }] });
  });

  it("reads totals that are missing or not a record as all absent", () => {
    for (const totals of [undefined, "x", [1, 2]]) {
      const overview = readAnswer(FinanceOverviewShape, { totals });
      expect(overview.totals.units).toBeNull();
      expect(overview.totals.missingInputs).toEqual([]);
      expect(overview.products).toEqual([]);
    }
  });
});

describe("the listings page", () => {
  it("leaves out listings without an id, reads a nature of another type as unknown, and counts from the server", () => {
    const page = readAnswer(ListingsPageShape, {
      listings: [{ itemId: "MLB1", title: 5, catalogListing: "sim", fulfillment: true, variationsCount: "2" }, { title: "Sem id" }, { itemId: "" }, null],
      pagination: { total: 40, nextOffset: "50" },
    });
    expect(page.leftOut).toBe(3);
    expect(page.rows[0]).toMatchObject({ itemId: "MLB1", title: null, catalogListing: null, fulfillment: true, variationsCount: null });
    expect(page.matched).toBe(40);
    expect(page.nextOffset).toBeNull();
    expect(readAnswer(ListingsPageShape, { listings: "nenhum" })).toEqual({ rows: [], leftOut: 0, matched: 0, nextOffset: null });
  });
});

describe("the DRE", () => {
  it("leaves out lines without their key, a label falling back to the key, and groups that are no record", () => {
    const dre = readAnswer(DreShape, {
      revenueBridge: { grossSales: 1200, note: 7 },
      groups: [
        {
          itemId: null,
          title: "Loja",
          complete: "sim",
          lines: [
            { key: "taxes", value: "-10", coverage: null },
            { label: "Sem chave", value: 5 },
            { key: "productCost", label: "Custo", value: -15, coverage: "partial" },
          ],
        },
        { title: "Sem linhas", lines: null },
        "MLB1",
      ],
    });
    expect(dre.revenueBridge).toMatchObject({ grossSales: 1200, cancelledAmount: null, note: null });
    expect(dre.groups.leftOut).toBe(1);
    const [account, empty] = dre.groups.rows;
    expect(account.complete).toBe(false);
    expect(account.lines).toEqual({
      rows: [
        { key: "taxes", label: "taxes", value: null, coverage: "", note: null },
        { key: "productCost", label: "Custo", value: -15, coverage: "partial", note: null },
      ],
      leftOut: 1,
    });
    expect(empty.lines).toEqual({ rows: [], leftOut: 0 });
    expect(readAnswer(DreShape, {}).groups).toEqual({ rows: [], leftOut: 0 });
  });

  it("reads a coverage whose parts are missing or mistyped as unknown steps, with dashes for the counts", () => {
    const coverage = readAnswer(DreCoverageShape, { costs: { unitsWithCost: "10", unitsTotal: 20, coverage: 3 }, taxRate: "ok" });
    expect(coverageSteps(coverage).map((step) => [step.text, step.complete])).toEqual([
      ["Custos: — de 20 unidades com custo cadastrado", false],
      ["Despesas fixas: — de — meses", false],
      ["Alíquota: não configurada", false],
    ]);
  });
});

describe("fixed expenses, the allocation and the settings", () => {
  it("leaves out expenses without an id; an amount that is a text is absent", () => {
    expect(readAnswer(FixedExpensesShape, { expenses: [{ id: "exp-1", description: "Aluguel", amount: "3500" }, { description: "Sem id", amount: 10 }] })).toEqual({
      expenses: { rows: [{ id: "exp-1", description: "Aluguel", amount: null }], leftOut: 1 },
    });
    expect(readAnswer(FixedExpensesShape, {}).expenses).toEqual({ rows: [], leftOut: 0 });
    expect(readAnswer(AllocationShape, { fixedExpenseAllocation: ["por_receita"] }).fixedExpenseAllocation).toBeNull();
  });

  it.each([
    ["as the answer", { defaultTaxRate: "6", desiredMarginRate: 20, defaultPackagingCost: 1.5 }],
    ["under settings", { settings: { defaultTaxRate: "6", desiredMarginRate: 20, defaultPackagingCost: 1.5 } }],
  ])("reads the settings %s, a percentage that is a text left empty", (_name, answer) => {
    const settings = readAnswer(SettingsShape, answer);
    const shown = [settings.defaultTaxRate, settings.desiredMarginRate, settings.defaultPackagingCost, settings.fixedOrderCost].map(settingsText);
    expect(shown).toEqual(["", "20", "1,5", ""]);
  });
});

describe("the cost import", () => {
  it("reads a mapping request: a column without any header is left out, a cell that is not text or number is empty", () => {
    const answer = readAnswer(ImportAnswerShape, {
      needsMapping: true,
      headers: [{ header: "Código", normalized: "codigo", suggestedField: null }, { header: "Preço" }, { suggestedField: "unitCost" }],
      sampleRows: [{ codigo: "A-1", preco: 19.9, extra: { x: 1 } }, "linha"],
    });
    expect(answer).toEqual({
      kind: "mapping",
      headers: [
        { header: "Código", normalized: "codigo", suggestedField: "" },
        { header: "Preço", normalized: "Preço", suggestedField: "" },
      ],
      leftOut: 1,
      sampleRows: [{ codigo: "A-1", preco: "19.9", extra: "" }],
    });
  });

  it("reads a summary whose errors name rows that are not numbers without drawing them", () => {
    const answer = readAnswer(ImportAnswerShape, { applied: "5", total: 6, rejected: 1, errors: [{ row: { n: 2 }, error: "Custo inválido." }, { row: 3 }, 9] });
    expect(answer).toMatchObject({ kind: "summary", applied: null, total: 6, rejected: 1, leftOut: 1 });
    if (answer.kind !== "summary") throw new Error("a summary was expected");
    expect(importErrorLines(answer.errors).lines).toEqual(["Linha —: Custo inválido.", "Linha 3: —"]);
  });

  it("takes anything but a mapping request for a summary", () => {
    expect(readAnswer(ImportAnswerShape, { needsMapping: "true" })).toEqual({ kind: "summary", applied: null, total: null, rejected: null, errors: [], leftOut: 0 });
  });
});
