// The catalogue's requests, each answer read by its shape (in listings-answers.ts) as it arrives.
import { queryOptions } from "@tanstack/react-query";
import { NO_ROWS, readAnswer, reads } from "@/api/answer";
import { panelApi } from "@/api/panel";
import { listingsKeys, type ListingsFilter } from "./keys";
import {
  BuyBoxAnswer,
  FeeCoverageAnswer,
  ListingDetailAnswer,
  ListingHistoryAnswer,
  listingsPage,
  ListingsPageAnswer,
  OperationsAnswer,
  PendingByItemAnswer,
} from "./listings-answers";
import { LISTINGS_PAGE_SIZE } from "./listings-rules";

export type {
  ActivePromotion,
  BuyBoxHistory,
  BuyBoxPoint,
  FeeCoverage,
  HistoryDay,
  ListingDetail,
  ListingHistory,
  ListingOperations,
  ListingRecord,
  ListingsPage,
  PendingProposal,
  SiblingListing,
} from "./listings-answers";

export const listingsQuery = (accountId: string, f: ListingsFilter) =>
  queryOptions({
    queryKey: listingsKeys.listings(accountId, f),
    queryFn: async () =>
      listingsPage(
        readAnswer(
          ListingsPageAnswer,
          await panelApi.accountListings(
            accountId,
            { status: f.status, search: f.search, limit: LISTINGS_PAGE_SIZE, offset: f.offset },
            f.sortBy && f.sortDir ? { by: f.sortBy, direction: f.sortDir } : undefined,
          ),
        ),
        f.offset,
      ),
    placeholderData: (previous, previousQuery) => (previousQuery?.queryKey[1] === accountId ? previous : undefined),
  });

export const feeCoverageQuery = (accountId: string) =>
  queryOptions({
    queryKey: listingsKeys.feeCoverage(accountId),
    queryFn: () => panelApi.categoryFeeCoverage(accountId).then(reads(FeeCoverageAnswer)),
  });

export const pagePendingQuery = (accountId: string, f: ListingsFilter, itemIds: string[]) =>
  queryOptions({
    queryKey: [...listingsKeys.pagePendingProposals(accountId, f), itemIds.join(",")] as const,
    queryFn: () => panelApi.pendingProposalsForItems(accountId, itemIds).then(reads(PendingByItemAnswer)),
    enabled: itemIds.length > 0,
  });

export const detailPendingQuery = (accountId: string, itemId: string) =>
  queryOptions({
    queryKey: listingsKeys.detailPendingProposals(accountId, itemId),
    queryFn: async () => readAnswer(PendingByItemAnswer, await panelApi.pendingProposalsForItems(accountId, [itemId])).get(itemId) ?? NO_ROWS,
  });

// No period: the detail reads the listing as it stands.
export const detailQuery = (accountId: string, itemId: string) =>
  queryOptions({
    queryKey: listingsKeys.detail(accountId, itemId),
    queryFn: () => panelApi.accountListingDetail(accountId, itemId).then(reads(ListingDetailAnswer)),
  });

export const historyQuery = (meliUserId: string, itemId: string) =>
  queryOptions({
    queryKey: listingsKeys.history(meliUserId, itemId),
    queryFn: () => panelApi.listingHistory({ meliUserId, mlb: itemId }).then(reads(ListingHistoryAnswer)),
  });

export const buyBoxQuery = (meliUserId: string, itemId: string) =>
  queryOptions({
    queryKey: listingsKeys.buyBox(meliUserId, itemId),
    queryFn: () => panelApi.catalogBuyboxHistory({ meliUserId, mlb: itemId }).then(reads(BuyBoxAnswer)),
  });

export const OPERATIONS_STALE_MS = 300_000;

export const operationsQuery = (accountId: string, itemId: string, enabled: boolean) =>
  queryOptions({
    queryKey: listingsKeys.operations(accountId, itemId),
    queryFn: () => panelApi.listingOperations(accountId, { itemId }).then(reads(OperationsAnswer)),
    staleTime: OPERATIONS_STALE_MS,
    enabled,
  });
