// The orders list's keys: the panel's name, the account, then the whole parameter set, so a write
// refetches every page and filter of the account by prefix.
import type { OrdersFilter } from "@/api/panel/query";

export const ordersKeys = {
  account: (accountId: string) => ["orders-panel", accountId] as const,
  panel: (accountId: string, filter: OrdersFilter) => ["orders-panel", accountId, filter] as const,
};
