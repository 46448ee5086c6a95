// Sales, their breakdowns, seasonality, forecasts and goals.
// The sales overview, its category breakdown and its products answer from the catalogue below
// (acc-1: 120 listings that sold, over three pages of 50; acc-2: a sync error and no products);
// the breakdown by dimension (with paging), the top listings of a segment, seasonality, goals (kept
// in the state), their suggested levels and product plan, and the forecasts answer the analysis
// screens: acc-1 has data, acc-2 has no order coverage and no history.
import { error, json } from "../common.mjs";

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

// The categories screen pages the breakdown itself. acc-1's categories: 14 segments over two pages
// of 11 (a segment without key, one without a synchronised name, one whose key holds "&"), and on
// both pages more orders than the period's total (an order counts in each segment it touches).
const segment = (key, label, revenue, over = {}) => ({
  key,
  label,
  path: [],
  revenue,
  revenueSharePercent: Math.round((revenue / 45230.5) * 1000) / 10,
  units: Math.round(revenue / 90),
  items: Math.max(1, Math.round(revenue / 1500)),
  orders: Math.round(revenue / 100),
  margin: { contributionPercent: 18.5 },
  adSpend: { investment: Math.round(revenue * 0.05), tacosPercent: 5 },
  trend: "flat",
  revenueChangePercent: 0,
  ...over,
});

const CATEGORY_SEGMENTS = [
  segment("MLB1055", "Acessórios para celular", 18000, {
    path: [{ name: "Celulares e Telefones" }, { name: "Acessórios" }],
    margin: { contributionPercent: 22.5 },
    adSpend: { investment: 1500, tacosPercent: 8.3 },
    trend: "up",
    revenueChangePercent: 12.5,
  }),
  segment("MLB-A&B", "Cabos & Adaptadores", 9000, { path: [{ name: "Informática" }, { name: "Cabos" }], margin: null, adSpend: null, trend: "down", revenueChangePercent: -8.2 }),
  segment(null, null, 6000, { margin: { contributionPercent: null }, adSpend: { investment: 200, tacosPercent: null }, trend: "unknown", revenueChangePercent: null }),
  segment("MLB1574", "", 4000, { trend: "new", revenueChangePercent: null }),
  ...[2500, 2000, 1500, 1200, 900, 600, 300].map((revenue, i) => segment(`MLB20${i + 1}`, `Categoria ${i + 5}`, revenue, { trend: i % 2 ? "lost" : "flat" })),
  segment("MLB301", "Categoria 12", 250, { orders: 120 }),
  segment("MLB302", "Categoria 13", 200, { orders: 100 }),
  segment("MLB303", "Categoria 14", 150, { orders: 90 }),
];

const BREAKDOWNS = {
  category: {
    dimensionLabel: "Categoria",
    segments: CATEGORY_SEGMENTS,
    limit: 11,
    unclassified: { revenue: 1200, revenueSharePercent: 2.6, orders: 15 },
    totals: { revenue: 45230.5, units: 410, orders: 300, distinctKeys: 14 },
    classifiedPercent: 97.4,
    limitations: ["A categoria é a de hoje: um anúncio que mudou de categoria conta só na atual."],
  },
  // No limit in the answer: the screen pages by 30.
  domain: {
    dimensionLabel: "Ramo",
    segments: [segment("MLB-CELULARES", "Celulares", 27000, { orders: 180 }), segment("MLB-INFORMATICA", "Informática", 12000, { orders: 90 })],
    unclassified: null,
    totals: { revenue: 45230.5, units: 410, orders: 300, distinctKeys: 2 },
    classifiedPercent: 86.2,
    limitations: [],
  },
  listing_type: {
    dimensionLabel: "Tipo de anúncio",
    segments: [],
    unclassified: null,
    totals: { revenue: 45230.5, units: 410, orders: 300, distinctKeys: 0 },
    classifiedPercent: 0,
    limitations: [],
  },
  // Units and keys the server did not count.
  logistic_type: {
    dimensionLabel: "Logística",
    segments: [segment("fulfillment", "Full", 30000, { margin: null })],
    unclassified: null,
    totals: { revenue: 45230.5, units: null, orders: 300, distinctKeys: null },
    classifiedPercent: null,
    limitations: [],
  },
};

function breakdownPage({ params, query }) {
  const dimension = query.get("dimension") || "category";
  const source = BREAKDOWNS[dimension] ?? BREAKDOWNS.category;
  const base = { dimensionLabel: source.dimensionLabel, account: { name: params.accountId === "acc-1" ? "Loja Centro" : "Casa & Jardim" } };
  if (params.accountId !== "acc-1") {
    return json(200, {
      ...base,
      rows: [],
      unclassified: null,
      totals: { revenue: null, units: null, orders: null, distinctKeys: null },
      coverage: { classifiedPercent: null },
      pagination: { limit: 30, matched: 0, nextOffset: null, hasMore: false },
      limitations: [],
    });
  }
  const limit = source.limit ?? 30;
  const offset = Math.max(0, Number(query.get("offset") ?? 0) || 0);
  const rows = source.segments.slice(offset, offset + limit);
  const hasMore = offset + limit < source.segments.length;
  const pagination = { matched: source.segments.length, nextOffset: hasMore ? offset + limit : null, hasMore, ...(source.limit ? { limit } : {}) };
  return json(200, {
    ...base,
    rows,
    unclassified: source.unclassified,
    totals: source.totals,
    coverage: { classifiedPercent: source.classifiedPercent },
    pagination,
    limitations: source.limitations,
  });
}

const listingOf = (n, units, revenue) => {
  const p = SALES_CATALOGUE[n - 1];
  return { itemId: p.itemId, title: p.title, thumbnailUrl: p.thumbnailUrl, units, revenue };
};

const TOP_LISTINGS = {
  MLB1055: [listingOf(1, 40, 4200), listingOf(2, 31, 3100.5), listingOf(3, 12, 990)],
  "MLB-A&B": [listingOf(4, 20, 1800)],
};

// Nineteen months of acc-1, the last still running; some without Ads (no TACoS) or champion, and
// the year-over-year change only where the month a year before exists.
const MONTHS = Array.from({ length: 19 }, (_, i) => {
  const year = 2025 + Math.floor((i + 5) / 12);
  const month = ((i + 5) % 12) + 1;
  const key = `${year}-${String(month).padStart(2, "0")}`;
  const revenue = 30000 + ((i * 3700) % 16000);
  return {
    month: key,
    complete: i < 18,
    revenue,
    orders: Math.round(revenue / 150),
    units: Math.round(revenue / 110),
    tacosPercent: i % 5 === 2 ? null : 4 + (i % 4) * 0.75,
    champion: i % 4 === 3 ? null : { title: SALES_CATALOGUE[i % 3].title, curve: "A", modality: i % 2 ? "full" : "flex" },
    yearOverYearPercent: i >= 12 ? 5.5 * (i - 14) : null,
  };
});

const WEEKDAYS = ["segunda-feira", "terça-feira", "quarta-feira", "quinta-feira", "sexta-feira", "sábado", "domingo"].map((weekdayLabel, i) => ({
  isoWeekday: i + 1,
  weekdayLabel,
  avgRevenue: 1200 + i * 150,
  sharePercent: [13.1, 13.8, 14.5, 15.2, 16.0, 15.0, 12.4][i],
  daysObserved: i === 6 ? 9 : 80,
  reliable: i !== 6,
}));

const SEASONALITY_LIMITATIONS = ["Meses sem sincronização de Ads não têm TACoS.", "O mês corrente está incompleto e fica fora dos gráficos."];

function seasonality({ params }) {
  if (params.accountId !== "acc-1") {
    return json(200, { monthly: [], comparableMonths: [], history: { monthsObserved: 0, firstOrderDate: null }, weekday: [], limitations: [], account: { name: "Casa & Jardim" } });
  }
  return json(200, {
    monthly: MONTHS,
    comparableMonths: MONTHS.filter((m) => m.yearOverYearPercent !== null).map((m) => m.month),
    history: { monthsObserved: 19, firstOrderDate: "2025-06-03" },
    weekday: WEEKDAYS,
    limitations: SEASONALITY_LIMITATIONS,
    account: { name: "Loja Centro" },
  });
}

// 2026-11 had no Ads synchronisation and no synchronised day; the other months have one row a day.
function seasonalityMonth({ params }) {
  const month = params.month;
  const found = MONTHS.find((m) => m.month === month);
  const missing = month === "2026-11";
  const days = missing || !found ? [] : Array.from({ length: 28 }, (_, d) => ({ date: `${month}-${String(d + 1).padStart(2, "0")}`, units: 5 + (d % 4), orders: 4 + (d % 3), revenue: 900 + d * 25 }));
  return json(200, {
    month,
    summary: {
      units: found?.units ?? null,
      orders: found?.orders ?? null,
      revenue: found?.revenue ?? null,
      tacosPercent: missing ? null : (found?.tacosPercent ?? null),
      adsCoverage: missing ? "missing" : "ok",
    },
    daily: days,
    limitations: ["Devoluções do mês aparecem só depois do repasse."],
  });
}

// Sunday sold nothing in the listings' history.
function seasonalityWeekday({ params }) {
  const weekday = Number(params.weekday);
  const day = WEEKDAYS.find((w) => w.isoWeekday === weekday);
  const listings = weekday === 7 ? [] : Array.from({ length: 10 }, (_, i) => listingOf(i + weekday, 60 - i * 4, 5200 - i * 380));
  return json(200, { isoWeekday: weekday, weekdayLabel: day?.weekdayLabel ?? null, listings, limitations: ["Conta só pedidos pagos ou cancelados."] });
}

// What each period of acc-1 has sold so far (the clock of the tests is early December 2026).
const GOAL_PERIODS = {
  semana: { periodStart: "2026-11-30", periodEnd: "2026-12-06", revenueToDate: 8200 },
  mes: { periodStart: "2026-12-01", periodEnd: "2026-12-31", revenueToDate: 9800 },
  ano: { periodStart: "2026-01-01", periodEnd: "2026-12-31", revenueToDate: 512300.25 },
};

function newGoal(id, period, targetAmount, level) {
  const known = GOAL_PERIODS[period];
  const percentComplete = Math.round((known.revenueToDate / targetAmount) * 1000) / 10;
  return {
    id,
    period,
    targetAmount,
    level,
    ...known,
    progress: { percentComplete, paceStatus: "sem_dado", projectedClose: null, projectedGap: null },
  };
}

export function initialState() {
  return {
    salesGoalSeq: 2,
    salesGoals: {
      "acc-1": [
        {
          ...newGoal("goal-1", "mes", 60000, "medio"),
          progress: { percentComplete: 16.3, paceStatus: "abaixo", projectedClose: 52000, projectedGap: 8000 },
        },
      ],
    },
  };
}

const goalsOf = (state, accountId) => (state.salesGoals[accountId] ??= []);

const PLAN_LIMITATIONS = ["Estoque lido do vínculo de estoque mestre; anúncios sem vínculo não têm teto.", "Curva C entra só depois de A e B."];

// 23 allocations (the hand-over cites 20), some needing a purchase or held by the stock; two left out.
function productPlan(goal) {
  if (goal.id !== "goal-1") {
    return { goal, plan: { gap: 0, unallocatedGap: 0, allocations: [], excluded: [], limitations: ["Sem gap projetado para distribuir."], method: "Curva A primeiro." } };
  }
  const allocations = Array.from({ length: 23 }, (_, i) => {
    const p = SALES_CATALOGUE[i];
    const needsPurchase = i % 6 === 1;
    return {
      itemId: p.itemId,
      title: p.title,
      thumbnailUrl: p.thumbnailUrl,
      curve: ["A", "B", "C", "E"][Math.min(3, Math.floor(i / 7))],
      allocatedRevenue: 600 - i * 20,
      allocatedUnits: 8 - (i % 5),
      availableStock: i % 5 === 4 ? null : 10 + i,
      needsPurchase,
      purchaseQuantitySuggested: needsPurchase ? (i === 7 ? null : 5) : null,
      stockConstraint: { limited: i === 2, note: i === 2 ? "Estoque cobre só 3 dias de venda." : null },
    };
  });
  return {
    goal,
    plan: {
      gap: 8000,
      unallocatedGap: 150,
      allocations,
      excluded: [
        { itemId: "MLB2000001", reason: "anúncio pausado" },
        { itemId: "MLB2000002", reason: "sem venda nas últimas 8 semanas" },
      ],
      limitations: PLAN_LIMITATIONS,
      method: "Distribui o gap pela participação de cada anúncio nas últimas 8 semanas, curva A primeiro.",
    },
  };
}

const SUGGESTIONS = {
  semana: { conservador: 9000, medio: 9900, agressivo: 10800 },
  mes: { conservador: 40000, medio: 44000, agressivo: 48000 },
};

const HORIZON = {
  week: { revenueToDate: 8200, projectedClose: null },
  month: { revenueToDate: 9800, projectedClose: 52000 },
  year: {
    revenueToDate: 512300.25,
    projectedClose: 560000,
    monthlyBreakdown: [{ month: "2026-12", revenueToDate: 9800, projectedRemaining: 38000, projectedTotal: 47800 }],
    reconciliationGap: 502500.25,
  },
  confidence: "low",
  limitations: ["Projeção por média de cada dia da semana das últimas 8 semanas."],
};

const FORECAST_METHOD = "Média por dia da semana das últimas 8 semanas, somada até o horizonte.";

// 14 days: the average per day was not measured.
function forecast({ params, query }) {
  const horizonDays = Number(query.get("horizonDays")) || 30;
  if (params.accountId !== "acc-1") {
    return json(200, { horizonDays, baseDays: 56, daysObserved: 0, projectedRevenue: null, dailyAverage: null, confidence: "low", limitations: [], method: FORECAST_METHOD });
  }
  return json(200, {
    horizonDays,
    baseDays: 56,
    daysObserved: 48,
    projectedRevenue: 1500 * horizonDays,
    dailyAverage: horizonDays === 14 ? null : 1500,
    confidence: horizonDays === 7 ? "low" : "ok",
    limitations: ["Feriados não entram na projeção."],
    method: FORECAST_METHOD,
  });
}

const ANALYSIS_HANDLERS = {
  salesBreakdownTopListings: ({ query }) => json(200, { listings: TOP_LISTINGS[query.get("key") ?? ""] ?? [] }),
  salesSeasonality: seasonality,
  salesSeasonalityMonth: seasonalityMonth,
  salesSeasonalityWeekday: seasonalityWeekday,
  salesGoals: ({ state, params }) => json(200, { goals: goalsOf(state, params.accountId) }),
  // One active goal a period: a second is refused.
  createSalesGoal: ({ state, params, body }) => {
    const goals = goalsOf(state, params.accountId);
    const period = body?.period;
    const targetAmount = body?.targetAmount;
    if (!Object.hasOwn(GOAL_PERIODS, period) || typeof targetAmount !== "number" || !(targetAmount > 0)) {
      return error(400, "Meta inválida.", "invalid_goal");
    }
    if (goals.some((g) => g.period === period)) return error(409, "Já existe uma meta ativa neste horizonte.", "goal_exists");
    const goal = newGoal(`goal-${state.salesGoalSeq++}`, period, targetAmount, typeof body.level === "string" ? body.level : "personalizado");
    goals.push(goal);
    return json(201, goal);
  },
  deleteSalesGoal: ({ state, params }) => {
    const goals = goalsOf(state, params.accountId);
    const at = goals.findIndex((g) => g.id === params.goalId);
    if (at < 0) return error(404, "Meta não encontrada.", "goal_not_found");
    goals.splice(at, 1);
    return json(200, { deleted: true });
  },
  // A year needs twelve months of history: none of the three levels.
  salesGoalSuggestedLevels: ({ query }) => {
    const period = query.get("period") ?? "";
    const levels = SUGGESTIONS[period];
    const method = "Ritmo das últimas 8 semanas; médio e agressivo somam um crescimento sobre ele.";
    if (!levels) {
      return json(200, {
        conservador: null,
        medio: null,
        agressivo: null,
        mediumGrowthPercent: 10,
        aggressiveGrowthPercent: 20,
        limitations: ["Menos de 12 meses de histórico: não há base para sugerir uma meta anual."],
        method,
      });
    }
    return json(200, { ...levels, mediumGrowthPercent: 10, aggressiveGrowthPercent: 20, limitations: ["Sazonalidade de dezembro não entra no cálculo."], method });
  },
  salesGoalProductPlan: ({ state, params }) => {
    const goal = goalsOf(state, params.accountId).find((g) => g.id === params.goalId);
    return goal ? json(200, productPlan(goal)) : error(404, "Meta não encontrada.", "goal_not_found");
  },
  salesHorizonForecast: ({ params }) =>
    json(200, params.accountId === "acc-1" ? HORIZON : { ...HORIZON, confidence: "ok", year: { ...HORIZON.year, monthlyBreakdown: [], reconciliationGap: 0 } }),
  salesForecast: forecast,
};

const PRODUCTS_PAGE = 50;

export const HANDLERS = {
  ...ANALYSIS_HANDLERS,
  salesOverview: ({ params, query }) => json(200, params.accountId === "acc-1" ? overviewOk(query) : overviewSyncError(query)),
  salesBreakdown: (context) => {
    const { params, query } = context;
    // The overview's category card asks for a few with a limit; the categories screen pages.
    if (!query.has("limit")) return breakdownPage(context);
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
