// The answers of the categories, seasonality and forecast screens as they read them: a field of the
// wrong type is absent (null), never zero.
import { asList, asRecord, numberOrNull, textOrNull, type UnknownRecord } from "@/domain/sales/records";

const texts = (value: unknown): string[] =>
  Array.isArray(value) ? value.filter((line): line is string => typeof line === "string" && line.trim() !== "") : [];
// A label may be an empty text: that is a segment without a synchronised name.
const keyOrNull = (value: unknown): string | null => (typeof value === "string" && value !== "" ? value : null);

export interface BreakdownSegment {
  key: string | null;
  label: string | null;
  path: string[];
  revenue: number | null;
  revenueSharePercent: number | null;
  units: number | null;
  items: number | null;
  orders: number | null;
  margin: { contributionPercent: number | null } | null;
  adSpend: { investment: number | null; tacosPercent: number | null } | null;
  trend: string | null;
  revenueChangePercent: number | null;
}

const recordOrNull = (value: unknown): UnknownRecord | null =>
  typeof value === "object" && value !== null && !Array.isArray(value) ? (value as UnknownRecord) : null;

function readSegment(row: UnknownRecord): BreakdownSegment {
  const margin = recordOrNull(row.margin);
  const adSpend = recordOrNull(row.adSpend);
  return {
    key: keyOrNull(row.key),
    label: textOrNull(row.label),
    path: asList(row.path).flatMap((part) => (typeof part.name === "string" && part.name.trim() !== "" ? [part.name] : [])),
    revenue: numberOrNull(row.revenue),
    revenueSharePercent: numberOrNull(row.revenueSharePercent),
    units: numberOrNull(row.units),
    items: numberOrNull(row.items),
    orders: numberOrNull(row.orders),
    margin: margin && { contributionPercent: numberOrNull(margin.contributionPercent) },
    adSpend: adSpend && { investment: numberOrNull(adSpend.investment), tacosPercent: numberOrNull(adSpend.tacosPercent) },
    trend: textOrNull(row.trend),
    revenueChangePercent: numberOrNull(row.revenueChangePercent),
  };
}

export function readBreakdown(answer: unknown) {
  const a = asRecord(answer);
  const totals = asRecord(a.totals);
  const pagination = asRecord(a.pagination);
  const unclassified = recordOrNull(a.unclassified);
  return {
    dimensionLabel: textOrNull(a.dimensionLabel),
    accountName: textOrNull(asRecord(a.account).name),
    rows: asList(a.rows).map(readSegment),
    unclassified: unclassified && {
      revenue: numberOrNull(unclassified.revenue),
      revenueSharePercent: numberOrNull(unclassified.revenueSharePercent),
      orders: numberOrNull(unclassified.orders),
    },
    totals: {
      revenue: numberOrNull(totals.revenue),
      units: numberOrNull(totals.units),
      orders: numberOrNull(totals.orders),
      distinctKeys: numberOrNull(totals.distinctKeys),
    },
    classifiedPercent: numberOrNull(asRecord(a.coverage).classifiedPercent),
    pagination: {
      limit: numberOrNull(pagination.limit),
      matched: numberOrNull(pagination.matched),
      nextOffset: numberOrNull(pagination.nextOffset),
      hasMore: pagination.hasMore === true,
    },
    limitations: texts(a.limitations),
  };
}

export type BreakdownAnswer = ReturnType<typeof readBreakdown>;

export interface SoldListing {
  itemId: string | null;
  title: string | null;
  thumbnailUrl: string | null;
  units: number | null;
  revenue: number | null;
}

const readSoldListing = (row: UnknownRecord): SoldListing => ({
  itemId: textOrNull(row.itemId),
  title: textOrNull(row.title),
  thumbnailUrl: textOrNull(row.thumbnailUrl),
  units: numberOrNull(row.units),
  revenue: numberOrNull(row.revenue),
});

export const readTopListings = (answer: unknown): SoldListing[] => asList(asRecord(answer).listings).map(readSoldListing);

export interface SeasonMonth {
  month: string;
  complete: boolean;
  revenue: number | null;
  orders: number | null;
  units: number | null;
  tacosPercent: number | null;
  champion: { title: string | null; curve: string | null; modality: string | null } | null;
  yearOverYearPercent: number | null;
}

export interface SeasonWeekday {
  isoWeekday: number | null;
  weekdayLabel: string | null;
  avgRevenue: number | null;
  sharePercent: number | null;
  daysObserved: number | null;
  reliable: boolean;
}

export function readSeasonality(answer: unknown) {
  const a = asRecord(answer);
  const history = asRecord(a.history);
  return {
    monthly: asList(a.monthly).map((m): SeasonMonth => {
      const champion = recordOrNull(m.champion);
      return {
        month: typeof m.month === "string" ? m.month : "",
        complete: m.complete === true,
        revenue: numberOrNull(m.revenue),
        orders: numberOrNull(m.orders),
        units: numberOrNull(m.units),
        tacosPercent: numberOrNull(m.tacosPercent),
        champion: champion && { title: textOrNull(champion.title), curve: textOrNull(champion.curve), modality: textOrNull(champion.modality) },
        yearOverYearPercent: numberOrNull(m.yearOverYearPercent),
      };
    }),
    comparableMonths: Array.isArray(a.comparableMonths) ? a.comparableMonths : [],
    monthsObserved: numberOrNull(history.monthsObserved),
    firstOrderDate: textOrNull(history.firstOrderDate),
    weekday: asList(a.weekday).map(
      (w): SeasonWeekday => ({
        isoWeekday: numberOrNull(w.isoWeekday),
        weekdayLabel: textOrNull(w.weekdayLabel),
        avgRevenue: numberOrNull(w.avgRevenue),
        sharePercent: numberOrNull(w.sharePercent),
        daysObserved: numberOrNull(w.daysObserved),
        reliable: w.reliable === true,
      }),
    ),
    limitations: texts(a.limitations),
    accountName: textOrNull(asRecord(a.account).name),
  };
}

export type Seasonality = ReturnType<typeof readSeasonality>;

export function readSeasonMonth(answer: unknown) {
  const a = asRecord(answer);
  const summary = asRecord(a.summary);
  return {
    summary: {
      units: numberOrNull(summary.units),
      orders: numberOrNull(summary.orders),
      revenue: numberOrNull(summary.revenue),
      tacosPercent: numberOrNull(summary.tacosPercent),
      adsMissing: summary.adsCoverage === "missing",
    },
    daily: asList(a.daily).map((d) => ({
      date: typeof d.date === "string" ? d.date : "",
      units: numberOrNull(d.units),
      orders: numberOrNull(d.orders),
      revenue: numberOrNull(d.revenue),
    })),
    limitations: texts(a.limitations),
  };
}

export type SeasonMonthDetail = ReturnType<typeof readSeasonMonth>;

export function readSeasonWeekday(answer: unknown) {
  const a = asRecord(answer);
  return { weekdayLabel: textOrNull(a.weekdayLabel), listings: asList(a.listings).map(readSoldListing), limitations: texts(a.limitations) };
}

export interface SalesGoal {
  id: string;
  period: string;
  targetAmount: number | null;
  revenueToDate: number | null;
  level: string | null;
  periodStart: string | null;
  periodEnd: string | null;
  progress: { percentComplete: number | null; paceStatus: string | null; projectedClose: number | null; projectedGap: number | null };
}

function readGoal(g: UnknownRecord): SalesGoal {
  const progress = asRecord(g.progress);
  return {
    id: typeof g.id === "string" || typeof g.id === "number" ? String(g.id) : "",
    period: typeof g.period === "string" ? g.period : "",
    targetAmount: numberOrNull(g.targetAmount),
    revenueToDate: numberOrNull(g.revenueToDate),
    level: textOrNull(g.level),
    periodStart: textOrNull(g.periodStart),
    periodEnd: textOrNull(g.periodEnd),
    progress: {
      percentComplete: numberOrNull(progress.percentComplete),
      paceStatus: textOrNull(progress.paceStatus),
      projectedClose: numberOrNull(progress.projectedClose),
      projectedGap: numberOrNull(progress.projectedGap),
    },
  };
}

export const readGoals = (answer: unknown): SalesGoal[] => asList(asRecord(answer).goals).map(readGoal).filter((g) => g.id !== "");

export function readSuggestedLevels(answer: unknown) {
  const a = asRecord(answer);
  return {
    conservador: numberOrNull(a.conservador),
    medio: numberOrNull(a.medio),
    agressivo: numberOrNull(a.agressivo),
    mediumGrowthPercent: numberOrNull(a.mediumGrowthPercent),
    aggressiveGrowthPercent: numberOrNull(a.aggressiveGrowthPercent),
    limitations: texts(a.limitations),
    method: textOrNull(a.method),
  };
}

export type SuggestedLevels = ReturnType<typeof readSuggestedLevels>;

export interface PlanAllocation {
  itemId: string | null;
  title: string | null;
  thumbnailUrl: string | null;
  curve: string | null;
  allocatedRevenue: number | null;
  allocatedUnits: number | null;
  availableStock: number | null;
  needsPurchase: boolean;
  purchaseQuantitySuggested: number | null;
  stockConstraint: { limited: boolean; note: string | null };
}

export function readProductPlan(answer: unknown) {
  const a = asRecord(answer);
  const plan = asRecord(a.plan);
  return {
    goal: readGoal(asRecord(a.goal)),
    gap: numberOrNull(plan.gap),
    unallocatedGap: numberOrNull(plan.unallocatedGap),
    allocations: asList(plan.allocations).map((row): PlanAllocation => {
      const constraint = asRecord(row.stockConstraint);
      return {
        itemId: textOrNull(row.itemId),
        title: textOrNull(row.title),
        thumbnailUrl: textOrNull(row.thumbnailUrl),
        curve: textOrNull(row.curve),
        allocatedRevenue: numberOrNull(row.allocatedRevenue),
        allocatedUnits: numberOrNull(row.allocatedUnits),
        availableStock: numberOrNull(row.availableStock),
        needsPurchase: row.needsPurchase === true,
        purchaseQuantitySuggested: numberOrNull(row.purchaseQuantitySuggested),
        stockConstraint: { limited: constraint.limited === true, note: textOrNull(constraint.note) },
      };
    }),
    excluded: asList(plan.excluded).map((row) => ({ itemId: textOrNull(row.itemId) ?? "—", reason: textOrNull(row.reason) ?? "—" })),
    limitations: texts(plan.limitations),
    method: textOrNull(plan.method),
  };
}

export type ProductPlan = ReturnType<typeof readProductPlan>;

const horizonPart = (value: unknown) => {
  const part = asRecord(value);
  return { revenueToDate: numberOrNull(part.revenueToDate), projectedClose: numberOrNull(part.projectedClose) };
};

export function readHorizon(answer: unknown) {
  const a = asRecord(answer);
  const year = asRecord(a.year);
  return {
    week: horizonPart(a.week),
    month: horizonPart(a.month),
    year: horizonPart(a.year),
    monthlyBreakdown: asList(year.monthlyBreakdown).map((m) => ({
      month: typeof m.month === "string" ? m.month : "",
      revenueToDate: numberOrNull(m.revenueToDate),
      projectedRemaining: numberOrNull(m.projectedRemaining),
      projectedTotal: numberOrNull(m.projectedTotal),
    })),
    reconciliationGap: numberOrNull(year.reconciliationGap),
    lowConfidence: a.confidence === "low",
    limitations: texts(a.limitations),
  };
}

export type HorizonForecast = ReturnType<typeof readHorizon>;

export function readForecast(answer: unknown) {
  const a = asRecord(answer);
  return {
    horizonDays: numberOrNull(a.horizonDays),
    baseDays: numberOrNull(a.baseDays),
    daysObserved: numberOrNull(a.daysObserved),
    projectedRevenue: numberOrNull(a.projectedRevenue),
    dailyAverage: numberOrNull(a.dailyAverage),
    lowConfidence: a.confidence === "low",
    limitations: texts(a.limitations),
    method: textOrNull(a.method),
  };
}

export type ShortForecast = ReturnType<typeof readForecast>;
