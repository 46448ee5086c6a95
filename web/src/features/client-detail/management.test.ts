import { describe, expect, it } from "vitest";
import { INVALID_ANSWER_MESSAGE, readAnswer, type Shape } from "@/api/answer";
import { capText, componentText, periodsText, revokedLine, scoreText, usageSummary } from "./client-detail-rules";
import { ApiUsageShape, AutonomyPoliciesShape, CircuitBreakerShape, ManagementShape, TimelinePageShape } from "./management";

const management = (answer: Record<string, unknown>) => readAnswer(ManagementShape, answer);
const NO_ROWS = { rows: [], leftOut: 0 };

describe("answers of the wrong outer shape fail as their request", () => {
  it.each([
    ["the dashboard as a list", ManagementShape, []],
    ["the dashboard as null", ManagementShape, null],
    ["the API usage as a record", ApiUsageShape, { points: [] }],
    ["the API usage missing", ApiUsageShape, undefined],
    ["a history page as a list", TimelinePageShape, [{ id: "evt-1" }]],
    ["a history page as a text", TimelinePageShape, "eventos"],
    ["the policies as null", AutonomyPoliciesShape, null],
    ["a breaker as a list", CircuitBreakerShape, [{ tripped: true }]],
  ] as [string, Shape, unknown][])("%s", (_name, shape, answer) => {
    expect(() => readAnswer(shape, answer)).toThrow(INVALID_ANSWER_MESSAGE);
  });
});

describe("reading the dashboard", () => {
  it.each([
    ["an empty record", {}],
    ["every part of another type", { account: 1, period: [], success: "x", health: null, bottleneck: 0, growth: "x", charts: null, topProducts: {}, goals: "x", waves: null }],
  ])("%s reads with every part absent and no rows", (_name, answer) => {
    const d = management(answer);
    expect([d.topProducts, d.goals, d.waves]).toEqual([NO_ROWS, NO_ROWS, NO_ROWS]);
    expect([d.charts.salesDaily, d.health.signals, d.health.coverage]).toEqual([[], [], []]);
    expect([d.bottleneck, d.growth.summary, d.dataFreshness, d.adsCoverage]).toEqual([{}, {}, undefined, undefined]);
    expect(scoreText(d.success.score)).toBe("—");
    expect(componentText(d.success.components.revenueTrend, 25)).toBe("— / 25");
    expect(periodsText(d.period, d.growth.previousPeriod)).toBe("— — — vs. — — —");
  });

  it("fields of another type read as absent; lines and days without what places them are dropped", () => {
    const d = management({
      success: { score: "74.6", manualScore: null, components: { revenueTrend: "21" } },
      health: {
        status: 3,
        signals: [{ severity: "critical", message: 5 }, "sinal"],
        coverage: [{ domain: "brand_protection_reports", state: "not_authorized" }, { state: "empty" }, { domain: "x", state: null }],
      },
      growth: { metrics: { revenue: { current: "48210", previous: 42920, deltaPercent: null, direction: 1 }, orders: "muitos" } },
      charts: { salesDaily: [{ date: "2026-12-01", revenue: "1520" }, { revenue: 10 }, { date: "", revenue: 1 }] },
    });
    expect([d.success.score, d.success.manualScore, d.success.components.revenueTrend, d.health.status]).toEqual([undefined, undefined, undefined, undefined]);
    expect(d.health.signals).toEqual([{ severity: "critical" }]);
    expect(d.health.coverage).toEqual([{ domain: "brand_protection_reports", state: "not_authorized" }]);
    expect([d.growth.metrics.revenue, d.growth.metrics.orders]).toEqual([{ previous: 42920 }, undefined]);
    expect(d.charts.salesDaily).toEqual([{ date: "2026-12-01" }]);
  });

  it("products, goals and waves without their id are left out and counted", () => {
    const d = management({
      topProducts: [{ itemId: "MLB1", units: "3" }, { title: "Sem id" }, null],
      goals: [{ id: "g-1", priority: { nivel: 1 }, currentValue: "80" }, { id: " " }],
      waves: [{ id: "w-1", waveNumber: "1" }, { id: 2 }, { title: "Sem id" }],
    });
    expect(d.topProducts).toEqual({ rows: [{ itemId: "MLB1" }], leftOut: 2 });
    expect(d.goals).toEqual({ rows: [{ id: "g-1" }], leftOut: 1 });
    expect(d.waves).toEqual({ rows: [{ id: "w-1" }], leftOut: 2 });
  });
});

describe("reading the lists of the other tabs", () => {
  it("usage points without their hour, family or count are left out; an unreadable refusal count is none", () => {
    const { rows, leftOut } = readAnswer(ApiUsageShape, [
      { family: "listings", hourBucket: "2026-12-05T10:00:00Z", requestCount: 40, rateLimitedCount: "5" },
      { family: "orders", hourBucket: "2026-12-05T10:00:00Z", requestCount: "10" },
      { family: "ads", requestCount: 3 },
      { hourBucket: "2026-12-05T11:00:00Z", requestCount: 3 },
    ]);
    expect(leftOut).toBe(3);
    expect(usageSummary(rows)).toMatchObject({ total: 40, refused: 0, hours: 1 });
  });

  it("history events without an id are left out; a page without a list has no events", () => {
    expect(readAnswer(TimelinePageShape, { events: [{ id: "evt-1", refs: "caso" }, { summary: "Sem id" }], nextCursor: 8 })).toEqual({
      events: { rows: [{ id: "evt-1" }], leftOut: 1 },
    });
    expect(readAnswer(TimelinePageShape, { events: null, nextCursor: "8" })).toEqual({ events: NO_ROWS, nextCursor: "8" });
    expect(readAnswer(TimelinePageShape, {})).toEqual({ events: NO_ROWS });
  });

  it("policies without an id are left out; their other fields read as absent, drawn as —", () => {
    const { rows, leftOut } = readAnswer(AutonomyPoliciesShape, [
      { id: "pol-1", operationType: 4, allAccounts: "sim", maxActionsPerHour: "20", revokedAt: "2026-11-15T00:00:00Z", revokedBy: null },
      { operationType: "listing.publish" },
    ]);
    expect(leftOut).toBe(1);
    expect(rows).toEqual([{ id: "pol-1", revokedAt: "2026-11-15T00:00:00Z" }]);
    expect(capText(rows[0].maxActionsPerHour)).toBe("até — ação(ões)/hora");
    expect(revokedLine(rows[0])).toBe("— — —, revogada por —");
  });

  it("a breaker whose flag is not a boolean reads as not tripped", () => {
    expect(readAnswer(CircuitBreakerShape, { tripped: "true", trippedReason: 3 })).toEqual({});
  });
});
