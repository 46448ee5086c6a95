// The advertising screens' requests, each answer read with its shape where it arrives. The
// dashboard's key is the same on both screens, so the detail reuses the answer the dashboard
// already has.
import { queryOptions } from "@tanstack/react-query";
import { reads } from "@/api/answer";
import { panelApi } from "@/api/panel";
import type { SentProposal } from "@/domain/proposal-kit/submit";
import type { ResolvedRange } from "@/ui/charts/period";
import { COVERAGE_LIMIT } from "./analyses-rules";
import {
  AdsCampaignChangesShape,
  AdsCampaignItemsShape,
  AdsDashboardShape,
  ChecklistsShape,
  CoverageShape,
  ProjectionShape,
  RecommendationsShape,
  TemporalShape,
  TodayShape,
} from "./ads-types";
import { adsKeys } from "./keys";

export function adsDashboardQuery(accountId: string, range: ResolvedRange) {
  return queryOptions({
    queryKey: adsKeys.dashboard(accountId, range),
    queryFn: () => panelApi.adsDashboard(accountId, range).then(reads(AdsDashboardShape)),
  });
}

export function adsCampaignItemsQuery(accountId: string, campaignId: string, range: ResolvedRange) {
  return queryOptions({
    queryKey: adsKeys.campaignItems(accountId, campaignId, range),
    queryFn: () =>
      panelApi
        .adsCampaignItems(accountId, campaignId, range)
        .then(reads(AdsCampaignItemsShape))
        .then(({ items }) => items),
  });
}

// The history is whatever the synchronisations saw: no period is sent.
export function adsCampaignChangesQuery(accountId: string, campaignId: string) {
  return queryOptions({
    queryKey: adsKeys.campaignChanges(accountId, campaignId),
    queryFn: () =>
      panelApi
        .adsCampaignChanges(accountId, campaignId)
        .then(reads(AdsCampaignChangesShape))
        .then(({ changes }) => changes),
  });
}

export const sendAdsProposal = (accountId: string) => (proposal: SentProposal) => panelApi.createAdsProposal(accountId, proposal);

export function adsTodayQuery(accountId: string) {
  return queryOptions({ queryKey: adsKeys.today(accountId), queryFn: () => panelApi.adsToday(accountId).then(reads(TodayShape)) });
}

export function adsRecommendationsQuery(accountId: string) {
  return queryOptions({
    queryKey: adsKeys.recommendations(accountId),
    queryFn: () => panelApi.adsRecommendations<unknown>(accountId).then(reads(RecommendationsShape)),
  });
}

export function adsCoverageQuery(accountId: string, range: ResolvedRange, withoutAdsOffset: number, underperformingOffset: number) {
  return queryOptions({
    queryKey: adsKeys.coverage(accountId, range, withoutAdsOffset, underperformingOffset),
    queryFn: () =>
      panelApi
        .adsCatalogCoverage(accountId, {
          ...range,
          withoutAdsLimit: COVERAGE_LIMIT,
          withoutAdsOffset,
          underperformingLimit: COVERAGE_LIMIT,
          underperformingOffset,
        })
        .then(reads(CoverageShape)),
  });
}

export function adsChecklistsQuery(accountId: string) {
  return queryOptions({
    queryKey: adsKeys.checklists(accountId),
    queryFn: () =>
      panelApi
        .adsCampaignGroupChecklists(accountId)
        .then(reads(ChecklistsShape))
        .then(({ checklists }) => checklists),
  });
}

export function adsTemporalQuery(accountId: string, range: ResolvedRange) {
  return queryOptions({
    queryKey: adsKeys.temporal(accountId, range),
    queryFn: () => panelApi.adsTemporalPatterns(accountId, range).then(reads(TemporalShape)),
  });
}

export function adsProjectionQuery(accountId: string) {
  return queryOptions({
    queryKey: adsKeys.projection(accountId),
    queryFn: () => panelApi.adsMonthProjection(accountId).then(reads(ProjectionShape)),
  });
}
