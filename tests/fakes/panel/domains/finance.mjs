// Finance: the financial centre, income statement, fixed expenses, product costs and settings.
// Every route answers an empty record or list until a screen needs more.

export const ROUTES = [
  ["financialOverview", "GET", "/api/admin/accounts/:accountId/financial-center"],
  ["financialDre", "GET", "/api/admin/financial/dre"],
  ["financialDreExport", "GET", "/api/admin/financial/dre-export"],
  ["dreCoverage", "GET", "/api/admin/accounts/:accountId/dre-coverage"],
  ["fixedExpenses", "GET", "/api/admin/accounts/:accountId/fixed-expenses"],
  ["createFixedExpense", "POST", "/api/admin/accounts/:accountId/fixed-expenses"],
  ["updateFixedExpense", "PATCH", "/api/admin/accounts/:accountId/fixed-expenses/:expenseId"],
  ["deleteFixedExpense", "DELETE", "/api/admin/accounts/:accountId/fixed-expenses/:expenseId"],
  ["fixedExpenseAllocation", "GET", "/api/admin/accounts/:accountId/fixed-expense-allocation"],
  ["setFixedExpenseAllocation", "PUT", "/api/admin/accounts/:accountId/fixed-expense-allocation"],
  ["upsertProductCost", "PUT", "/api/admin/accounts/:accountId/product-costs"],
  ["productCosts", "GET", "/api/admin/accounts/:accountId/product-costs"],
  ["importProductCostsFile", "POST", "/api/admin/accounts/:accountId/product-costs/import-file"],
  ["financialSettings", "GET", "/api/admin/accounts/:accountId/financial-settings"],
  ["updateFinancialSettings", "PUT", "/api/admin/accounts/:accountId/financial-settings"],
];
