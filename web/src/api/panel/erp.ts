// ERP connections and divergences.
import { seg } from "./query";
import { get, post } from "./request";

const A = "/api/admin";

export const erpApi = {
  erpConnections: (account?: string) => get(`${A}/erp/connections${account ? `?account=${encodeURIComponent(account)}` : ""}`),
  erpDivergences: (accountId: string, status = "open") =>
    get(`${A}/accounts/${seg(accountId)}/erp/divergences?status=${encodeURIComponent(status)}`),
  erpBlingAuthorizationUrl: (accountId: string) => post(`${A}/accounts/${seg(accountId)}/erp/bling/authorization-url`),
};
