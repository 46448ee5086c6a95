import { describe, expect, it } from "vitest";
import { evidenceArray, evidenceLabel, evidenceNumber, flattenEvidence, hasEvidence, humaniseKey, sentencePieces } from "./evidence";

const R$ = (figure: string) => `R$\u00a0${figure}`;

describe("labels", () => {
  it.each([
    ["spend", "Investido"],
    ["windowDays", "Período (dias)"],
    ["threshold", "Limite"],
    ["last_sync_at", "Last sync at"],
    ["itemsSoldLast7Days", "Items sold last7 days"],
    ["HTTPStatus", "Httpstatus"],
    ["constructor", "Constructor"],
  ])("%s", (key, label) => {
    expect(evidenceLabel(key)).toBe(label);
  });

  it("humanises without the table", () => {
    expect(humaniseKey("roas")).toBe("Roas");
  });
});

describe("values", () => {
  it.each([
    ["price_cents", 12345, R$("123,45")],
    ["budgetCents", 500, R$("5,00")],
    ["avgDailyCost", 12.5, R$("12,50")],
    ["utilizationPercent", 87.66, "87,7%"],
    ["percent_used", 5, "5%"],
    ["roas", 3, "3,00x"],
    ["avgRoas", 2.456, "2,46x"],
    ["units", 1234.567, "1.234,57"],
    ["units", Number.POSITIVE_INFINITY, "não medido"],
  ])("number %s = %s", (key, value, text) => {
    expect(evidenceNumber(key, value)).toBe(text);
  });

  it.each([
    ["empty", [], "nenhum"],
    ["scalars", ["a", null, true, 2], "a, não medido, Sim, 2"],
    ["more than 8", [1, 2, 3, 4, 5, 6, 7, 8, 9, 10], "1, 2, 3, 4, 5, 6, 7, 8 e mais 2"],
    ["of objects", [{ a: 1 }, 2], "2 item(ns) — ver dado técnico"],
  ])("array %s", (_name, list, text) => {
    expect(evidenceArray("x", list)).toBe(text);
  });
});

describe("flattening", () => {
  it("labels nested keys by their parents and stops three levels down", () => {
    const rows = flattenEvidence({
      spend: 10,
      before: { price: 99.9, stock: { units: 3, deep: { hidden: 1 } } },
      note: "",
      missing: null,
      verifiedAt: new Date(2026, 2, 5, 9, 8).toISOString(),
      free_shipping: false,
    });
    expect(rows.map(({ label, value, numeric }) => [label, value, numeric])).toEqual([
      ["Investido", R$("10,00"), true],
      ["Antes · Preço", R$("99,90"), true],
      ["Antes · Estoque · Unidades", "3", true],
      ["Antes · Estoque · Deep", "objeto — ver dado técnico", false],
      ["Note", "não medido", false],
      ["Missing", "não medido", false],
      ["Verificado em", "05/03/2026 09:08", false],
      ["Frete grátis", "Não", false],
    ]);
  });

  it("cuts long texts and leaves unreadable dates as text", () => {
    const [long, odd] = flattenEvidence({ reason: "z".repeat(201), at: "2026-13-45T99:99" });
    expect(long.value).toBe(`${"z".repeat(200)}…`);
    expect(odd.value).toBe("2026-13-45T99:99");
  });

  it("shows nothing for a missing or empty object", () => {
    expect([hasEvidence(undefined), hasEvidence({}), hasEvidence([1]), hasEvidence({ a: 1 })]).toEqual([false, false, false, true]);
    expect(flattenEvidence(null)).toEqual([]);
  });
});

describe("sentence", () => {
  const mono = (sentence: string) => sentencePieces(sentence).filter((p) => p.mono).map((p) => p.text);

  it("marks money, percentages, ratios and numbers, not digits inside words", () => {
    expect(mono("Gastou R$ 1.234,56 com ROAS 2,35x, 12,5% do orçamento, em 30 dias no MLB123.")).toEqual(["R$ 1.234,56", "2,35x", "12,5%", "30"]);
  });

  it("keeps the whole sentence in order", () => {
    const sentence = "De 3 para 5 unidades.";
    expect(sentencePieces(sentence).map((p) => p.text).join("")).toBe(sentence);
    expect(sentencePieces("sem números")).toEqual([{ text: "sem números", mono: false }]);
  });
});
