// The records of the client detail as the page reads them. Numbers the server did not measure (or
// sent as another type) are absent, never zero; a goal, a wave, a product, an event, a policy or a
// usage point without what identifies it is left out and counted.
import { flag, id, listOf, num, object, part, record, rowsField, rowsOf, text, v, type Read } from "@/api/answer";

const day = () => part({ from: text(), to: text() });

const DataFreshnessShape = record({ updatedAt: text(), reliable: flag(), warning: text() });
export type DataFreshness = Read<typeof DataFreshnessShape>;

const HealthSignalShape = object({ type: text(), severity: text(), message: text() });
// A coverage line names its domain and state; one without either says nothing.
const CoverageEntryShape = object({ domain: v.string(), state: v.string() });
export type CoverageEntry = Read<typeof CoverageEntryShape>;

const GrowthMetricShape = record({ current: num(), previous: num(), deltaPercent: num(), direction: text() });
export type GrowthMetric = Read<typeof GrowthMetricShape>;
export type GrowthMetricKey = "revenue" | "orders" | "units" | "averageTicket" | "visits" | "conversion";

const TopProductShape = object({
  itemId: id(),
  title: text(),
  thumbnailUrl: text(),
  units: num(),
  revenue: num(),
  orders: num(),
  estimatedConversionPercent: num(),
});
export type TopProduct = Read<typeof TopProductShape>;

const GoalShape = object({
  id: id(),
  title: text(),
  status: text(),
  baselineValue: num(),
  currentValue: num(),
  targetValue: num(),
  metricKey: text(),
  dueDate: text(),
  priority: v.fallback(v.optional(v.union([v.string(), v.pipe(v.number(), v.finite())])), undefined),
});
export type Goal = Read<typeof GoalShape>;

const WaveShape = object({
  id: id(),
  waveNumber: num(),
  title: text(),
  status: text(),
  description: text(),
  successMetric: text(),
  dueDate: text(),
  completedAt: text(),
});
export type Wave = Read<typeof WaveShape>;

// A day of the chart is placed by its date; one without it is dropped.
const SalesDayShape = object({ date: id(), revenue: num(), movingAverageRevenue: num() });

export const ManagementShape = object({
  account: part({ id: text(), name: text() }),
  period: day(),
  dataFreshness: DataFreshnessShape,
  success: part({
    score: num(),
    manualScore: num(),
    notes: text(),
    components: part({ dataFreshness: num(), revenueTrend: num(), productAdsRoas: num(), estimatedConversion: num(), stockAvailability: num() }),
  }),
  health: part({ status: text(), signals: listOf(HealthSignalShape), note: text(), coverage: listOf(CoverageEntryShape) }),
  bottleneck: part({ source: text(), title: text(), evidence: text(), recommendedNextStep: text() }),
  growth: part({
    previousPeriod: day(),
    metrics: part({
      revenue: GrowthMetricShape,
      orders: GrowthMetricShape,
      units: GrowthMetricShape,
      averageTicket: GrowthMetricShape,
      visits: GrowthMetricShape,
      conversion: GrowthMetricShape,
    }),
    summary: part({ title: text(), recommendation: text() }),
  }),
  charts: part({ salesDaily: listOf(SalesDayShape) }),
  topProducts: rowsField(TopProductShape),
  goals: rowsField(GoalShape),
  waves: rowsField(WaveShape),
  adsCoverage: record({ warning: text(), maxExactRangeDays: num() }),
});
export type Management = Read<typeof ManagementShape>;

// A point is counted into an hour and a family; one without them, or without its count, is left out.
const ApiUsagePointShape = object({
  family: id(),
  hourBucket: id(),
  requestCount: v.pipe(v.number(), v.finite()),
  rateLimitedCount: num(),
});
export const ApiUsageShape = rowsOf(ApiUsagePointShape);
export type ApiUsagePoint = Read<typeof ApiUsagePointShape>;

const TimelineEventShape = object({
  id: id(),
  source: text(),
  type: text(),
  occurredAt: text(),
  actor: text(),
  summary: text(),
  refs: record({ caseId: text(), proposalId: text() }),
});
export type TimelineEvent = Read<typeof TimelineEventShape>;

export const TimelinePageShape = object({ events: rowsField(TimelineEventShape), nextCursor: text() });
export type TimelinePage = Read<typeof TimelinePageShape>;

const AutonomyPolicyShape = object({
  id: id(),
  operationType: text(),
  allAccounts: flag(),
  maxActionsPerHour: num(),
  signedAt: text(),
  signedBy: text(),
  executionCount: num(),
  lastExecutedAt: text(),
  revokedAt: text(),
  revokedBy: text(),
});
export const AutonomyPoliciesShape = rowsOf(AutonomyPolicyShape);
export type AutonomyPolicyRecord = Read<typeof AutonomyPolicyShape>;

export const CircuitBreakerShape = object({ tripped: flag(), trippedReason: text() });
export type CircuitBreakerStatus = Read<typeof CircuitBreakerShape>;
