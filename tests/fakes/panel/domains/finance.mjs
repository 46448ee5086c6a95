// Finance: the financial centre, income statement, fixed expenses, product costs and settings.
// The financial centre's products and the product costs answer from the state (acc-1's catalogue
// of sales.mjs, some with a cost); the other routes answer an empty record or list until a screen
// needs more.
import { error, json } from "../common.mjs";
import { SALES_CATALOGUE } from "./sales.mjs";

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

// Known costs by account and listing: MLB1000001 has a margin of exactly 12.345 %, MLB1000002 has
// none, and every fourth listing has one.
export function initialState() {
  const costs = { "MLB1000001": { itemId: "MLB1000001", unitCost: 10, currencyId: "BRL", source: "manual", status: "approved" } };
  for (const p of SALES_CATALOGUE) {
    const n = Number(p.itemId.slice(3)) - 1000000;
    if (n % 4 === 0) costs[p.itemId] = { itemId: p.itemId, unitCost: 12.5, currencyId: "BRL", source: "manual", status: "approved" };
  }
  return { productCosts: { "acc-1": costs } };
}

const totalUnitCost = (cost) => cost.unitCost + (cost.packagingCost ?? 0) + (cost.handlingCost ?? 0);

function financialProduct(p, cost) {
  const recognizedRevenue = Math.round(p.revenue * 0.95 * 100) / 100;
  const saleFees = Math.round(p.revenue * 0.12 * 100) / 100;
  const base = { itemId: p.itemId, units: p.units, recognizedRevenue, saleFees, costKnown: cost !== undefined };
  if (cost === undefined) return { ...base, unitCost: null, taxRate: null, packagingAndHandling: null, contributionBeforeAds: null };
  const contributionBeforeAds = Math.round((recognizedRevenue - saleFees - p.units * totalUnitCost(cost)) * 100) / 100;
  return { ...base, unitCost: cost.unitCost, taxRate: cost.taxRate ?? null, packagingAndHandling: (cost.packagingCost ?? 0) + (cost.handlingCost ?? 0), contributionBeforeAds };
}

const isNumber = (v) => typeof v === "number" && Number.isFinite(v);

export const HANDLERS = {
  financialOverview: ({ state, params }) => {
    const costs = state.productCosts[params.accountId] ?? {};
    const products = params.accountId === "acc-1" ? SALES_CATALOGUE.map((p) => financialProduct(p, costs[p.itemId])) : [];
    // The listing whose margin reads 12.345 %: rounded once it shows 12,3 %.
    const first = products.find((p) => p.itemId === "MLB1000001");
    if (first && first.costKnown && costs.MLB1000001.unitCost === 10) Object.assign(first, { recognizedRevenue: 1000, contributionBeforeAds: 123.45 });
    return json(200, { totals: { recognizedRevenue: products.reduce((sum, p) => sum + p.recognizedRevenue, 0) }, limitations: [], products });
  },
  upsertProductCost: ({ state, params, body }) => {
    if (!body || typeof body.itemId !== "string" || !isNumber(body.unitCost) || body.unitCost < 0) {
      return error(400, "Custo unitário deve ser um número maior ou igual a 0.", "invalid_cost");
    }
    const costs = (state.productCosts[params.accountId] ??= {});
    costs[body.itemId] = { ...body };
    return json(200, { cost: costs[body.itemId] });
  },
  productCosts: ({ state, params }) => json(200, { costs: Object.values(state.productCosts[params.accountId] ?? {}) }),
};
