// Finance: the financial centre, income statement, fixed expenses, product costs and settings.
// acc-1's catalogue of sales.mjs sells, some listings with a cost; costs, fixed expenses, the
// allocation method and the settings live in the state. The cost import asks for a mapping when
// the first line names no SKU/MLB and cost columns, then answers a summary; exports answer a
// Base64 XLSX. Invalid writes answer 422, a repeated expense 409.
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
  return {
    productCosts: { "acc-1": costs },
    fixedExpenses: { "acc-1": [{ id: "exp-1", competencyMonth: "2026-12", description: "Aluguel do galpão", amount: 3500 }] },
    expenseSeq: 1,
    allocation: { "acc-1": "por_receita" },
    financialSettings: {
      "acc-1": { defaultTaxRate: 6, desiredMarginRate: 20, defaultPackagingCost: 1.5, defaultHandlingCost: 0.8, fixedOrderCost: 0 },
    },
  };
}

const totalUnitCost = (cost) => cost.unitCost + (cost.packagingCost ?? 0) + (cost.handlingCost ?? 0);

function financialProduct(p, cost) {
  const recognizedRevenue = Math.round(p.revenue * 0.95 * 100) / 100;
  const saleFees = Math.round(p.revenue * 0.12 * 100) / 100;
  // A draft cost is kept but does not count.
  if (cost?.status === "draft") cost = undefined;
  // Every tenth listing sold without a fee the marketplace reported.
  const fees = Number(p.itemId.slice(3)) % 10 === 5 ? 0 : saleFees;
  const base = { itemId: p.itemId, units: p.units, recognizedRevenue, saleFees: fees, costKnown: cost !== undefined };
  if (cost === undefined) return { ...base, unitCost: null, taxRate: null, packagingAndHandling: null, contributionBeforeAds: null };
  const contributionBeforeAds = Math.round((recognizedRevenue - saleFees - p.units * totalUnitCost(cost)) * 100) / 100;
  return { ...base, unitCost: cost.unitCost, taxRate: cost.taxRate ?? null, packagingAndHandling: (cost.packagingCost ?? 0) + (cost.handlingCost ?? 0), contributionBeforeAds };
}

const isNumber = (v) => typeof v === "number" && Number.isFinite(v);
const round2 = (v) => Math.round(v * 100) / 100;

// A few bytes that stand for a workbook: the exports are saved as they come.
export const XLSX_BASE64 = Buffer.from("PK\u0003\u0004 planilha de teste").toString("base64");

function totalsOf(products) {
  const units = products.reduce((sum, p) => sum + p.units, 0);
  const unitsWithCost = products.filter((p) => p.costKnown).reduce((sum, p) => sum + p.units, 0);
  const recognizedRevenue = round2(products.reduce((sum, p) => sum + p.recognizedRevenue, 0));
  const contribution = round2(products.reduce((sum, p) => sum + (p.contributionBeforeAds ?? 0), 0));
  const adsSpend = 4200;
  const complete = units > 0 && unitsWithCost === units;
  return {
    recognizedRevenue,
    contributionAfterAds: round2(contribution - adsSpend),
    contributionMarginPercent: recognizedRevenue > 0 ? round2(((contribution - adsSpend) / recognizedRevenue) * 100) : null,
    tacosPercent: recognizedRevenue > 0 ? round2((adsSpend / recognizedRevenue) * 100) : null,
    adsSpend: products.length ? adsSpend : 0,
    minimumProfitableRoas: products.length ? 3.2 : null,
    maximumProfitableAcosPercent: products.length ? 31.25 : null,
    units,
    unitsWithCost,
    costCoveragePercent: units > 0 ? round2((unitsWithCost / units) * 100) : null,
    complete,
    missingInputs: complete ? [] : ["unitCost"],
  };
}

function bridgeOf(totals) {
  const grossSales = round2(totals.recognizedRevenue * 1.12);
  const cancelledAmount = round2(totals.recognizedRevenue * 0.08);
  return {
    grossSales,
    cancelledOrders: 14,
    cancelledAmount,
    paidOrders: 396,
    paidGrossSales: round2(grossSales - cancelledAmount),
    recognizedRevenue: totals.recognizedRevenue,
    note: "Receita do período por data do pedido, sem cancelados.",
  };
}

const PERCENT_SETTINGS = ["defaultTaxRate", "desiredMarginRate"];
const AMOUNT_SETTINGS = ["defaultPackagingCost", "defaultHandlingCost", "fixedOrderCost"];
const METHODS = ["nenhum", "por_receita", "por_unidade"];
const MELI_USER_ID = "123456789";

// The first line of a CSV file sent as Base64, and its data lines.
function readSheet(contentBase64) {
  const lines = Buffer.from(contentBase64 ?? "", "base64").toString("utf8").split(/\r?\n/).filter((l) => l.trim() !== "");
  const split = (line) => line.split(/[;,]/).map((cell) => cell.trim());
  return { headers: lines.length ? split(lines[0]) : [], rows: lines.slice(1).map(split) };
}

const normalize = (header) => header.normalize("NFD").replace(/[\u0300-\u036f]/g, "").toLowerCase().replace(/[^a-z0-9]+/g, "_");
const KNOWN_HEADERS = { sku: "sellerSku", mlb: "itemId", custo: "unitCost", imposto: "taxRate", embalagem: "packagingCost", manuseio: "handlingCost" };

function importSummary(state, accountId, sheet, mapping) {
  const column = (field) => Object.entries(mapping).find(([, f]) => f === field)?.[0];
  const index = (field) => sheet.headers.map(normalize).indexOf(column(field));
  const costAt = index("unitCost");
  const itemAt = index("itemId");
  const errors = [];
  let applied = 0;
  sheet.rows.forEach((cells, i) => {
    const cost = Number((cells[costAt] ?? "").replace(".", "").replace(",", "."));
    if (!Number.isFinite(cost) || cost < 0 || cells[costAt] === "") {
      errors.push({ row: i + 2, error: "Custo unitário inválido." });
      return;
    }
    applied += 1;
    const itemId = itemAt >= 0 ? cells[itemAt] : null;
    if (itemId) {
      const costs = (state.productCosts[accountId] ??= {});
      costs[itemId] = { itemId, unitCost: cost, currencyId: "BRL", source: "spreadsheet", status: "approved" };
    }
  });
  return { applied, total: sheet.rows.length, rejected: errors.length, errors };
}

function dreLines(complete) {
  return [
    { key: "recognizedRevenue", label: "Receita reconhecida", value: 118000, coverage: "complete", note: null },
    { key: "saleFees", label: "Comissões MELI", value: -14160, coverage: "complete", note: null },
    { key: "productCost", label: "Custo dos produtos", value: -41000, coverage: complete ? "complete" : "partial", note: complete ? null : "Parte das unidades sem custo." },
    { key: "fixedExpenses", label: "Despesas fixas rateadas", value: -3500, coverage: "complete", note: null },
    { key: "taxes", label: "Impostos", value: -7080, coverage: "complete", note: null },
  ];
}

const expenseOf = (state, accountId) => (state.fixedExpenses[accountId] ??= []);

function checkExpense(body) {
  const description = typeof body?.description === "string" ? body.description.trim() : "";
  if (!description || description.length > 200) return error(422, "Descrição inválida.", "invalid_expense");
  if (!isNumber(body.amount) || body.amount < 0) return error(422, "Valor deve ser um número maior ou igual a 0.", "invalid_expense");
  if (typeof body.competencyMonth !== "string" || !/^\d{4}-\d{2}$/.test(body.competencyMonth)) return error(422, "Mês de competência inválido.", "invalid_expense");
  return null;
}

export const HANDLERS = {
  financialOverview: ({ state, params }) => {
    const costs = state.productCosts[params.accountId] ?? {};
    const products = params.accountId === "acc-1" ? SALES_CATALOGUE.map((p) => financialProduct(p, costs[p.itemId])) : [];
    // The listing whose margin reads 12.345 %: rounded once it shows 12,3 %.
    const first = products.find((p) => p.itemId === "MLB1000001");
    if (first && first.costKnown && costs.MLB1000001.unitCost === 10) Object.assign(first, { recognizedRevenue: 1000, contributionBeforeAds: 123.45 });
    const totals = totalsOf(products);
    const limitations = products.length ? ["Frete pago pelo vendedor ainda não entra na contribuição."] : [];
    return json(200, { totals, revenueBridge: bridgeOf(totals), limitations, products });
  },
  upsertProductCost: ({ state, params, body }) => {
    if (!body || typeof body.itemId !== "string" || !isNumber(body.unitCost) || body.unitCost < 0) {
      return error(422, "Custo unitário deve ser um número maior ou igual a 0.", "invalid_cost");
    }
    const costs = (state.productCosts[params.accountId] ??= {});
    costs[body.itemId] = { ...body };
    return json(200, { cost: costs[body.itemId] });
  },
  productCosts: ({ state, params }) => json(200, { costs: Object.values(state.productCosts[params.accountId] ?? {}) }),
  importProductCostsFile: ({ state, params, body }) => {
    if (!body || typeof body.filename !== "string" || typeof body.contentBase64 !== "string") return error(422, "Arquivo inválido.", "invalid_file");
    const sheet = readSheet(body.contentBase64);
    if (sheet.headers.length === 0) return error(422, "A planilha está vazia.", "empty_file");
    const known = Object.fromEntries(sheet.headers.map((h) => [normalize(h), KNOWN_HEADERS[normalize(h)]]).filter(([, f]) => f));
    const fields = Object.values(known);
    const recognised = fields.includes("unitCost") && (fields.includes("sellerSku") || fields.includes("itemId"));
    if (body.columnMapping && typeof body.columnMapping === "object") return json(200, importSummary(state, params.accountId, sheet, body.columnMapping));
    if (recognised) return json(200, importSummary(state, params.accountId, sheet, known));
    const headers = sheet.headers.map((header) => ({ header, normalized: normalize(header), suggestedField: KNOWN_HEADERS[normalize(header)] ?? null }));
    const sampleRows = sheet.rows.slice(0, 5).map((cells) => Object.fromEntries(headers.map((h, i) => [h.normalized, cells[i] ?? ""])));
    return json(200, { needsMapping: true, headers, sampleRows });
  },
  financialDre: ({ state, query }) => {
    if (query.get("meliUserId") !== MELI_USER_ID) return json(200, { revenueBridge: null, groups: [] });
    const complete = Object.keys(state.productCosts["acc-1"] ?? {}).length >= SALES_CATALOGUE.length;
    const totals = { recognizedRevenue: 118000 };
    const account = { itemId: null, thumbnailUrl: null, title: "Loja Centro", complete, lines: dreLines(complete) };
    const groups =
      query.get("groupBy") === "mlb"
        ? SALES_CATALOGUE.slice(0, 3).map((p) => ({ itemId: p.itemId, thumbnailUrl: p.thumbnailUrl, title: p.title, complete: false, lines: dreLines(false) }))
        : [account];
    return json(200, { revenueBridge: bridgeOf({ recognizedRevenue: totals.recognizedRevenue }), groups });
  },
  financialDreExport: ({ query }) =>
    json(200, { filename: `dre-${query.get("groupBy") ?? "account"}-${query.get("dateFrom")}-a-${query.get("dateTo")}.xlsx`, contentBase64: XLSX_BASE64 }),
  dreCoverage: ({ state, params }) => {
    const method = state.allocation[params.accountId] ?? "nenhum";
    const months = new Set(expenseOf(state, params.accountId).map((e) => e.competencyMonth)).size;
    const tax = state.financialSettings[params.accountId]?.defaultTaxRate;
    const known = Object.keys(state.productCosts[params.accountId] ?? {}).length;
    const costsComplete = known >= SALES_CATALOGUE.length;
    return json(200, {
      costs: { unitsWithCost: known * 10, unitsTotal: SALES_CATALOGUE.length * 10, coverage: costsComplete ? "complete" : known > 0 ? "partial" : "missing" },
      fixedExpenses: { allocationMethod: method, monthsCovered: Math.min(months, 2), monthsTotal: 2, coverage: method === "nenhum" || months >= 2 ? "complete" : "partial" },
      taxRate: { configured: isNumber(tax), coverage: isNumber(tax) ? "complete" : "missing" },
    });
  },
  fixedExpenses: ({ state, params, query }) => {
    const month = query.get("competencyMonth");
    return json(200, { expenses: expenseOf(state, params.accountId).filter((e) => !month || e.competencyMonth === month) });
  },
  createFixedExpense: ({ state, params, body }) => {
    const invalid = checkExpense(body);
    if (invalid) return invalid;
    const list = expenseOf(state, params.accountId);
    const description = body.description.trim();
    if (list.some((e) => e.competencyMonth === body.competencyMonth && e.description === description)) {
      return error(409, "Já existe uma despesa com essa descrição neste mês.", "duplicate_expense");
    }
    state.expenseSeq += 1;
    const expense = { id: `exp-${state.expenseSeq}`, competencyMonth: body.competencyMonth, description, amount: body.amount };
    list.push(expense);
    return json(201, { expense });
  },
  updateFixedExpense: ({ state, params, body }) => {
    const expense = expenseOf(state, params.accountId).find((e) => e.id === params.expenseId);
    if (!expense) return error(404, "Despesa não encontrada.", "not_found");
    const invalid = checkExpense(body);
    if (invalid) return invalid;
    Object.assign(expense, { competencyMonth: body.competencyMonth, description: body.description.trim(), amount: body.amount });
    return json(200, { expense });
  },
  deleteFixedExpense: ({ state, params }) => {
    const list = expenseOf(state, params.accountId);
    const at = list.findIndex((e) => e.id === params.expenseId);
    if (at < 0) return error(404, "Despesa não encontrada.", "not_found");
    list.splice(at, 1);
    return json(200, { deleted: true });
  },
  fixedExpenseAllocation: ({ state, params }) => json(200, { fixedExpenseAllocation: state.allocation[params.accountId] ?? "nenhum" }),
  setFixedExpenseAllocation: ({ state, params, body }) => {
    if (!METHODS.includes(body?.method)) return error(422, "Método de rateio inválido.", "invalid_method");
    state.allocation[params.accountId] = body.method;
    return json(200, { fixedExpenseAllocation: body.method });
  },
  financialSettings: ({ state, params }) =>
    json(200, {
      settings: state.financialSettings[params.accountId] ?? { defaultTaxRate: null, desiredMarginRate: null, defaultPackagingCost: 0, defaultHandlingCost: 0, fixedOrderCost: 0 },
    }),
  updateFinancialSettings: ({ state, params, body }) => {
    const percentOk = PERCENT_SETTINGS.every((k) => body?.[k] === null || (isNumber(body?.[k]) && body[k] >= 0 && body[k] <= 100));
    const amountsOk = AMOUNT_SETTINGS.every((k) => isNumber(body?.[k]) && body[k] >= 0);
    if (!percentOk || !amountsOk) return error(422, "Configurações inválidas.", "invalid_settings");
    state.financialSettings[params.accountId] = Object.fromEntries([...PERCENT_SETTINGS, ...AMOUNT_SETTINGS].map((k) => [k, body[k]]));
    return json(200, { settings: state.financialSettings[params.accountId] });
  },
};
