// ERP connections and divergences.
// Every route answers an empty record or list until a screen needs more.

export const ROUTES = [
  ["erpConnections", "GET", "/api/admin/erp/connections"],
  ["erpDivergences", "GET", "/api/admin/accounts/:accountId/erp/divergences"],
  ["erpBlingAuthorizationUrl", "POST", "/api/admin/accounts/:accountId/erp/bling/authorization-url"],
];
