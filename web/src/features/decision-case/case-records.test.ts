import { describe, expect, it } from "vitest";
import { eventChanges, eventLabel, missingInputsText, recordLines, scenarioParts, type CaseEvent } from "./case-records";

const lines = (record: unknown) => recordLines(record).map((l) => [l.label, l.value, ...(l.subLines ? [l.subLines.map((s) => [s.label, s.value])] : [])]);

describe("record lines", () => {
  it("labels and formats known keys in the record's order, folding the currency into the revenue", () => {
    expect(
      lines({
        estimatedRevenueAtRisk: 5210.5,
        currency: "BRL",
        deltaPercent: -18.456,
        periodDays: 1,
        sample: 412.6,
        operator: "lte",
        metricKey: "sync_staleness_hours",
        dailyUnits: 3.5,
        affectsReputation: null,
        operationType: "listing.price.update",
        action: "pause_listing_now",
        values: [{}, {}],
      }),
    ).toEqual([
      ["Faturamento em risco", "R$\u00a05.210,50"],
      ["Variação", "-18,5%"],
      ["Período", "1 dia"],
      ["Amostra", "413"],
      ["Condição", "igual ou abaixo de"],
      ["Métrica", "horas desde a última sincronização"],
      ["Venda por dia", "3,5 un./dia"],
      ["Afeta a reputação", "—"],
      ["Operação", "Alterar o preço do anúncio"],
      ["Ação", "pause listing now"],
      ["Cenários", "2 cenários"],
    ]);
  });

  it("shows a currency alone, an untranslated kind, and another currency after the figure", () => {
    expect(lines({ currency: "USD" })).toEqual([["Moeda", "USD"]]);
    expect(lines({ operationType: "listing.video.update" })).toEqual([["Operação", "listing.video.update (sem tradução)"]]);
    expect(lines({ estimatedRevenueAtRisk: 10, currency: "USD" })).toEqual([["Faturamento em risco", "10 USD"]]);
  });

  it("marks unknown keys with their raw value and opens a known object into sub-lines", () => {
    const result = recordLines({ weirdKey: { a: 1 }, context: { currentOrders: 1, newField: "<b>x</b>" } });
    expect(result[0]).toMatchObject({ label: "weirdKey (sem tradução)", value: '{"a":1}', untranslated: true });
    expect(result[1].subLines).toEqual([
      { key: "currentOrders", label: "Pedidos no período", value: "1 pedido", untranslated: false },
      { key: "newField", label: "newField (sem tradução)", value: "<b>x</b>", untranslated: true },
    ]);
  });

  it("has no lines for what is not an object", () => {
    expect([recordLines(null), recordLines([1]), recordLines("x")]).toEqual([[], [], []]);
  });
});

describe("events", () => {
  const event = (eventType: string, beforeState: CaseEvent["beforeState"], afterState: CaseEvent["afterState"]): CaseEvent => ({
    eventType,
    actorType: "user",
    createdAt: "2026-12-10T10:00:00Z",
    beforeState,
    afterState,
  });

  it.each([
    ["only priority", event("case.updated", { priority: "high" }, { priority: "critical" }), ["Outros campos alterados: priority"]],
    [
      "status and more",
      event("case.updated", { status: "open" }, { status: "investigating", assignedTo: "u", dueAt: null }),
      ["Status mudou de Aberto para Investigando.", "Outros campos alterados: assignedTo, dueAt"],
    ],
    ["the same status", event("case.updated", { status: "open" }, { status: "open" }), ["Caso atualizado sem mudança de status visível neste evento."]],
    ["no states", event("case.updated", null, null), ["Caso atualizado sem mudança de status visível neste evento."]],
    ["a status only after", event("case.proposal_linked", null, { status: "waiting_approval" }), []],
    ["another type", event("signal.reopened", { status: "open" }, { status: "resolved" }), []],
  ])("%s", (_name, e, rows) => {
    expect(eventChanges(e)).toEqual(rows);
  });

  it("names known types and humanises the others", () => {
    expect(["case.updated", "case.proposal_linked", "signal.reopened_by-engine", "..."].map(eventLabel)).toEqual([
      "Caso atualizado",
      "Proposta criada e vinculada ao caso",
      "Signal reopened by engine",
      "...",
    ]);
  });
});

describe("simulations", () => {
  it("says which inputs are missing in words", () => {
    expect(missingInputsText(["cost", "leadTimeDays", "shelfLife"])).toBe("Faltam: custo do produto, prazo de reposição, shelfLife");
    expect(missingInputsText([])).toBeNull();
  });

  it("splits the scenarios from their facts, dropping empty entries", () => {
    expect(scenarioParts({ currentPrice: 10, ruptureRisk: null, values: [{ name: "expected" }, 3] })).toEqual({
      facts: { currentPrice: 10 },
      values: [{ name: "expected" }],
    });
  });
});
