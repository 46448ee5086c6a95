// Listings, listing studio, history and pricing.
import {
  analyticsQuery,
  listingPageQuery,
  periodQuery,
  query,
  searchQuery,
  seg,
  type AnalyticsFilter,
  type ListingPage,
  type ListingSort,
  type Period,
} from "./query";
import { get, post, type Body } from "./request";

const A = "/api/admin";
const account = (accountId: string) => `${A}/accounts/${seg(accountId)}`;

export interface ListingOperationsFilter {
  itemId: string;
  variationId?: string | number;
  userProductId?: string;
}

export const listingsApi = {
  searchListings: (accountId: string, q: string, limit: number) =>
    get(`${account(accountId)}/listings/search${searchQuery(q, limit)}`),
  accountListings: (accountId: string, page: ListingPage, sort?: ListingSort) =>
    get(`${account(accountId)}/listings${listingPageQuery(page, sort)}`),
  accountListingDetail: (accountId: string, itemId: string, period?: Period) =>
    get(`${account(accountId)}/listings/${seg(itemId)}/detail${periodQuery(period)}`),
  pendingProposalsForItems: (accountId: string, itemIds: string[]) =>
    get(`${account(accountId)}/listings/pending-proposals?itemIds=${encodeURIComponent(itemIds.join(","))}`),
  listingDrafts: (accountId: string) => get(`${account(accountId)}/listing-drafts`),
  listingDraft: (accountId: string, draftId: string) => get(`${account(accountId)}/listing-drafts/${seg(draftId)}`),
  listingDraftVersions: (accountId: string, draftId: string) =>
    get(`${account(accountId)}/listing-drafts/${seg(draftId)}/versions`),
  listingDescriptionCoverage: (accountId: string) => get(`${account(accountId)}/listings-description-coverage`),
  auditListingContent: (accountId: string, itemId: string) => post(`${account(accountId)}/listing-studio/audits`, { itemId }),
  cloneListingToDraft: (accountId: string, body: Body) => post(`${account(accountId)}/listing-clones`, body),
  listingHistory: (filter: AnalyticsFilter) => get(`${A}/analytics/listing-history${analyticsQuery(filter)}`),
  accountHistory: (filter: Omit<AnalyticsFilter, "mlb">) =>
    get(`${A}/analytics/account-history${analyticsQuery({ meliUserId: filter.meliUserId, dateFrom: filter.dateFrom, dateTo: filter.dateTo })}`),
  catalogBuyboxHistory: (filter: AnalyticsFilter) => get(`${A}/analytics/catalog-buybox-history${analyticsQuery(filter)}`),
  listingOperations: (accountId: string, filter: ListingOperationsFilter) =>
    get(
      `${account(accountId)}/listing-operations${query([
        ["itemId", filter.itemId, "always"],
        ["variationId", filter.variationId],
        ["userProductId", filter.userProductId],
      ])}`,
    ),
  simulateDecisionImpact: (accountId: string, body: Body) => post(`${account(accountId)}/decision-simulations`, body),
  pricing: (accountId: string, itemId: string) => get(`${account(accountId)}/pricing/${seg(itemId)}`),
  categoryFeeCoverage: (accountId: string) => get(`${account(accountId)}/pricing/category-fees`),
  warmCategoryFees: (accountId: string) => post(`${account(accountId)}/pricing/warm-category-fees`),
  listingDescription: (accountId: string, itemId: string) => get(`${account(accountId)}/listings/${seg(itemId)}/description`),
  listingClassification: (accountId: string) => get(`${account(accountId)}/listing-classification`),
};
