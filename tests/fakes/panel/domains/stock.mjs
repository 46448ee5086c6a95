// Stock, products, product links and the stock autopilot.
// Every route answers an empty record or list until a screen needs more.

export const ROUTES = [
  ["inventoryIntelligence", "GET", "/api/admin/accounts/:accountId/inventory-intelligence"],
  ["generateInventoryPlan", "POST", "/api/admin/accounts/:accountId/inventory-intelligence/generate"],
  ["updateInventoryPolicy", "PUT", "/api/admin/accounts/:accountId/inventory-policies"],
  ["products", "GET", "/api/admin/accounts/:accountId/products"],
  ["updateProduct", "PATCH", "/api/admin/products/:productId"],
  ["productMovements", "GET", "/api/admin/products/:productId/movements"],
  ["createMovement", "POST", "/api/admin/products/:productId/movements"],
  ["oversellIncidents", "GET", "/api/admin/accounts/:accountId/oversell-incidents"],
  ["resolveOversellIncident", "POST", "/api/admin/oversell-incidents/:incidentId/resolve"],
  ["productLinks", "GET", "/api/admin/products/:productId/links"],
  ["productLinkListings", "GET", "/api/admin/products/:productId/link-listings"],
  ["unlinkedListings", "GET", "/api/admin/accounts/:accountId/unlinked-listings"],
  ["linkListingsToProduct", "POST", "/api/admin/products/:productId/links"],
  ["createProductFromListings", "POST", "/api/admin/accounts/:accountId/products/from-listings"],
  ["bootstrapPreview", "GET", "/api/admin/accounts/:accountId/products/bootstrap-preview"],
  ["bootstrapCommit", "POST", "/api/admin/accounts/:accountId/products/bootstrap-commit"],
  ["bootstrapPreviewSelection", "POST", "/api/admin/accounts/:accountId/products/bootstrap-preview-selection"],
  ["stockAutopilot", "GET", "/api/admin/accounts/:accountId/stock-autopilot"],
  ["updateStockAutopilot", "PATCH", "/api/admin/accounts/:accountId/stock-autopilot"],
  ["stockAutopilotSummary", "GET", "/api/admin/accounts/:accountId/stock-autopilot/summary"],
  ["stockAutopilotActions", "GET", "/api/admin/accounts/:accountId/stock-autopilot/actions"],
  ["replenishProposal", "POST", "/api/admin/products/:productId/replenish-proposal"],
  ["stockRuptureRisks", "GET", "/api/admin/accounts/:accountId/stock-rupture-risks"],
];
