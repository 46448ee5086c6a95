// Sales, reports and goals.
// Every route answers an empty record or list until a screen needs more.

export const ROUTES = [
  ["salesOverview", "GET", "/api/admin/accounts/:accountId/sales"],
  ["salesProducts", "GET", "/api/admin/accounts/:accountId/sales/products"],
  ["reportPerformance", "GET", "/api/admin/accounts/:accountId/reports/performance"],
  ["reportPerformanceExport", "GET", "/api/admin/accounts/:accountId/reports/performance/export"],
  ["reportProducts", "GET", "/api/admin/accounts/:accountId/reports/products"],
  ["reportProductsExport", "GET", "/api/admin/accounts/:accountId/reports/products/export"],
  ["salesBreakdown", "GET", "/api/admin/accounts/:accountId/sales/breakdown"],
  ["salesBreakdownTopListings", "GET", "/api/admin/accounts/:accountId/sales/breakdown/top-listings"],
  ["salesSeasonality", "GET", "/api/admin/accounts/:accountId/sales/seasonality"],
  ["salesSeasonalityMonth", "GET", "/api/admin/accounts/:accountId/sales/seasonality/month/:month"],
  ["salesSeasonalityWeekday", "GET", "/api/admin/accounts/:accountId/sales/seasonality/weekday/:weekday"],
  ["salesForecast", "GET", "/api/admin/accounts/:accountId/sales/forecast"],
  ["salesGoals", "GET", "/api/admin/accounts/:accountId/sales/goals"],
  ["createSalesGoal", "POST", "/api/admin/accounts/:accountId/sales/goals"],
  ["deleteSalesGoal", "DELETE", "/api/admin/accounts/:accountId/sales/goals/:goalId"],
  ["salesGoalSuggestedLevels", "GET", "/api/admin/accounts/:accountId/sales/goals/suggested-levels"],
  ["salesGoalProductPlan", "GET", "/api/admin/accounts/:accountId/sales/goals/:goalId/product-plan"],
  ["salesHorizonForecast", "GET", "/api/admin/accounts/:accountId/sales/forecast-horizon"],
  ["generateAccountReport", "POST", "/api/admin/accounts/:accountId/reports/generate"],
  ["accountReport", "GET", "/api/admin/account-reports/:reportId"],
];
