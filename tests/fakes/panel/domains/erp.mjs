// ERP connections and divergences (in the state). `state.erp.available` false stands for a server
// without the Bling connector; acc-1 has an active and an erring connection, acc-2 none.
import { error, json } from "../common.mjs";

export const ROUTES = [
  ["erpConnections", "GET", "/api/admin/erp/connections"],
  ["erpDivergences", "GET", "/api/admin/accounts/:accountId/erp/divergences"],
  ["erpBlingAuthorizationUrl", "POST", "/api/admin/accounts/:accountId/erp/bling/authorization-url"],
];

export function initialState() {
  return {
    erp: {
      available: true,
      connections: [
        { id: "erp-1", accountId: "acc-1", provider: "bling", displayName: "Bling da Loja Centro", mode: "read_only", status: "active", lastSyncAt: "2026-12-05T09:30:00Z", lastError: null, createdAt: "2026-10-01T10:00:00Z" },
        { id: "erp-0", accountId: "acc-1", provider: "bling", displayName: null, mode: "full_sync", status: "error", lastSyncAt: null, lastError: "Token do Bling expirado.", createdAt: "2026-09-01T10:00:00Z" },
      ],
      divergences: [
        // Listed 5, ERP 3: the listing offers more than there is.
        { id: "div-1", accountId: "acc-1", status: "open", type: "stock", severity: "warning", sellerSku: "FONE-BT-01", itemId: "MLB4012345678", meliValue: { availableQuantity: 5 }, erpValue: { stockQuantity: 3 }, detectedAt: "2026-12-04T12:00:00Z" },
        { id: "div-2", accountId: "acc-1", status: "open", type: "stock", severity: "info", sellerSku: "PANO-MICRO-3", itemId: "MLB4012345701", meliValue: { availableQuantity: "2" }, erpValue: { stockQuantity: "10" }, detectedAt: "2026-12-03T12:00:00Z" },
        { id: "div-3", accountId: "acc-1", status: "open", type: "missing_erp", severity: "critical", sellerSku: null, itemId: null, meliValue: { availableQuantity: 4 }, erpValue: null, detectedAt: "2026-12-02T12:00:00Z" },
        { id: "div-4", accountId: "acc-1", status: "resolved", type: "stock", severity: "info", sellerSku: "CABO-USB", itemId: "MLB4012345690", meliValue: { availableQuantity: 1 }, erpValue: { stockQuantity: 1 }, detectedAt: "2026-11-20T12:00:00Z" },
      ],
    },
  };
}

const STATUSES = ["open", "resolved"];

export const HANDLERS = {
  erpConnections: ({ state, query }) => {
    const account = query.get("account");
    if (!state.erp.available) return json(200, { available: false, connections: [] });
    return json(200, { available: true, connections: state.erp.connections.filter((c) => !account || c.accountId === account) });
  },
  erpDivergences: ({ state, params, query }) => {
    const status = query.get("status") ?? "open";
    if (!STATUSES.includes(status)) return error(400, "Situação inválida.", "invalid_status");
    if (!state.accounts.some((a) => a.id === params.accountId)) return error(404, "Conta não encontrada.", "account_not_found");
    const divergences = state.erp.divergences.filter((d) => d.accountId === params.accountId && d.status === status).map(({ accountId: _a, status: _s, ...d }) => d);
    return json(200, { divergences });
  },
  erpBlingAuthorizationUrl: ({ state, params, who }) => {
    if (who.user.role !== "owner" && who.user.role !== "admin") return error(403, "Só proprietário ou administrador conecta o ERP.", "forbidden");
    if (!state.erp.available) return error(409, "O conector do Bling não está configurado.", "bling_unavailable");
    return json(200, { url: `https://www.bling.com.br/Api/v3/oauth/authorize?response_type=code&state=${encodeURIComponent(params.accountId)}` });
  },
};
