// Client accounts, their synchronisation and diagnostics.
import { json } from "../common.mjs";

export const ROUTES = [
  ["accounts", "GET", "/api/admin/accounts", "accounts"],
  ["consultancyOverview", "GET", "/api/admin/consultancy-overview"],
  ["syncCenter", "GET", "/api/admin/sync-center"],
  ["diagnostics", "GET", "/api/admin/diagnostics"],
  ["capabilityCatalog", "GET", "/api/admin/capability-catalog"],
  ["accountCapabilities", "GET", "/api/admin/capabilities"],
  ["notifications", "GET", "/api/admin/notifications", "notifications"],
  ["syncAccount", "POST", "/api/admin/accounts/:accountId/sync"],
  ["retrySync", "POST", "/api/admin/accounts/:accountId/sync/retry"],
  ["cancelSync", "POST", "/api/admin/accounts/:accountId/sync/cancel"],
  ["recoverSync", "POST", "/api/admin/accounts/:accountId/sync/recover"],
  ["setBackfill", "POST", "/api/admin/accounts/:accountId/backfills/:domain/:action"],
  ["operationDigest", "GET", "/api/admin/operation-digest"],
  ["compareAccounts", "GET", "/api/admin/compare-accounts"],
];

export function initialState() {
  return {
    accounts: [
      { id: "acc-1", label: "Loja Centro", clientName: "Centro Comércio Ltda", nickname: "LOJACENTRO", meliUserId: 123456789, status: "active", syncState: "ok", lastSyncAt: "2026-12-05T10:00:00Z" },
      { id: "acc-2", label: null, clientName: "Casa & Jardim", nickname: "CASAJARDIM", meliUserId: 987654321, status: "active", syncState: "error", syncError: "invalid_grant: refresh token revoked" },
    ],
  };
}

export const FIXTURES = {
  syncCenter: { accounts: [] },
};

export const HANDLERS = {
  accounts: ({ state }) => json(200, { accounts: state.accounts }),
};
