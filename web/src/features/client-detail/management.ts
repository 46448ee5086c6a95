// The records of the client detail as the panel sends them. Numbers the server may not have
// measured are null; the screen never shows them as zero.

export interface DataFreshness {
  updatedAt?: string | null;
  reliable?: boolean | null;
  warning?: string | null;
}

export interface HealthSignal {
  type: string;
  severity: string;
  message: string;
}

export interface CoverageEntry {
  domain: string;
  state: string;
}

export interface GrowthMetric {
  current: number | null;
  previous: number | null;
  deltaPercent: number | null;
  direction: string;
}

export type GrowthMetricKey = "revenue" | "orders" | "units" | "averageTicket" | "visits" | "conversion";

export interface TopProduct {
  itemId: string;
  title?: string | null;
  thumbnailUrl?: string | null;
  units: number | null;
  revenue: number | null;
  orders: number | null;
  estimatedConversionPercent: number | null;
}

export interface Goal {
  id: string;
  title: string;
  status: string;
  baselineValue: number | null;
  currentValue: number | null;
  targetValue: number | null;
  metricKey?: string | null;
  dueDate?: string | null;
  priority?: string | number | null;
}

export interface Wave {
  id: string;
  waveNumber: number;
  title: string;
  status: string;
  description?: string | null;
  successMetric?: string | null;
  dueDate?: string | null;
  completedAt?: string | null;
}

export interface SalesDay {
  date: string;
  revenue: number | null;
  movingAverageRevenue: number | null;
}

export interface Management {
  account: { id: string; name: string };
  period: { from: string; to: string };
  dataFreshness?: DataFreshness | null;
  success: {
    score: number;
    manualScore: number | null;
    notes?: string | null;
    components: Partial<Record<string, number | null>>;
  };
  health: { status: string; signals: HealthSignal[]; note?: string | null; coverage: CoverageEntry[] };
  bottleneck: { source: string; title: string; evidence: string; recommendedNextStep: string };
  growth: {
    previousPeriod: { from: string; to: string };
    metrics: Partial<Record<GrowthMetricKey, GrowthMetric>>;
    summary: { title: string; recommendation: string };
  };
  charts: { salesDaily: SalesDay[] };
  topProducts: TopProduct[];
  goals: Goal[];
  waves: Wave[];
  adsCoverage?: { warning?: string | null; maxExactRangeDays?: number | null } | null;
}

export interface ApiUsagePoint {
  family: string;
  hourBucket: string;
  requestCount: number;
  rateLimitedCount: number;
}

export interface TimelineEvent {
  id: string;
  source: string;
  type: string;
  occurredAt: string;
  actor?: string | null;
  summary: string;
  refs?: { caseId?: string | null; proposalId?: string | null } | null;
}

export interface TimelinePage {
  events: TimelineEvent[];
  nextCursor?: string | null;
}

export interface AutonomyPolicyRecord {
  id: string;
  operationType: string;
  allAccounts: boolean;
  maxActionsPerHour: number;
  signedAt?: string | null;
  signedBy?: string | null;
  executionCount?: number | null;
  lastExecutedAt?: string | null;
  revokedAt?: string | null;
  revokedBy?: string | null;
}

export interface CircuitBreakerStatus {
  tripped: boolean;
  trippedReason?: string | null;
}
