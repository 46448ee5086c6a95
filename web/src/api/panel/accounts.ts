// Accounts, synchronisation and diagnostics.
import { datePair, periodQuery, query, seg, timelineQuery, type Period, type TimelineFilter } from "./query";
import { get, pick, post } from "./request";

const A = "/api/admin";
const account = (accountId: string) => `${A}/accounts/${seg(accountId)}`;

export interface CompareAccountsFilter extends Period {
  periodDays?: number;
}

export const accountsApi = {
  accounts: <T = unknown[]>() => pick<T>(get(`${A}/accounts`), "accounts"),
  consultancyOverview: (period?: Period) => get(`${A}/consultancy-overview${periodQuery(period)}`),
  syncCenter: () => get(`${A}/sync-center`),
  diagnostics: () => get(`${A}/diagnostics`),
  capabilityCatalog: () => get(`${A}/capability-catalog`),
  accountCapabilities: (accountId: string) => get(`${A}/capabilities?account=${encodeURIComponent(accountId)}`),
  notifications: <T = unknown[]>() => pick<T>(get(`${A}/notifications`), "notifications"),
  syncAccount: (accountId: string) => post(`${account(accountId)}/sync`),
  retrySync: (accountId: string) => post(`${account(accountId)}/sync/retry`),
  cancelSync: (accountId: string) => post(`${account(accountId)}/sync/cancel`),
  recoverSync: (accountId: string) => post(`${account(accountId)}/sync/recover`),
  setBackfill: (accountId: string, domain: string, action: string) =>
    post(`${account(accountId)}/backfills/${seg(domain)}/${seg(action)}`),
  accountTimeline: <T = unknown>(accountId: string, filter?: TimelineFilter) => get<T>(`${account(accountId)}/timeline${timelineQuery(filter)}`),
  operationDigest: () => get(`${A}/operation-digest`),
  accountApiUsage: <T = unknown[]>(accountId: string, hours = 24) =>
    pick<T>(get(`${account(accountId)}/api-usage${query([["hours", hours, "always"]])}`), "points"),
  compareAccounts: (accountIds: string[], filter: CompareAccountsFilter = {}) =>
    get(
      `${A}/compare-accounts${query([
        ["accounts", accountIds.join(","), "always"],
        ["periodDays", filter.periodDays],
        ...datePair(filter.dateFrom, filter.dateTo),
      ])}`,
    ),
};
