// Client reports: performance and products, their exports, and generated account reports.
// Every route answers an empty record or list until a screen needs more.

export const ROUTES = [
  ["reportPerformance", "GET", "/api/admin/accounts/:accountId/reports/performance"],
  ["reportPerformanceExport", "GET", "/api/admin/accounts/:accountId/reports/performance/export"],
  ["reportProducts", "GET", "/api/admin/accounts/:accountId/reports/products"],
  ["reportProductsExport", "GET", "/api/admin/accounts/:accountId/reports/products/export"],
  ["generateAccountReport", "POST", "/api/admin/accounts/:accountId/reports/generate"],
  ["accountReport", "GET", "/api/admin/account-reports/:reportId"],
];
