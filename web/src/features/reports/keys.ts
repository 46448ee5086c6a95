// The reports screen's cache entries, under the names the panel's other clients use.
import type { ResolvedRange } from "@/ui/charts/period";

export const reportKeys = {
  performance: (accountId: string, range: ResolvedRange) => ["report-performance", accountId, range.dateFrom, range.dateTo] as const,
  products: (accountId: string, range: ResolvedRange) => ["report-products", accountId, range.dateFrom, range.dateTo] as const,
  outcomesOf: (accountId: string) => ["outcome-verifications-summary", accountId] as const,
  outcomes: (accountId: string, range: ResolvedRange) => ["outcome-verifications-summary", accountId, range.dateFrom, range.dateTo] as const,
  management: (accountId: string) => ["management-reports", accountId] as const,
  report: (reportId: string) => ["account-report-detail", reportId] as const,
};
