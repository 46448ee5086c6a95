import { describe, expect, it } from "vitest";
import { readCaseSummary, type CaseSummary } from "@/domain/cases/case";
import {
  ageText,
  allowedTriage,
  buildQueue,
  deltaText,
  evidenceItems,
  evidenceRule,
  filterOptions,
  filterQueue,
  isStale,
  NO_FILTERS,
  readDeltaPercent,
  readSignal,
  ruleTitle,
  seasonalExclusions,
  shownLine,
  signalGroup,
  signalWarning,
  triageLabel,
  type ActedOn,
  type Signal,
} from "./signal-rules";

const NOW = Date.parse("2026-12-10T12:00:00Z");
const HOUR = 3_600_000;
const ago = (ms: number) => new Date(NOW - ms).toISOString();

const signal = (fields: Partial<Signal> & { id: string }): Signal => readSignal({ accountId: "acc-1", accountName: "Loja", ruleKey: "x", severity: "info", ...fields })!;
const kase = (fields: Partial<CaseSummary> & { id: string }): CaseSummary =>
  readCaseSummary({ accountId: "acc-1", accountName: "Loja", title: fields.id, status: "open", priority: "medium", ...fields });

describe("rule titles", () => {
  it.each([
    ["a known rule", "roas_below_target", "ROAS abaixo da meta"],
    ["snake case", "stock_cover_low", "Stock cover low"],
    ["runs of separators", "a__b--c", "A b c"],
    ["camel case and digits", "visits7dDrop", "Visits7d Drop"],
    ["surrounding separators", "_x_", "X"],
    ["only separators keep the key", "__", "__"],
  ])("%s", (_name, key, title) => {
    expect(ruleTitle(key)).toBe(title);
  });
});

describe("group and triage", () => {
  it.each([
    ["positive whatever the severity", "critical", "positive", "positivo"],
    ["critical", "critical", "negative", "critico"],
    ["warning", "warning", "negative", "atencao"],
    ["info", "info", "negative", "monitoramento"],
    ["unknown", "weird", "", "monitoramento"],
  ])("%s", (_name, severity, polarity, group) => {
    expect(signalGroup({ severity, polarity })).toBe(group);
  });

  it("reads the personal state and what it still allows", () => {
    expect([triageLabel({ readAt: null, acknowledgedAt: null }).label, allowedTriage({ readAt: null, acknowledgedAt: null })]).toEqual([
      "Novo",
      { read: true, acknowledge: true, snooze: true, archive: true },
    ]);
    expect([triageLabel({ readAt: "r", acknowledgedAt: null }).label, allowedTriage({ readAt: "r", acknowledgedAt: null })]).toEqual([
      "Lido",
      { read: false, acknowledge: true, snooze: true, archive: true },
    ]);
    expect([triageLabel({ readAt: null, acknowledgedAt: "a" }).label, allowedTriage({ readAt: null, acknowledgedAt: "a" })]).toEqual([
      "Reconhecido",
      { read: false, acknowledge: false, snooze: true, archive: true },
    ]);
  });
});

describe("staleness and age", () => {
  it("is stale only past twelve hours", () => {
    expect(isStale(ago(12 * HOUR), NOW)).toBe(false);
    expect(isStale(ago(12 * HOUR + 1000), NOW)).toBe(true);
    expect(isStale(null, NOW)).toBe(false);
    expect(isStale(new Date(NOW + HOUR).toISOString(), NOW)).toBe(false);
  });

  it.each([
    [0.2, "há 1 hora"],
    [1.4, "há 1 hora"],
    [1.5, "há 2 horas"],
    [47.9, "há 48 horas"],
    [48, "há 2 dias"],
    [71.9, "há 2 dias"],
    [24 * 9 + 5, "há 9 dias"],
  ])("%s hours read %s", (hours, text) => {
    expect(ageText(hours)).toBe(text);
  });

  it("warns first about a stopped measurement, then about data not confirmed as recent", () => {
    const freshness = { reliable: false, lastSyncAt: "2026-12-08T10:00:00Z" };
    expect(signalWarning({ lastObservedAt: ago(30 * HOUR), dataFreshness: freshness }, NOW)).toMatch(/^Medido pela última vez em .+ \(há 30 horas\)\. O valor acima é dessa data/);
    expect(signalWarning({ lastObservedAt: ago(HOUR), dataFreshness: freshness }, NOW)).toMatch(/^Este sinal foi calculado sobre dado sincronizado pela última vez em \d{2}\/12\/2026 \d{2}:00 — pode estar defasado\.$/);
    expect(signalWarning({ lastObservedAt: ago(HOUR), dataFreshness: { reliable: false, lastSyncAt: null } }, NOW)).toBe(
      "Este sinal foi calculado sobre dado que a conta ainda não confirma como recente — trate com cautela extra antes de repassar ao cliente.",
    );
    expect(signalWarning({ lastObservedAt: ago(HOUR), dataFreshness: { reliable: true } }, NOW)).toBeNull();
  });
});

describe("variation", () => {
  it.each([
    ["a number", -18.456, "-18,46%"],
    ["numeric text", "3.456", "+3,46%"],
    ["zero gets the plus sign", 0, "+0%"],
    ["a tiny negative rounds to zero", -0.001, "+0%"],
  ])("%s", (_name, value, text) => {
    expect(deltaText(readDeltaPercent(value)!)).toBe(text);
  });

  it.each([[null], [""], ["n/a"], [Number.NaN], [{}]])("%s is no reading", (value) => {
    expect(readDeltaPercent(value)).toBeNull();
  });
});

describe("evidence", () => {
  const evidence = {
    metricKey: "revenue_28d",
    operator: "lte",
    threshold: -15.5,
    sample: 412.6,
    context: {
      windowDays: 28,
      nested: { a: 1 },
      items: [{ itemId: "MLB1", title: "Fone", revenue: 10, deltaPercent: -3.2 }, { itemId: "MLB2", revenue: 5 }, { itemId: 3, revenue: 1 }, { itemId: "MLB4" }],
      seasonalExclusions: [{ itemId: "MLB9", season: "natal" }, { itemId: "MLB8", title: "Panos", season: "verão", windowLabel: "jan–fev" }, { season: "x" }],
    },
  };

  it("keeps only items and exclusions with the fields that make them readable", () => {
    expect(evidenceItems(evidence)).toEqual([
      { itemId: "MLB1", title: "Fone", revenue: 10, deltaPercent: -3.2 },
      { itemId: "MLB2", title: "MLB2", revenue: 5, deltaPercent: null },
    ]);
    expect(seasonalExclusions(evidence)).toEqual([
      { itemId: "MLB9", title: "MLB9", window: "natal" },
      { itemId: "MLB8", title: "Panos", window: "jan–fev" },
    ]);
  });

  it("puts the rule into words, with the scalar context entries only", () => {
    expect(evidenceRule(evidence)).toEqual({
      rule: "Regra que disparou: valor no máximo -15,5 (métrica avaliada: Revenue 28d).",
      sample: "Amostra usada na avaliação: 413.",
      context: [{ key: "windowDays", label: "Window Days", value: "28" }],
    });
    expect(evidenceRule({ ...evidence, operator: "between" })?.rule).toContain("valor between -15,5");
    expect(evidenceRule({ ...evidence, sample: "412" })).toBeNull();
  });
});

describe("the queue", () => {
  const cases = [
    kase({ id: "c-new", status: "open", priority: "low", updatedAt: ago(HOUR) }),
    kase({ id: "c-old", status: "investigating", priority: "high", updatedAt: ago(10 * HOUR), assignedTo: "u-ze", assignedName: "Zé" }),
    kase({ id: "c-recent", status: "investigating", priority: "high", updatedAt: ago(2 * HOUR), assignedTo: "u-ana", assignedName: "Álvaro" }),
    kase({ id: "c-done", status: "resolved", priority: "critical", updatedAt: ago(HOUR), accountId: "acc-2" }),
  ];
  const signals = [
    signal({ id: "s-free", severity: "critical", lastObservedAt: ago(5 * HOUR) }),
    signal({ id: "s-info", severity: "info", lastObservedAt: ago(HOUR) }),
    signal({ id: "s-far", severity: "warning", decisionCaseId: "c-unloaded", lastObservedAt: ago(HOUR) }),
    signal({ id: "s-old", severity: "warning", polarity: "positive", decisionCaseId: "c-old", lastObservedAt: ago(20 * HOUR) }),
  ];

  it("attaches cases, marks a case outside the loaded window, and orders by stage, urgency and activity", () => {
    const queue = buildQueue(signals, cases, new Map());
    expect(queue.map((i) => i.key)).toEqual(["signal:s-free", "signal:s-info", "case:c-new", "signal:s-far", "case:c-recent", "case:c-old", "case:c-done"]);
    const far = queue.find((i) => i.key === "signal:s-far")!;
    expect([far.stage, far.case, far.caseOutOfRange]).toEqual(["tratativa", null, true]);
    expect(queue.find((i) => i.key === "case:c-old")!.signal?.id).toBe("s-old");
    // Before the cases arrive, no case is said to be outside the window.
    const early = buildQueue(signals, [], new Map(), false);
    expect(early.map((i) => [i.key, i.stage, i.caseOutOfRange])).toEqual([
      ["signal:s-free", "novo", false],
      ["signal:s-info", "novo", false],
      ["signal:s-far", "tratativa", false],
      ["signal:s-old", "tratativa", false],
    ]);
  });

  it("keeps the signals acted on in this visit with their outcome after the fetch drops them", () => {
    const acted = new Map<string, ActedOn>([["s-gone", { signal: signal({ id: "s-gone", severity: "critical" }), outcome: { kind: "archived" } }]]);
    const queue = buildQueue(signals.slice(0, 1), [], acted);
    expect(queue.map((i) => [i.key, i.outcome?.kind ?? null])).toEqual([
      ["signal:s-free", null],
      ["signal:s-gone", "archived"],
    ]);
  });

  it("filters: a case status hides every signal without a case; groups, priorities and holders need their side", () => {
    const queue = buildQueue(signals, cases, new Map());
    const keys = (f: Partial<typeof NO_FILTERS>) => filterQueue(queue, { ...NO_FILTERS, ...f }).map((i) => i.key);
    expect(keys({ stage: "investigating" })).toEqual(["case:c-recent", "case:c-old"]);
    expect(keys({ stage: "novo" })).toEqual(["signal:s-free", "signal:s-info", "case:c-new"]);
    expect(keys({ group: "positivo" })).toEqual(["case:c-old"]);
    expect(keys({ priority: "critical" })).toEqual(["case:c-done"]);
    expect(keys({ assignee: "unassigned" })).toEqual(["case:c-new", "case:c-done"]);
    expect(keys({ assignee: "u-ana" })).toEqual(["case:c-recent"]);
    expect(keys({ accountId: "acc-2" })).toEqual(["case:c-done"]);
  });

  it("counts stage options over the other filters and lists the holders by name, accents aside", () => {
    const queue = buildQueue(signals, cases, new Map());
    const options = filterOptions(queue, cases, [{ id: "acc-1", label: "Loja Centro", nickname: "LOJACENTRO" }, { id: "acc-2", nickname: "CASA" }], {
      ...NO_FILTERS,
      stage: "resolvido",
      accountId: "acc-1",
    });
    expect(options.stages.map((o) => o.label)).toEqual(["Tudo (6)", "Novos (3)", "Em tratativa (3)", "Resolvidos (0)"]);
    expect(options.accounts.map((o) => o.label)).toEqual(["Todas as contas", "Loja Centro (LOJACENTRO)", "CASA"]);
    expect(options.people.map((o) => o.label)).toEqual(["Álvaro", "Zé"]);
    expect(options.statuses).toHaveLength(7);
    expect(filterOptions(queue, cases, [], { ...NO_FILTERS, accountId: "acc-9" }).accounts.map((o) => o.value)).toEqual(["all", "acc-9"]);
  });

  it("says how much the filters hide only when they hide part of it", () => {
    expect(shownLine(3, 7)).toBe("Mostrando 3 de 7 ocorrência(s) — os demais filtros escondem o restante da fila carregada.");
    expect(shownLine(7, 7)).toBeNull();
    expect(shownLine(0, 7)).toBeNull();
  });
});
