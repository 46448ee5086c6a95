// Advertising.
import { adsCoverageQuery, periodQuery, seg, type AdsCoverageFilter, type Period } from "./query";
import { get, pick, post, type Body } from "./request";

const A = "/api/admin";
const account = (accountId: string) => `${A}/accounts/${seg(accountId)}`;

// A change to a campaign or an ad, as a proposal that waits for approval.
export interface AdsProposal {
  operationType: string;
  targetId?: string;
  change: Record<string, unknown>;
  rationale: string;
  idempotencyKey: string;
}

export const adsApi = {
  adsDashboard: (accountId: string, period?: Period) => get(`${account(accountId)}/ads-dashboard${periodQuery(period)}`),
  adsCampaignItems: (accountId: string, campaignId: string, period?: Period) =>
    get(`${account(accountId)}/ads-campaigns/${seg(campaignId)}/items${periodQuery(period)}`),
  adsCampaignChanges: (accountId: string, campaignId: string, period?: Period) =>
    get(`${account(accountId)}/ads-campaigns/${seg(campaignId)}/changes${periodQuery(period)}`),
  createAdsProposal: (accountId: string, proposal: AdsProposal) => post(`${account(accountId)}/ads-proposals`, proposal),
  adsCatalogCoverage: (accountId: string, filter?: AdsCoverageFilter) =>
    get(`${account(accountId)}/ads-catalog-coverage${adsCoverageQuery(filter)}`),
  createAdsCampaignGroupChecklist: (accountId: string, body: Body) =>
    post(`${account(accountId)}/ads-campaign-group-checklists`, body),
  adsCampaignGroupChecklists: (accountId: string) => get(`${account(accountId)}/ads-campaign-group-checklists`),
  confirmAdsCampaignGroupChecklist: (checklistId: string) => post(`${A}/ads-campaign-group-checklists/${seg(checklistId)}/confirm`),
  adsTemporalPatterns: (accountId: string, period?: Period) => get(`${account(accountId)}/ads-temporal-patterns${periodQuery(period)}`),
  adsMonthProjection: (accountId: string) => get(`${account(accountId)}/ads-projection`),
  adsToday: (accountId: string) => get(`${account(accountId)}/ads-today`),
  adsRecommendations: <T = unknown[]>(accountId: string) =>
    pick<T>(get(`${account(accountId)}/ads-recommendations`), "recommendations"),
  refreshAdsRecommendations: (accountId: string) => post(`${account(accountId)}/ads-recommendations/refresh`),
  acceptAdsRecommendation: (recommendationId: string) => post(`${A}/ads-recommendations/${seg(recommendationId)}/accept`),
  discardAdsRecommendation: (recommendationId: string, reason: string) =>
    post(`${A}/ads-recommendations/${seg(recommendationId)}/discard`, { reason }),
};
