// The advertising screens' cache keys, named as the panel's other clients name them: the account
// first, then the period where one applies.
import type { ResolvedRange } from "@/ui/charts/period";

export const adsKeys = {
  dashboard: (accountId: string, range: ResolvedRange) => ["ads-dashboard", accountId, range.dateFrom, range.dateTo] as const,
  campaignItems: (accountId: string, campaignId: string, range: ResolvedRange) =>
    ["ads-campaign-items", accountId, campaignId, range.dateFrom, range.dateTo] as const,
  campaignChanges: (accountId: string, campaignId: string) => ["ads-campaign-changes", accountId, campaignId] as const,
  today: (accountId: string) => ["ads-today", accountId] as const,
  recommendations: (accountId: string) => ["ads-recommendations", accountId] as const,
  coverage: (accountId: string, range: ResolvedRange, withoutAdsOffset: number, underperformingOffset: number) =>
    ["ads-catalog-coverage", accountId, range.dateFrom, range.dateTo, withoutAdsOffset, underperformingOffset] as const,
  checklists: (accountId: string) => ["ads-campaign-group-checklists", accountId] as const,
  temporal: (accountId: string, range: ResolvedRange) => ["ads-temporal-patterns", accountId, range.dateFrom, range.dateTo] as const,
  projection: (accountId: string) => ["ads-projection", accountId] as const,
};
