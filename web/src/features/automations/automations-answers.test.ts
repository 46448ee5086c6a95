import { describe, expect, it } from "vitest";
import { INVALID_ANSWER_MESSAGE, readAnswer } from "@/api/answer";
import { ActivityShape, AuditShape, DryRunShape, retroShape, RuleProposalsShape, RulesShape, ToggleOutcomeShape } from "./automations-answers";

const RULE = { id: "r1", ruleKey: "revenue_decline", name: "Queda de receita", metricKey: "revenue", threshold: -20, periodDays: 7, isEnabled: true };

describe("the automations answers", () => {
  it("fails an answer that is not the record or list the screen reads", () => {
    const cases: [string, () => unknown][] = [
      ["rules as a list", () => readAnswer(RulesShape, [RULE])],
      ["rules without their list", () => readAnswer(RulesShape, { rules: null })],
      ["rules as text", () => readAnswer(RulesShape, "ok")],
      ["activity as a list", () => readAnswer(ActivityShape, [])],
      ["retro simulation as null", () => readAnswer(retroShape(30), null)],
      ["audit without its list", () => readAnswer(AuditShape, { automations: {} })],
      ["proposals not a list", () => readAnswer(RuleProposalsShape, { proposals: [] })],
      ["toggle outcome as a list", () => readAnswer(ToggleOutcomeShape, [])],
      ["dry run as a number", () => readAnswer(DryRunShape, 1)],
    ];
    for (const [name, read] of cases) expect(read, name).toThrow(INVALID_ANSWER_MESSAGE);
  });

  it("leaves out and counts the rows without their id", () => {
    const rules = readAnswer(RulesShape, { rules: [RULE, { ...RULE, id: "" }, { ...RULE, id: 7 }, "x", null], delivery: null });
    expect(rules.rules.map((r) => r.id)).toEqual(["r1"]);
    expect(rules.leftOut).toBe(4);
    expect(rules.delivery).toEqual({ channels: [], warning: null });

    const audit = readAnswer(AuditShape, { automations: [{ key: "k", accounts: [{ accountId: "a" }, { accountName: "sem id" }] }, { title: "sem chave" }] });
    expect(audit.leftOut).toBe(1);
    expect(audit.rows[0].accounts.map((a) => a.accountId)).toEqual(["a"]);
    expect(audit.rows[0].accountsLeftOut).toBe(1);

    const proposals = readAnswer(RuleProposalsShape, [{ id: "p1", status: "pending_approval" }, { status: "pending_approval" }]);
    expect(proposals).toMatchObject({ rows: [{ id: "p1" }], leftOut: 1 });
  });

  it("reads a field of another type as absent, never as a number drawn from it", () => {
    const [rule] = readAnswer(RulesShape, {
      rules: [{ id: "r1", ruleKey: 5, name: null, threshold: "10", periodDays: {}, channels: "email", isEnabled: "yes", actions: [{ type: 3 }, "notify"] }],
      delivery: { channels: [{ channel: "email", delivers: "no" }, { delivers: false }], warning: 3 },
    }).rules;
    expect(rule).toMatchObject({ ruleKey: "", name: "", threshold: null, periodDays: null, channels: [], isEnabled: false, actions: [{ type: "" }] });

    const activity = readAnswer(ActivityShape, { windowDays: "30", rules: [{ ruleKey: "a", opened: 2 }, { ruleKey: "a", opened: "3" }, { opened: 1 }] });
    expect(activity.windowDays).toBeNull();
    expect([...activity.opened]).toEqual([["a", 2]]);

    const retro = readAnswer(retroShape(30), { coverage: 1, windowDays: null, totalWouldHaveAlerted: "4", rules: null });
    expect(retro).toEqual({ coverage: "none", windowDays: 30, total: null, knowable: null, unknowableReasons: [], unknowableCount: 0, ruleCount: 0 });

    const [entry] = readAnswer(AuditShape, { automations: [{ key: "k", timesActed: "9", consultancyEnabledCount: null, togglable: 1, accounts: null }] }).rows;
    expect(entry).toMatchObject({ title: "k", timesActed: 0, consultancyEnabledCount: null, togglable: false, accounts: [], accountsLeftOut: 0 });

    const dry = readAnswer(DryRunShape, { eligible: true, observation: "x" });
    expect(dry.observation).toEqual({});
    const outcome = readAnswer(ToggleOutcomeShape, { rules: [{ ruleKey: "a", ok: false, blockedReason: 2 }, { ruleKey: "b", ok: true }] });
    expect(outcome).toEqual({ failed: [{ ruleKey: "a", blockedReason: null }], total: 2 });
  });
});
