// The finance centre's cache entries, under the names the panel's other clients use.
import { productCostsKey } from "@/domain/listings/product-costs";
import type { ResolvedRange } from "@/ui/charts/period";
import type { Sort } from "./financial-rules";

export const financialKeys = {
  listings: (accountId: string, status: string, search: string, offset: number, sort: Sort | null) =>
    ["financial-listings", accountId, status, search, offset, sort?.by ?? null, sort?.direction ?? null] as const,
  productCosts: productCostsKey,
  dreAll: () => ["financial-dre"] as const,
  dre: (meliUserId: string, range: ResolvedRange, groupBy: string) => ["financial-dre", meliUserId, range.dateFrom, range.dateTo, groupBy] as const,
  dreCoverageOf: (accountId: string) => ["dre-coverage", accountId] as const,
  dreCoverage: (accountId: string, range: ResolvedRange) => ["dre-coverage", accountId, range.dateFrom, range.dateTo] as const,
  fixedExpensesOf: (accountId: string) => ["fixed-expenses", accountId] as const,
  fixedExpenses: (accountId: string, month: string) => ["fixed-expenses", accountId, month] as const,
  allocation: (accountId: string) => ["fixed-expense-allocation", accountId] as const,
  settings: (accountId: string) => ["financial-settings", accountId] as const,
};
