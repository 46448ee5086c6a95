import { describe, expect, it } from "vitest";
import { INVALID_ANSWER_MESSAGE, readAnswer } from "@/api/answer";
import {
  CaseChangeAnswer,
  CasesAnswer,
  MembersAnswer,
  PlanCreatedAnswer,
  RecoveryPlansAnswer,
  ReputationOverviewAnswer,
  SyncAnswer,
} from "./service-answers";
import { caseTypeLabel, evidenceEntries, syncResultText, targetValue, tierProgress } from "./service-rules";

describe("customer service answers", () => {
  // Members and plans arrive as the answer's list field (the client picks it), so a missing field
  // reaches the reader as undefined.
  it.each([
    ["cases as a bare list", CasesAnswer, [{ id: "c1" }]],
    ["cases without their list", CasesAnswer, { cases: { id: "c1" } }],
    ["cases as null", CasesAnswer, null],
    ["members missing", MembersAnswer, undefined],
    ["members as a record", MembersAnswer, { id: "u1" }],
    ["plans missing", RecoveryPlansAnswer, undefined],
    ["plans as a text", RecoveryPlansAnswer, "nenhum"],
    ["the reputation overview as a list", ReputationOverviewAnswer, []],
    ["the reputation overview as null", ReputationOverviewAnswer, null],
    ["a resync's answer as a text", SyncAnswer, "ok"],
    ["a triage's answer as null", CaseChangeAnswer, null],
    ["a new plan's answer as a list", PlanCreatedAnswer, [{ from: "2026-11-01" }]],
  ] as const)("%s fails as the request, in the transport's words", (_name, shape, answer) => {
    expect(() => readAnswer(shape, answer)).toThrow(INVALID_ANSWER_MESSAGE);
  });

  it("leaves out and counts the cases, members and plans without an id; reads other mistyped fields as absent", () => {
    const cases = readAnswer(CasesAnswer, {
      cases: [
        { id: "c1", caseType: 7, externalId: { n: 1 }, affectsReputation: "sim", deadlineAt: 1733400000, assignedTo: ["u1"], evidence: ["foto"] },
        { id: "" },
        { id: 12, caseType: "claim" },
        { caseType: "claim" },
        "c9",
      ],
    }).cases;
    expect(cases.leftOut).toBe(4);
    const [read] = cases.rows;
    expect(read).toEqual({ id: "c1" });
    expect([caseTypeLabel(read.caseType), evidenceEntries(read.evidence)]).toEqual(["—", []]);

    expect(readAnswer(MembersAnswer, [{ id: "u1", display_name: 3, permission: null }, { display_name: "Sem id" }, null])).toEqual([{ id: "u1" }]);

    const plans = readAnswer(RecoveryPlansAnswer, [
      { id: "p1", diagnosis: { total: "7", critical: 1 }, targetMetrics: ["x"], actions: [{ priority: "1", action: "Responder." }, { priority: 2 }, "Revisar."] },
      { id: null, status: "active" },
    ]);
    expect(plans.leftOut).toBe(1);
    expect(plans.rows[0]).toEqual({ id: "p1", diagnosis: { critical: 1 }, actions: [{ action: "Responder." }] });
  });

  it("reads the reputation overview part by part, absent where a part or a list is of another type", () => {
    const overview = readAnswer(ReputationOverviewAnswer, {
      reputation: {
        available: "yes",
        levelLabel: { text: "Verde" },
        accountStatus: "active",
        transactions: { ratings: { negative: "3" } },
        tierRequirements: {
          tiers: [{ key: "base", label: "MercadoLíder", minSales: "60", minRevenue: 20000 }, null, { key: "gold", label: "Gold", minSales: 650, minRevenue: 300000 }],
          qualityRequirements: { maxClaimsRatePercent: "1%" },
          accountQuality: { claims: { value: "1", available: true }, wrongShipments: "indisponível" },
        },
      },
      claims: { total: "4", byDay: null, byProduct: [{ title: null, mlb: "MLB1", count: "2" }, 5] },
      mediations: [],
      lateShipments: { total: 2, byDay: [{ date: "2026-12-03", count: 1 }, { count: 1 }], note: 9 },
    });
    expect(overview.reputation).toMatchObject({ available: undefined, levelLabel: undefined, accountStatus: undefined, transactions: { ratings: {} } });
    const requirements = overview.reputation!.tierRequirements!;
    expect(requirements.tiers.leftOut).toBe(1);
    expect(requirements.qualityRequirements).toEqual({});
    expect(requirements.accountQuality).toEqual({ claims: { available: true } });
    // A tier whose minimum did not read is not judged, and no gap is drawn from it.
    expect(tierProgress(requirements.tiers.rows, { count: 100, revenue: 50000 }).map((p) => [p.tier.key, p.status, p.salesGap, p.revenueGap])).toEqual([
      ["base", "unavailable", 0, 0],
      ["gold", "not_met", 550, 250000],
    ]);
    expect(overview.claims).toEqual({ byDay: { rows: [], leftOut: 0 }, byProduct: { rows: [{ mlb: "MLB1" }], leftOut: 1 } });
    expect(overview.mediations).toBeUndefined();
    expect(overview.lateShipments).toEqual({ total: 2, byDay: { rows: [{ date: "2026-12-03", count: 1 }], leftOut: 1 } });
    // Lists whose key is missing read as no rows, as when they are null.
    const bare = readAnswer(ReputationOverviewAnswer, { reputation: { tierRequirements: {} }, claims: {}, lateShipments: {} });
    expect([bare.reputation?.tierRequirements?.tiers, bare.claims?.byDay, bare.claims?.byProduct, bare.lateShipments?.byDay]).toEqual(
      Array(4).fill({ rows: [], leftOut: 0 }),
    );
  });

  it("reads the writes' answers, a mistyped field as absent", () => {
    const sync = readAnswer(SyncAnswer, { snapshots: "12", normalizedCases: 7 });
    expect(syncResultText(sync.snapshots, sync.normalizedCases)).toMatch(/^— snapshot\(s\) reprocessado\(s\), 7 caso\(s\) atualizado\(s\)\./);
    expect(readAnswer(CaseChangeAnswer, { case: {}, policy: { text: "x" } })).toEqual({});
    expect(readAnswer(PlanCreatedAnswer, { period: { from: "2026-11-01", to: 20261130 } })).toEqual({ period: { from: "2026-11-01" } });
    expect([null, undefined, { within: "24h" }, 0].map(targetValue)).toEqual(["—", "—", '{"within":"24h"}', "0"]);
  });
});
