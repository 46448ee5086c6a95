// The catalogue's cache entries, under the names the panel's other clients use.
export interface ListingsFilter {
  status: string;
  search: string;
  offset: number;
  sortBy: string | null;
  sortDir: "asc" | "desc" | null;
}

const filterParts = (f: ListingsFilter) => [f.status, f.search, f.offset, f.sortBy, f.sortDir] as const;

export const listingsKeys = {
  listings: (accountId: string, f: ListingsFilter) => ["ads-listings", accountId, ...filterParts(f)] as const,
  pagePendingProposals: (accountId: string, f: ListingsFilter) => ["ads-listings-pending-proposals", accountId, ...filterParts(f)] as const,
  feeCoverage: (accountId: string) => ["category-fee-coverage", accountId] as const,
  detail: (accountId: string, itemId: string) => ["ads-listing-detail", accountId, itemId] as const,
  detailPendingProposals: (accountId: string, itemId: string) => ["ads-listing-detail-pending-proposals", accountId, itemId] as const,
  history: (meliUserId: string, itemId: string) => ["listing-history", meliUserId, itemId] as const,
  buyBox: (meliUserId: string, itemId: string) => ["catalog-buybox-history", meliUserId, itemId] as const,
  operations: (accountId: string, itemId: string) => ["listing-operations", accountId, itemId] as const,
};
