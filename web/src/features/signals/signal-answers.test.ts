import { describe, expect, it } from "vitest";
import { INVALID_ANSWER_MESSAGE, readAnswer } from "@/api/answer";
import { evidenceItems, evidenceRule, readDeltaPercent, signalWarning, SignalListShape, triageLabel } from "./signal-rules";

const read = (answer: unknown) => readAnswer(SignalListShape, answer);
const NOW = Date.parse("2026-12-10T12:00:00Z");

describe("the signals answer", () => {
  it.each([
    ["signals as a record", { signals: { id: "s1" } }],
    ["no signal list", { total: 2 }],
    ["null", null],
    ["text", "sinais"],
  ])("%s fails as the request, in the transport's words", (_name, answer) => {
    expect(() => read(answer)).toThrow(INVALID_ANSWER_MESSAGE);
  });

  it("reads a bare list and one under `signals`, leaving out and counting signals without an id", () => {
    expect(read([{ id: "s1" }, { id: "" }, { id: 7 }, "s2", null]).leftOut).toBe(4);
    expect(read({ signals: [{ id: "s1" }, { ruleKey: "x" }] })).toMatchObject({ rows: [{ id: "s1" }], leftOut: 1 });
  });

  it("reads mistyped fields as absent, so the card draws its absent values", () => {
    const {
      rows: [s],
    } = read([
      {
        id: "s1",
        message: { pt: "x" },
        occurrenceCount: "3",
        deltaPercent: { v: 2 },
        lastObservedAt: 5,
        readAt: [],
        decisionCaseId: 9,
        dataFreshness: "stale",
        evidence: { metricKey: "roas", operator: "lt", threshold: "3", sample: 40, context: { items: [{ itemId: "MLB1", revenue: "12" }] } },
      },
    ]);
    expect([s.message, s.occurrenceCount, readDeltaPercent(s.deltaPercent), s.lastObservedAt, s.decisionCaseId, s.dataFreshness]).toEqual([
      "",
      1,
      null,
      null,
      null,
      null,
    ]);
    expect([triageLabel(s).label, signalWarning(s, NOW), evidenceRule(s.evidence), evidenceItems(s.evidence)]).toEqual(["Novo", null, null, []]);
  });
});
