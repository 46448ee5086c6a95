// Client reports: performance and products of the period, their Base64 XLSX exports, and
// generated account reports. acc-1 has sales; other accounts answer as not synchronised. Reports
// are generated into the state; one stored report has an empty body, as old versions left them.
import { error, json } from "../common.mjs";
import { XLSX_BASE64 } from "./finance.mjs";
import { SALES_CATALOGUE } from "./sales.mjs";

export const ROUTES = [
  ["reportPerformance", "GET", "/api/admin/accounts/:accountId/reports/performance"],
  ["reportPerformanceExport", "GET", "/api/admin/accounts/:accountId/reports/performance/export"],
  ["reportProducts", "GET", "/api/admin/accounts/:accountId/reports/products"],
  ["reportProductsExport", "GET", "/api/admin/accounts/:accountId/reports/products/export"],
  ["generateAccountReport", "POST", "/api/admin/accounts/:accountId/reports/generate"],
  ["accountReport", "GET", "/api/admin/account-reports/:reportId"],
];

const REPORT_TYPES = ["account_xray", "sales_analysis", "roas_analysis", "marketplace_health"];

// The stored reports as the management answer lists them, newest first, with their bodies.
export const STORED_REPORTS = [
  { id: "rep-3", title: "Raio X de dezembro", report_type: "account_xray", created_at: "2026-12-05T13:00:00Z", period_from: "2026-11-01", period_to: "2026-11-30", generated_by: "chat:thread-9", markdown: "# Raio X\n\nA conta **cresceu** 12% no período." },
  { id: "rep-2", title: "Vendas de novembro", report_type: "sales_analysis", created_at: "2026-11-20T09:30:00Z", period_from: "2026-11-01T00:00:00-03:00", period_to: null, generated_by: "ana", markdown: "" },
  { id: "rep-1", title: "Relatório antigo", report_type: "legacy_summary", created_at: "ontem", period_from: null, period_to: null, generated_by: "sistema", markdown: "Resumo." },
];

export function initialState() {
  return { accountReports: { "acc-1": STORED_REPORTS.map((r) => ({ ...r })) }, accountReportSeq: 3 };
}

const period = (query) => ({ from: query.get("dateFrom"), to: query.get("dateTo") });

function performance(accountId, query) {
  const { from, to } = period(query);
  const base = { period: { from, to, previousFrom: "2026-10-07", previousTo: "2026-11-05" }, limitations: [] };
  if (accountId !== "acc-1") {
    return { ...base, state: "not_synced", stateNote: "Pedidos ainda não sincronizados.", totals: { revenue: 10, revenueChangePercent: 1, orders: 1, units: 1, averageTicket: 10 }, daily: [], concentration: null, dre: null };
  }
  return {
    ...base,
    state: "ok",
    stateNote: null,
    totals: { revenue: 45230.5, revenueChangePercent: 12.4, orders: 410, ordersChangePercent: -3.25, units: 520, unitsChangePercent: 0, averageTicket: 110.32, averageTicketChangePercent: null },
    daily: [
      { date: "2026-12-04", revenue: 1200, units: 12, orders: 10, conversionRate: 2.1 },
      { date: "2026-12-05", revenue: 1500, units: 15, orders: 13, conversionRate: 2.4 },
    ],
    concentration: { totalItems: 120, itemsForHalfRevenue: 18, curves: [{ curve: "a", items: 18, revenueSharePercent: 50.2 }], cumulative: [{ position: 1, sharePercent: 10 }, { position: 18, sharePercent: 50.2 }], topItemSharePercent: 10, truncated: false },
    dre: {
      complete: false,
      lines: [
        { key: "recognizedRevenue", label: "Receita reconhecida", value: 41000, coverage: "complete", note: null },
        { key: "productCost", label: "Custo dos produtos", value: -15000, coverage: "partial", note: "Parte das unidades sem custo." },
      ],
    },
    limitations: ["Devoluções parciais entram pela data do pedido."],
  };
}

function products(accountId) {
  if (accountId !== "acc-1") {
    return { costCoverage: { costCoveragePercent: 0, units: 0, unitsWithCost: 0, complete: false }, coverage: { orders: { covered: false } }, products: [], stalled: { rows: [], total: 0 }, limitations: [] };
  }
  const rows = SALES_CATALOGUE.slice(0, 3).map((p, i) => ({
    itemId: p.itemId,
    title: i === 2 ? null : p.title,
    sellerSku: p.sellerSku,
    units: p.units,
    recognizedRevenue: Math.round(p.revenue * 95) / 100,
    costKnown: i === 0,
    productCost: i === 0 ? 1290 : null,
    contributionBeforeAds: i === 0 ? 2900.5 : null,
  }));
  return {
    costCoverage: { costCoveragePercent: 26.4, units: 8340, unitsWithCost: 2169, complete: false },
    coverage: { orders: { covered: true } },
    products: rows,
    stalled: {
      rows: [{ itemId: "MLB2000002", title: "Mouse pad gigante", sellerSku: null, thumbnailUrl: null, reason: "never_sold_with_stock", availableQuantity: 8, previousUnits: null, previousRevenue: null, lastSaleDate: null }],
      total: 1,
    },
    limitations: [],
  };
}

const exportOf = (name) => ({ query }) => json(200, { filename: `${name}-${query.get("dateFrom")}-a-${query.get("dateTo")}.xlsx`, contentBase64: XLSX_BASE64 });

export const HANDLERS = {
  reportPerformance: ({ params, query }) => json(200, performance(params.accountId, query)),
  reportProducts: ({ params }) => json(200, products(params.accountId)),
  reportPerformanceExport: exportOf("relatorio-desempenho"),
  reportProductsExport: exportOf("relatorio-produtos"),
  accountReport: ({ state, params }) => {
    const report = Object.values(state.accountReports).flat().find((r) => r.id === params.reportId);
    return report ? json(200, { title: report.title, markdown: report.markdown }) : error(404, "Relatório não encontrado.", "not_found");
  },
  generateAccountReport: ({ state, params, body }) => {
    if (!REPORT_TYPES.includes(body?.reportType)) return error(422, "Tipo de relatório inválido.", "invalid_report_type");
    state.accountReportSeq += 1;
    const report = {
      id: `rep-${state.accountReportSeq}`,
      title: `Relatório ${state.accountReportSeq}`,
      report_type: body.reportType,
      created_at: "2026-12-06T01:00:00Z",
      period_from: body.dateFrom ?? null,
      period_to: body.dateTo ?? null,
      generated_by: "ana",
      markdown: `## Relatório gerado\n\nTipo ${body.reportType}.`,
    };
    (state.accountReports[params.accountId] ??= []).unshift(report);
    return json(201, { title: report.title, markdown: report.markdown });
  },
};

