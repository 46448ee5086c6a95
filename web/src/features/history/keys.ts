// The history screen's cache entries, under the names the panel's other clients use.
import type { ResolvedRange } from "@/ui/charts/period";

export const historyKeys = {
  accountHistory: (meliUserId: string, range: ResolvedRange) => ["account-history", meliUserId, range.dateFrom, range.dateTo] as const,
};
