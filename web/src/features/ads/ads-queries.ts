// The advertising screens' requests. The dashboard's key is the same on both screens, so the
// detail reuses the answer the dashboard already has.
import { queryOptions } from "@tanstack/react-query";
import { panelApi } from "@/api/panel";
import type { SentProposal } from "@/domain/proposal-kit/submit";
import type { ResolvedRange } from "@/ui/charts/period";
import { COVERAGE_LIMIT, type Checklist, type ProjectionAnswer, type TodayAnswer } from "./analyses-rules";
import { asList, asRecord, readDashboard, type AdsCampaignChange, type AdsCampaignItem } from "./ads-types";
import { adsKeys } from "./keys";

export function adsDashboardQuery(accountId: string, range: ResolvedRange) {
  return queryOptions({
    queryKey: adsKeys.dashboard(accountId, range),
    queryFn: async () => readDashboard(await panelApi.adsDashboard(accountId, range)),
  });
}

export function adsCampaignItemsQuery(accountId: string, campaignId: string, range: ResolvedRange) {
  return queryOptions({
    queryKey: adsKeys.campaignItems(accountId, campaignId, range),
    queryFn: async () =>
      asList<AdsCampaignItem>(asRecord(await panelApi.adsCampaignItems(accountId, campaignId, range)).items).filter((i) => typeof i.itemId === "string"),
  });
}

// The history is whatever the synchronisations saw: no period is sent.
export function adsCampaignChangesQuery(accountId: string, campaignId: string) {
  return queryOptions({
    queryKey: adsKeys.campaignChanges(accountId, campaignId),
    queryFn: async () => asList<AdsCampaignChange>(asRecord(await panelApi.adsCampaignChanges(accountId, campaignId)).changes),
  });
}

export const sendAdsProposal = (accountId: string) => (proposal: SentProposal) => panelApi.createAdsProposal(accountId, proposal);

export function adsTodayQuery(accountId: string) {
  return queryOptions({ queryKey: adsKeys.today(accountId), queryFn: async () => asRecord(await panelApi.adsToday(accountId)) as TodayAnswer });
}

export interface Recommendation {
  id: string;
  recommendationType?: string | null;
  title?: string | null;
  campaignId?: string | null;
  campaignName?: string | null;
  evidence?: unknown;
  caution?: unknown;
  actionable?: boolean | null;
  blockedReason?: string | null;
}

export function adsRecommendationsQuery(accountId: string) {
  return queryOptions({
    queryKey: adsKeys.recommendations(accountId),
    queryFn: async () => asList<Recommendation>(await panelApi.adsRecommendations(accountId)).filter((r) => typeof r.id === "string"),
  });
}

export interface CoverageAnswer {
  summary: Record<string, number | null | undefined>;
  withoutAds: { itemId: string; title?: string | null; sellerSku?: string | null; thumbnailUrl?: string | null; organicRevenue?: number | null }[];
  withoutAdsPagination: { total?: number | null; limit?: number | null; offset?: number | null; nextOffset?: number | null };
  underperforming: {
    itemId: string;
    title?: string | null;
    sellerSku?: string | null;
    thumbnailUrl?: string | null;
    campaignId?: string | null;
    campaignName?: string | null;
    investment?: number | null;
    roas?: number | null;
    acosPercent?: number | null;
    dragsDownCampaign?: boolean | null;
  }[];
  underperformingPagination: CoverageAnswer["withoutAdsPagination"];
  campaignGroupNote?: string | null;
  campaignGroupSuggestions: Suggestion[];
}

export interface Suggestion {
  categoryId: string;
  itemCount?: number | null;
  organicRevenue?: number | null;
  organicUnits?: number | null;
  items: { itemId: string; title?: string | null }[];
}

export function adsCoverageQuery(accountId: string, range: ResolvedRange, withoutAdsOffset: number, underperformingOffset: number) {
  return queryOptions({
    queryKey: adsKeys.coverage(accountId, range, withoutAdsOffset, underperformingOffset),
    queryFn: async (): Promise<CoverageAnswer> => {
      const answer = asRecord(
        await panelApi.adsCatalogCoverage(accountId, {
          ...range,
          withoutAdsLimit: COVERAGE_LIMIT,
          withoutAdsOffset,
          underperformingLimit: COVERAGE_LIMIT,
          underperformingOffset,
        }),
      );
      return {
        ...(answer as unknown as CoverageAnswer),
        summary: asRecord(answer.summary) as CoverageAnswer["summary"],
        withoutAds: asList(answer.withoutAds),
        withoutAdsPagination: asRecord(answer.withoutAdsPagination),
        underperforming: asList(answer.underperforming),
        underperformingPagination: asRecord(answer.underperformingPagination),
        campaignGroupSuggestions: asList<Suggestion>(answer.campaignGroupSuggestions).map((s) => ({ ...s, items: asList(s.items) })),
      };
    },
  });
}

export function adsChecklistsQuery(accountId: string) {
  return queryOptions({
    queryKey: adsKeys.checklists(accountId),
    queryFn: async () => asList<Checklist>(asRecord(await panelApi.adsCampaignGroupChecklists(accountId)).checklists).filter((c) => typeof c.id === "string"),
  });
}

export function adsTemporalQuery(accountId: string, range: ResolvedRange) {
  return queryOptions({ queryKey: adsKeys.temporal(accountId, range), queryFn: async () => asRecord(await panelApi.adsTemporalPatterns(accountId, range)) });
}

export function adsProjectionQuery(accountId: string) {
  return queryOptions({ queryKey: adsKeys.projection(accountId), queryFn: async () => asRecord(await panelApi.adsMonthProjection(accountId)) as ProjectionAnswer });
}
