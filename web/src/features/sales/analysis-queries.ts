// The requests of the categories, seasonality and forecast screens, under the keys the panel's
// other clients use.
import { queryOptions } from "@tanstack/react-query";
import { panelApi } from "@/api/panel";
import type { ResolvedRange } from "@/ui/charts/period";
import {
  readBreakdown,
  readForecast,
  readGoals,
  readHorizon,
  readProductPlan,
  readSeasonality,
  readSeasonMonth,
  readSeasonWeekday,
  readSuggestedLevels,
  readTopListings,
} from "./analysis-records";

export const analysisKeys = {
  breakdown: (accountId: string, dimension: string, range: ResolvedRange, offset: number) =>
    ["sales-breakdown", accountId, dimension, range.dateFrom, range.dateTo, offset] as const,
  topListings: (accountId: string, dimension: string, key: string, range: ResolvedRange) =>
    ["sales-breakdown-top-listings", accountId, dimension, key, range.dateFrom, range.dateTo] as const,
  seasonality: (accountId: string) => ["sales-seasonality", accountId] as const,
  seasonalityMonth: (accountId: string, month: string) => ["sales-seasonality-month", accountId, month] as const,
  seasonalityWeekday: (accountId: string, weekday: number) => ["sales-seasonality-weekday", accountId, weekday] as const,
  goals: (accountId: string) => ["sales-goals", accountId] as const,
  suggestedLevels: (accountId: string, period: string) => ["sales-goal-suggested-levels", accountId, period] as const,
  productPlan: (accountId: string, goalId: string) => ["sales-goal-product-plan", accountId, goalId] as const,
  horizon: (accountId: string) => ["sales-horizon-forecast", accountId] as const,
  forecast: (accountId: string, horizonDays: number) => ["sales-forecast", accountId, horizonDays] as const,
};

export function breakdownQuery(accountId: string, dimension: string, range: ResolvedRange, offset: number) {
  return queryOptions({
    queryKey: analysisKeys.breakdown(accountId, dimension, range, offset),
    // With the offset it answers: the page being left stays on screen, with its own page number,
    // until the next one of the same cut arrives.
    queryFn: async () => ({ offset, answer: readBreakdown(await panelApi.salesBreakdown(accountId, dimension, { ...range, offset })) }),
    placeholderData: (previous, previousQuery) => {
      const key = previousQuery?.queryKey;
      return key && key[1] === accountId && key[2] === dimension && key[3] === range.dateFrom && key[4] === range.dateTo ? previous : undefined;
    },
  });
}

export const topListingsQuery = (accountId: string, dimension: string, key: string, range: ResolvedRange) =>
  queryOptions({
    queryKey: analysisKeys.topListings(accountId, dimension, key, range),
    queryFn: async () => readTopListings(await panelApi.salesBreakdownTopListings(accountId, key, { dimension, ...range })),
  });

export const seasonalityQuery = (accountId: string) =>
  queryOptions({ queryKey: analysisKeys.seasonality(accountId), queryFn: async () => readSeasonality(await panelApi.salesSeasonality(accountId)) });

export const seasonalityMonthQuery = (accountId: string, month: string) =>
  queryOptions({
    queryKey: analysisKeys.seasonalityMonth(accountId, month),
    queryFn: async () => readSeasonMonth(await panelApi.salesSeasonalityMonth(accountId, month)),
  });

export const seasonalityWeekdayQuery = (accountId: string, weekday: number) =>
  queryOptions({
    queryKey: analysisKeys.seasonalityWeekday(accountId, weekday),
    queryFn: async () => readSeasonWeekday(await panelApi.salesSeasonalityWeekday(accountId, weekday)),
  });

export const goalsQuery = (accountId: string) =>
  queryOptions({ queryKey: analysisKeys.goals(accountId), queryFn: async () => readGoals(await panelApi.salesGoals(accountId)) });

export const suggestedLevelsQuery = (accountId: string, period: string) =>
  queryOptions({
    queryKey: analysisKeys.suggestedLevels(accountId, period),
    queryFn: async () => readSuggestedLevels(await panelApi.salesGoalSuggestedLevels(accountId, period)),
  });

export const productPlanQuery = (accountId: string, goalId: string) =>
  queryOptions({
    queryKey: analysisKeys.productPlan(accountId, goalId),
    queryFn: async () => readProductPlan(await panelApi.salesGoalProductPlan(accountId, goalId)),
  });

export const horizonQuery = (accountId: string) =>
  queryOptions({ queryKey: analysisKeys.horizon(accountId), queryFn: async () => readHorizon(await panelApi.salesHorizonForecast(accountId)) });

export const forecastQuery = (accountId: string, horizonDays: number) =>
  queryOptions({
    queryKey: analysisKeys.forecast(accountId, horizonDays),
    queryFn: async () => readForecast(await panelApi.salesForecast(accountId, horizonDays)),
  });
