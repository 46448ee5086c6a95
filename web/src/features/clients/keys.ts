// The clients screen's keys. The panel's other clients name these too, so the names are kept.
import { accountsKey } from "@/core/query-keys";

export const clientKeys = {
  accounts: accountsKey,
  syncCenter: () => ["sync-center"] as const,
  diagnostics: () => ["diagnostics"] as const,
  notifications: () => ["notifications"] as const,
  authorizationLinks: () => ["authorization-links"] as const,
  accountMembers: (accountId: string) => ["account-members", accountId] as const,
  compareAccounts: (accountIds: readonly string[], periodDays: number) => ["compare-accounts", [...accountIds], periodDays] as const,
};
