// Sales, their breakdowns, seasonality, forecasts and goals.
// The sales overview, its category breakdown and its products answer from the catalogue below
// (acc-1: 120 listings that sold, over three pages of 50; acc-2: a sync error and no products);
// the other routes answer an empty record or list until a screen needs more.
import { json } from "../common.mjs";

export const ROUTES = [
  ["salesOverview", "GET", "/api/admin/accounts/:accountId/sales"],
  ["salesProducts", "GET", "/api/admin/accounts/:accountId/sales/products"],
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
];

// A square picture as a data address, so no request leaves the machine.
export const thumbnail = (colour) =>
  `data:image/svg+xml,${encodeURIComponent(`<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"><rect width="8" height="8" fill="${colour}"/></svg>`)}`;

const COLOURS = ["#2f6fde", "#d9822b", "#3d9970", "#b10dc9"];
// Page 1 mixes statuses; page 2 is all active (a "closed" filter there hides every row); page 3
// is active and paused.
function statusOf(n) {
  if (n <= 50) return ["active", "paused", "closed"][n % 3];
  if (n <= 100) return "active";
  return n % 2 === 0 ? "paused" : "active";
}

const TITLES = { 1: "Capa & Película para celular", 2: "Fone de ouvido sem fio", 3: "Carregador turbo 30W" };

// The listings of acc-1 that sold, largest revenue first. finance.mjs and listings.mjs answer about
// the same ids.
export const SALES_CATALOGUE = Array.from({ length: 120 }, (_, i) => {
  const n = i + 1;
  const revenue = Math.round((5000 - n * 40) * 100) / 100;
  return {
    itemId: `MLB${1000000 + n}`,
    title: TITLES[n] ?? `Produto de teste ${n}`,
    sellerSku: n % 5 === 0 ? null : `SKU-${n}`,
    thumbnailUrl: thumbnail(COLOURS[n % COLOURS.length]),
    status: statusOf(n),
    units: 130 - n,
    availableQuantity: n % 7 === 0 ? null : n * 3,
    revenue,
    cancelledUnits: n % 4,
    cancelledRevenue: (n % 4) * 35.5,
    averageTicket: Math.round((revenue / (130 - n)) * 100) / 100,
    revenueSharePercent: n <= 3 ? 10.6 - n : null,
    trend: ["up", "down", "flat", "new", "unknown"][n % 5],
    previousUnits: n % 5 === 3 ? null : 120 - n,
    previousRevenue: n % 5 === 3 ? null : revenue * 0.9,
    changePercent: n % 5 === 4 ? null : 11.1,
    recentDaily: n === 2 ? [] : Array.from({ length: 14 }, (_, d) => ({ date: `2026-12-${String(d + 1).padStart(2, "0")}`, units: (n + d) % 6 })),
  };
});

const DAY_MS = 86_400_000;

function days(from, to) {
  const start = Date.parse(`${from}T00:00:00Z`);
  const end = Date.parse(`${to}T00:00:00Z`);
  if (Number.isNaN(start) || Number.isNaN(end) || end < start) return [];
  const list = [];
  for (let t = start; t <= end && list.length < 400; t += DAY_MS) list.push(new Date(t).toISOString().slice(0, 10));
  return list;
}

const dailyRows = (from, to, scale) =>
  days(from, to).map((date, i) => ({
    date,
    revenue: Math.round((1200 + ((i * 137) % 900)) * scale * 100) / 100,
    units: Math.round((9 + (i % 5)) * scale),
    orders: Math.round((8 + (i % 4)) * scale),
    conversionRate: i % 6 === 5 ? null : 2 + (i % 3) / 10,
  }));

const STALLED_ROWS = [
  {
    itemId: "MLB2000001",
    title: "Suporte articulado para monitor",
    sellerSku: "SUP-1",
    thumbnailUrl: thumbnail("#555555"),
    reason: "stopped_selling",
    availableQuantity: 14,
    previousUnits: 22,
    previousRevenue: 1980,
    previousCancelledUnits: 2,
    previousCancelledRevenue: 180,
    previousRefundedRevenue: 90,
    lastSaleDate: "2026-10-28",
  },
  {
    itemId: "MLB2000002",
    title: "Mouse pad gigante",
    sellerSku: null,
    thumbnailUrl: null,
    reason: "never_sold_with_stock",
    availableQuantity: 40,
    previousUnits: null,
    previousRevenue: null,
    previousCancelledUnits: 0,
    previousCancelledRevenue: 0,
    previousRefundedRevenue: 0,
    lastSaleDate: null,
  },
  {
    itemId: "MLB2000003",
    title: "Hub USB-C 7 em 1",
    sellerSku: "HUB-7",
    thumbnailUrl: thumbnail("#0074d9"),
    reason: "stopped_selling",
    availableQuantity: 0,
    previousUnits: 5,
    previousRevenue: 725,
    previousCancelledUnits: 0,
    previousCancelledRevenue: 0,
    previousRefundedRevenue: 0,
    lastSaleDate: "2026-09-02",
  },
];

const CONCENTRATION = {
  totalItems: 120,
  itemsForHalfRevenue: 12,
  curves: [
    { curve: "a", items: 24, revenueSharePercent: 80.2 },
    { curve: "b", items: 36, revenueSharePercent: 14.6 },
    { curve: "c", items: 60, revenueSharePercent: 5.2 },
  ],
  cumulative: Array.from({ length: 30 }, (_, i) => ({ position: i + 1, sharePercent: Math.min(100, Math.round(100 * (1 - Math.exp(-(i + 1) / 8)) * 10) / 10) })),
  topItemSharePercent: 9.6,
  truncated: false,
};

function periodOf(query) {
  const from = query.get("dateFrom") ?? "2026-11-06";
  const to = query.get("dateTo") ?? "2026-12-05";
  return { from, to, days: days(from, to).length };
}

function overviewOk(query) {
  const period = periodOf(query);
  const compareFrom = query.get("compareFrom");
  const compareTo = query.get("compareTo");
  const comparing = Boolean(compareFrom && compareTo);
  return {
    period: { ...period, previousExplicit: comparing },
    state: "ok",
    totals: {
      revenue: 45230.5,
      revenueChangePercent: 12.4,
      units: 320,
      unitsChangePercent: -3.25,
      orders: 290,
      ordersChangePercent: 0,
      averageTicket: 155.97,
      averageTicketChangePercent: null,
      itemsSold: 120,
      conversionRate: 2.35,
      previousConversionRate: 2.1,
      conversionRateChangePercent: 11.9,
    },
    coverage: {
      orders: { lastSuccessAt: "2026-12-05T10:00:00Z" },
      visits: { checkedListings: 118, note: "Pedidos do período ÷ visitas dos 118 anúncios com visitas lidas." },
    },
    daily: dailyRows(period.from, period.to, 1),
    dailyCompare: comparing ? dailyRows(compareFrom, compareTo, 0.8) : null,
    concentration: CONCENTRATION,
    stalled: { rows: STALLED_ROWS, total: 57 },
    limitations: ["Visitas de anúncios pausados não entram na conversão.", "Devoluções parciais aparecem só depois do repasse."],
  };
}

function overviewSyncError(query) {
  return {
    period: { ...periodOf(query), previousExplicit: false },
    state: "sync_error",
    stateNote: "A última sincronização de pedidos falhou; os números podem estar incompletos.",
    totals: { revenue: 0, revenueChangePercent: null, units: 0, unitsChangePercent: null, orders: 0, ordersChangePercent: null, averageTicket: null, itemsSold: 0, conversionRate: null, previousConversionRate: null },
    coverage: { orders: { lastSuccessAt: "2026-12-01T08:30:00Z" }, visits: { checkedListings: 0, note: null } },
    daily: [],
    dailyCompare: null,
    concentration: { ...CONCENTRATION, truncated: true, topItemSharePercent: null },
    stalled: { rows: [], total: 0 },
    limitations: [],
  };
}

const BREAKDOWN = {
  "acc-1": {
    rows: [
      { key: "MLB1055", label: "Acessórios para celular", revenue: 18000 },
      { key: "MLB1648", label: "Informática", revenue: 12000 },
      { key: null, label: null, revenue: 6000 },
      { key: "MLB1574", label: "", revenue: 4000 },
      { key: "MLB5726", label: "Eletrodomésticos", revenue: -150 },
    ],
    totals: { revenue: 45230.5 },
    coverage: { classifiedPercent: 88.4 },
  },
  // The categories add up to more than the total: no "Outros".
  "acc-2": {
    rows: [
      { key: "MLB1276", label: "Esportes", revenue: 700 },
      { key: "MLB1367", label: "Casa", revenue: 500 },
    ],
    totals: { revenue: 1000 },
    coverage: { classifiedPercent: 100 },
  },
};

const PRODUCTS_PAGE = 50;

export const HANDLERS = {
  salesOverview: ({ params, query }) => json(200, params.accountId === "acc-1" ? overviewOk(query) : overviewSyncError(query)),
  salesBreakdown: ({ params }) => {
    const answer = BREAKDOWN[params.accountId] ?? { rows: [], totals: { revenue: null }, coverage: { classifiedPercent: null } };
    return json(200, { ...answer, pagination: { limit: 6, matched: answer.rows.length, nextOffset: null, hasMore: false } });
  },
  // The search is looked for in the id, title and SKU, case ignored.
  salesProducts: ({ params, query }) => {
    const catalogue = params.accountId === "acc-1" ? SALES_CATALOGUE : [];
    const needle = (query.get("search") ?? "").trim().toLowerCase();
    const matched = catalogue.filter((p) => needle === "" || [p.itemId, p.title, p.sellerSku].some((v) => typeof v === "string" && v.toLowerCase().includes(needle)));
    const offset = Math.max(0, Number(query.get("offset") ?? 0) || 0);
    const limit = Math.max(1, Number(query.get("limit") ?? PRODUCTS_PAGE) || PRODUCTS_PAGE);
    const rows = matched.slice(offset, offset + limit);
    const nextOffset = offset + limit < matched.length ? offset + limit : null;
    return json(200, { rows, totals: { matched: matched.length }, pagination: { limit, offset, nextOffset } });
  },
};
