// The sales and finance keys that several screens read and that a saved cost refreshes. The
// panel's other clients name these keys; they keep those names.
import type { ResolvedRange } from "@/ui/charts/period";

export const salesKeys = {
  overview: (accountId: string, range: ResolvedRange, comparison: ResolvedRange | null) =>
    ["sales-overview", accountId, range.dateFrom, range.dateTo, comparison?.dateFrom ?? null, comparison?.dateTo ?? null] as const,
  breakdownCategory: (accountId: string, range: ResolvedRange) => ["sales-breakdown-category", accountId, range.dateFrom, range.dateTo] as const,
  productsOf: (accountId: string) => ["sales-products", accountId] as const,
  products: (accountId: string, range: ResolvedRange, search: string, offset: number) =>
    ["sales-products", accountId, range.dateFrom, range.dateTo, search, offset] as const,
  financialOverviewOf: (accountId: string) => ["financial-overview", accountId] as const,
  financialOverview: (accountId: string, range: ResolvedRange) => ["financial-overview", accountId, range.dateFrom, range.dateTo] as const,
  listingClassification: (accountId: string) => ["listing-classification", accountId] as const,
};
