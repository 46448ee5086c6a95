// The answers of the categories, seasonality and forecast screens as they read them: each answer
// must be the record the screen reads, or the request fails; inside it a field of the wrong type is
// absent (null), never zero, and a goal without its id (which its actions need) is left out.
import { amount, isTrue, label, listOf, object, readAnswer, texts, v, word, type Read } from "@/api/answer";
import { part, partOrNull, rowsAt } from "@/domain/sales/records";

// A segment's key may be an empty text: that is a segment without a synchronised name.
const key = () => v.fallback(v.nullable(v.pipe(v.string(), v.nonEmpty())), null);

const Segment = object({
  key: key(),
  label: label(),
  path: v.pipe(
    listOf(object({ name: label() })),
    v.transform((parts) => parts.flatMap((p) => (p.name === null ? [] : [p.name]))),
  ),
  revenue: amount(),
  revenueSharePercent: amount(),
  units: amount(),
  items: amount(),
  orders: amount(),
  margin: partOrNull({ contributionPercent: amount() }),
  adSpend: partOrNull({ investment: amount(), tacosPercent: amount() }),
  trend: label(),
  revenueChangePercent: amount(),
});
export type BreakdownSegment = Read<typeof Segment>;

export const BreakdownAnswer = v.pipe(
  object({
    dimensionLabel: label(),
    account: part({ name: label() }),
    rows: listOf(Segment),
    unclassified: partOrNull({ revenue: amount(), revenueSharePercent: amount(), orders: amount() }),
    totals: part({ revenue: amount(), units: amount(), orders: amount(), distinctKeys: amount() }),
    coverage: part({ classifiedPercent: amount() }),
    pagination: part({ limit: amount(), matched: amount(), nextOffset: amount(), hasMore: isTrue() }),
    limitations: texts(),
  }),
  v.transform(({ account, coverage, ...a }) => ({ ...a, accountName: account.name, classifiedPercent: coverage.classifiedPercent })),
);
export type BreakdownAnswer = Read<typeof BreakdownAnswer>;
export const readBreakdown = (answer: unknown): BreakdownAnswer => readAnswer(BreakdownAnswer, answer);

const SoldListing = object({ itemId: label(), title: label(), thumbnailUrl: label(), units: amount(), revenue: amount() });
export type SoldListing = Read<typeof SoldListing>;

export const TopListingsAnswer = v.pipe(object({ listings: listOf(SoldListing) }), v.transform((a) => a.listings));
export const readTopListings = (answer: unknown): SoldListing[] => readAnswer(TopListingsAnswer, answer);

const SeasonMonth = object({
  month: word(),
  complete: isTrue(),
  revenue: amount(),
  orders: amount(),
  units: amount(),
  tacosPercent: amount(),
  champion: partOrNull({ title: label(), curve: label(), modality: label() }),
  yearOverYearPercent: amount(),
});
export type SeasonMonth = Read<typeof SeasonMonth>;

const SeasonWeekday = object({
  isoWeekday: amount(),
  weekdayLabel: label(),
  avgRevenue: amount(),
  sharePercent: amount(),
  daysObserved: amount(),
  reliable: isTrue(),
});
export type SeasonWeekday = Read<typeof SeasonWeekday>;

export const SeasonalityAnswer = v.pipe(
  object({
    monthly: listOf(SeasonMonth),
    comparableMonths: v.fallback(v.array(v.unknown()), []),
    history: part({ monthsObserved: amount(), firstOrderDate: label() }),
    weekday: listOf(SeasonWeekday),
    limitations: texts(),
    account: part({ name: label() }),
  }),
  v.transform(({ history, account, ...a }) => ({
    ...a,
    monthsObserved: history.monthsObserved,
    firstOrderDate: history.firstOrderDate,
    accountName: account.name,
  })),
);
export type Seasonality = Read<typeof SeasonalityAnswer>;
export const readSeasonality = (answer: unknown): Seasonality => readAnswer(SeasonalityAnswer, answer);

export const SeasonMonthAnswer = v.pipe(
  object({
    summary: part({ units: amount(), orders: amount(), revenue: amount(), tacosPercent: amount(), adsCoverage: label() }),
    daily: listOf(object({ date: word(), units: amount(), orders: amount(), revenue: amount() })),
    limitations: texts(),
  }),
  v.transform(({ summary: { adsCoverage, ...summary }, ...a }) => ({ ...a, summary: { ...summary, adsMissing: adsCoverage === "missing" } })),
);
export type SeasonMonthDetail = Read<typeof SeasonMonthAnswer>;
export const readSeasonMonth = (answer: unknown): SeasonMonthDetail => readAnswer(SeasonMonthAnswer, answer);

export const SeasonWeekdayAnswer = object({ weekdayLabel: label(), listings: listOf(SoldListing), limitations: texts() });
export const readSeasonWeekday = (answer: unknown) => readAnswer(SeasonWeekdayAnswer, answer);

const goalFields = {
  period: word(),
  targetAmount: amount(),
  revenueToDate: amount(),
  level: label(),
  periodStart: label(),
  periodEnd: label(),
  progress: part({ percentComplete: amount(), paceStatus: label(), projectedClose: amount(), projectedGap: amount() }),
};
// A goal is deleted and planned by its id, which may come as a number.
const goalId = () => v.pipe(v.union([v.string(), v.pipe(v.number(), v.finite())]), v.transform(String), v.check((s) => s.trim() !== ""));
const Goal = object({ id: goalId(), ...goalFields });
export type SalesGoal = Read<typeof Goal>;

export const GoalsAnswer = v.pipe(object({ goals: rowsAt(Goal) }), v.transform((a) => a.goals));
export const readGoals = (answer: unknown) => readAnswer(GoalsAnswer, answer);

export const SuggestedLevelsAnswer = object({
  conservador: amount(),
  medio: amount(),
  agressivo: amount(),
  mediumGrowthPercent: amount(),
  aggressiveGrowthPercent: amount(),
  limitations: texts(),
  method: label(),
});
export type SuggestedLevels = Read<typeof SuggestedLevelsAnswer>;
export const readSuggestedLevels = (answer: unknown): SuggestedLevels => readAnswer(SuggestedLevelsAnswer, answer);

const Allocation = object({
  itemId: label(),
  title: label(),
  thumbnailUrl: label(),
  curve: label(),
  allocatedRevenue: amount(),
  allocatedUnits: amount(),
  availableStock: amount(),
  needsPurchase: isTrue(),
  purchaseQuantitySuggested: amount(),
  stockConstraint: part({ limited: isTrue(), note: label() }),
});
export type PlanAllocation = Read<typeof Allocation>;

const orDash = () => v.pipe(label(), v.transform((value) => value ?? "—"));

export const ProductPlanAnswer = v.pipe(
  object({
    // The plan's own goal is drawn, not acted on: its id may be missing.
    goal: part({ id: v.fallback(goalId(), ""), ...goalFields }),
    plan: part({
      gap: amount(),
      unallocatedGap: amount(),
      allocations: listOf(Allocation),
      excluded: listOf(object({ itemId: v.fallback(orDash(), "—"), reason: v.fallback(orDash(), "—") })),
      limitations: texts(),
      method: label(),
    }),
  }),
  v.transform(({ goal, plan }) => ({ goal, ...plan })),
);
export type ProductPlan = Read<typeof ProductPlanAnswer>;
export const readProductPlan = (answer: unknown): ProductPlan => readAnswer(ProductPlanAnswer, answer);

const horizonPart = () => part({ revenueToDate: amount(), projectedClose: amount() });

export const HorizonAnswer = v.pipe(
  object({
    week: horizonPart(),
    month: horizonPart(),
    year: part({
      revenueToDate: amount(),
      projectedClose: amount(),
      monthlyBreakdown: listOf(object({ month: word(), revenueToDate: amount(), projectedRemaining: amount(), projectedTotal: amount() })),
      reconciliationGap: amount(),
    }),
    confidence: label(),
    limitations: texts(),
  }),
  v.transform(({ year: { monthlyBreakdown, reconciliationGap, ...year }, confidence, ...a }) => ({
    ...a,
    year,
    monthlyBreakdown,
    reconciliationGap,
    lowConfidence: confidence === "low",
  })),
);
export type HorizonForecast = Read<typeof HorizonAnswer>;
export const readHorizon = (answer: unknown): HorizonForecast => readAnswer(HorizonAnswer, answer);

export const ForecastAnswer = v.pipe(
  object({
    horizonDays: amount(),
    baseDays: amount(),
    daysObserved: amount(),
    projectedRevenue: amount(),
    dailyAverage: amount(),
    confidence: label(),
    limitations: texts(),
    method: label(),
  }),
  v.transform(({ confidence, ...a }) => ({ ...a, lowConfidence: confidence === "low" })),
);
export type ShortForecast = Read<typeof ForecastAnswer>;
export const readForecast = (answer: unknown): ShortForecast => readAnswer(ForecastAnswer, answer);
