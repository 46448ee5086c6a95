// One client account seen whole: its management dashboard, event history and API consumption.
// Loja Centro (acc-1, MELI 123456789) has a full dashboard, a day of API use and twenty events;
// every other known account answers an empty dashboard, no API use and no events.
import { error, json } from "../common.mjs";

export const ROUTES = [
  ["accountTimeline", "GET", "/api/admin/accounts/:accountId/timeline"],
  ["accountApiUsage", "GET", "/api/admin/accounts/:accountId/api-usage", "points"],
  ["management", "GET", "/api/admin/accounts/:accountId/management"],
];

const FULL_ACCOUNT = "acc-1";
const FULL_MELI_ID = "123456789";

const accountOf = (state, accountId) => state.accounts.find((a) => a.id === accountId);
const accountNotFound = () => error(404, "Cliente não encontrado.", "account_not_found");

const DAY_MS = 86_400_000;
const isoDay = (ms) => new Date(ms).toISOString().slice(0, 10);

// The period asked for, else the 30 days up to the stand-in's fixed day; the previous period is
// the same number of days just before it.
function periods(query) {
  const to = query.get("dateTo") || "2026-12-05";
  const from = query.get("dateFrom") || isoDay(Date.parse(to) - 29 * DAY_MS);
  const days = Math.round((Date.parse(to) - Date.parse(from)) / DAY_MS) + 1;
  return {
    period: { from, to },
    previousPeriod: { from: isoDay(Date.parse(from) - days * DAY_MS), to: isoDay(Date.parse(from) - DAY_MS) },
  };
}

const metric = (current, previous, deltaPercent, direction) => ({ current, previous, deltaPercent, direction });

// Unreliable data, a manual score, health with a note and no signals, coverage gaps, a manual
// bottleneck, metrics up, down, flat and without base, goals past their range or with the target
// at the baseline, and waves.
function fullDashboard(account, query) {
  const { period, previousPeriod } = periods(query);
  return {
    account: { id: account.id, name: account.label ?? account.name ?? account.id },
    period,
    dataFreshness: { updatedAt: "2026-12-05T13:10:00Z", reliable: false, warning: null },
    success: {
      score: 74.6,
      manualScore: 80,
      notes: "Conta em recuperação depois da troca de transportadora",
      components: { dataFreshness: 9.5, revenueTrend: 21.25, productAdsRoas: 18, estimatedConversion: 14.85, stockAvailability: 11 },
    },
    health: {
      status: "attention",
      signals: [],
      note: "Nenhuma restrição ativa; a reputação segue verde nos últimos 60 dias.",
      coverage: [
        { domain: "account_and_reputation", state: "available" },
        { domain: "listing_status_and_substatus", state: "not_synced" },
        { domain: "brand_protection_reports", state: "not_authorized" },
        { domain: "catalog_quality_scores", state: "pending_review" },
      ],
    },
    bottleneck: {
      source: "manual",
      title: "Ruptura nos três anúncios que mais vendem",
      evidence: "Os três líderes ficaram 9 dias sem estoque no Full no período.",
      recommendedNextStep: "Planejar a reposição do Full antes de aumentar o investimento em Ads.",
    },
    growth: {
      previousPeriod,
      metrics: {
        revenue: metric(48210.5, 42920, 12.33, "up"),
        orders: metric(310, 328, -5.49, "down"),
        units: metric(402, 402, 0.04, "flat"),
        averageTicket: metric(155.52, null, null, "flat"),
        visits: metric(18400, 15100, 21.85, "up"),
        conversion: metric(1.68, 2.17, -0.3, "flat"),
      },
      summary: { title: "Receita subiu com menos pedidos", recommendation: "O ticket médio sustentou a alta; vale revisar o frete dos pedidos pequenos." },
    },
    charts: {
      salesDaily: [
        { date: "2026-12-01", revenue: 1520.4, movingAverageRevenue: 1490 },
        { date: "2026-12-02", revenue: 1710, movingAverageRevenue: 1530.2 },
        { date: "2026-12-03", revenue: null, movingAverageRevenue: 1530.2 },
        { date: "2026-12-04", revenue: 1655.9, movingAverageRevenue: 1561.1 },
        { date: "2026-12-05", revenue: 1802.3, movingAverageRevenue: 1604.7 },
      ],
    },
    topProducts: [
      { itemId: "MLB3001", title: "Cafeteira elétrica 30 xícaras", thumbnailUrl: null, units: 120, revenue: 21480, orders: 112, estimatedConversionPercent: 3.456 },
      { itemId: "MLB3002", title: "Jogo de panelas antiaderente 5 peças", thumbnailUrl: null, units: 64, revenue: 15360, orders: 60, estimatedConversionPercent: 2.1 },
      { itemId: "MLB3003", title: "Chaleira inox 2 litros", thumbnailUrl: null, units: 88, revenue: 7040, orders: 85, estimatedConversionPercent: null },
    ],
    goals: [
      { id: "goal-range", title: "Recuperar o faturamento mensal", status: "active", baselineValue: 100, currentValue: 80, targetValue: 200, metricKey: "revenue_month", dueDate: "2026-12-31T00:00:00Z", priority: "alta" },
      { id: "goal-flat", title: "Manter a reputação verde", status: "achieved", baselineValue: 50, currentValue: 60, targetValue: 50, metricKey: "reputation_level", dueDate: "fim do trimestre", priority: 2 },
      { id: "goal-half", title: "Conversão acima de 2%", status: "paused", baselineValue: null, currentValue: 1.25, targetValue: 2.5, metricKey: "conversion", dueDate: null, priority: null },
      { id: "goal-open", title: "Cadastrar custos de todo o catálogo", status: "blocked_by_client", baselineValue: null, currentValue: null, targetValue: null, metricKey: "cost_coverage", dueDate: "2027-01-15", priority: "média" },
    ],
    waves: [
      { id: "wave-1", waveNumber: 1, title: "Estoque do Full", status: "done", description: "Repor os líderes e travar a ruptura.", successMetric: "Zero dias de ruptura nos líderes", dueDate: "2026-11-20", completedAt: "2026-11-18T15:00:00Z" },
      { id: "wave-2", waveNumber: 2, title: "Ads nos líderes", status: "in_progress", description: "Reativar as campanhas dos três líderes.", successMetric: "ROAS acima de 6", dueDate: "2026-12-20", completedAt: null },
      { id: "wave-3", waveNumber: 3, title: "Catálogo de inverno", status: "planned", description: "Publicar a linha de inverno.", successMetric: null, dueDate: null, completedAt: null },
    ],
    adsCoverage: { warning: null, maxExactRangeDays: 90 },
  };
}

// Nothing measured yet: no signals nor note, nothing in any list, a bottleneck the server found.
function emptyDashboard(account, query) {
  const { period, previousPeriod } = periods(query);
  const none = metric(null, null, null, "flat");
  return {
    account: { id: account.id, name: account.label ?? account.clientName ?? account.id },
    period,
    dataFreshness: { updatedAt: null, reliable: true, warning: null },
    success: { score: 12, manualScore: null, notes: null, components: { dataFreshness: 0, revenueTrend: 0, productAdsRoas: 0, estimatedConversion: 0, stockAvailability: 12 } },
    health: { status: "observed", signals: [{ type: "claims", severity: "critical", message: "Taxa de reclamações acima do limite do Mercado Livre." }], note: null, coverage: [] },
    bottleneck: { source: "engine", title: "Sem vendas no período", evidence: "Nenhum pedido registrado.", recommendedNextStep: "Sincronizar a conta." },
    growth: {
      previousPeriod,
      metrics: { revenue: none, orders: none, units: none, averageTicket: none, visits: none, conversion: none },
      summary: { title: "Sem base de comparação", recommendation: "Espere a primeira sincronização completa." },
    },
    charts: { salesDaily: [] },
    topProducts: [],
    goals: [],
    waves: [],
    adsCoverage: { warning: "Esta conta não tem Product Ads ativo.", maxExactRangeDays: 90 },
  };
}

// Three hours of Brasília's morning: two tie at 50 requests (the earlier is the peak), one family
// is refused five times.
const USAGE_POINTS = [
  { family: "listings", hourBucket: "2026-12-05T10:00:00Z", requestCount: 40, rateLimitedCount: 0 },
  { family: "orders", hourBucket: "2026-12-05T10:00:00Z", requestCount: 10, rateLimitedCount: 0 },
  { family: "listings", hourBucket: "2026-12-05T11:00:00Z", requestCount: 30, rateLimitedCount: 5 },
  { family: "ads", hourBucket: "2026-12-05T11:00:00Z", requestCount: 20, rateLimitedCount: 0 },
  { family: "orders", hourBucket: "2026-12-05T12:00:00Z", requestCount: 12, rateLimitedCount: 0 },
];

const SOURCES = ["operation", "signal", "case", "connection", "sync", "analysis"];

// Twenty events, newest first, every source, some pointing at a case or a proposal, one with a date
// the server could not read.
function timelineEvents() {
  const events = [];
  for (let i = 0; i < 20; i++) {
    const source = SOURCES[i % SOURCES.length];
    const refs = source === "case" ? { caseId: `case-${i}` } : source === "operation" ? { proposalId: `prop-${i}` } : {};
    events.push({
      id: `evt-${i + 1}`,
      source,
      type: `${source}.event_${i + 1}`,
      occurredAt: i === 5 ? "ontem à tarde" : new Date(Date.parse("2026-12-05T12:00:00Z") - i * 5 * 3600_000).toISOString(),
      actor: i % 4 === 0 ? "ana" : "sistema",
      summary: `Evento ${i + 1} da conta`,
      refs,
    });
  }
  return events;
}

const EVENTS = timelineEvents();

export const HANDLERS = {
  management: ({ state, params, query }) => {
    const account = accountOf(state, params.accountId);
    if (!account) return accountNotFound();
    return json(200, account.id === FULL_ACCOUNT ? fullDashboard(account, query) : emptyDashboard(account, query));
  },
  accountApiUsage: ({ state, params }) => {
    if (!accountOf(state, params.accountId)) return accountNotFound();
    return json(200, { points: params.accountId === FULL_ACCOUNT ? USAGE_POINTS : [] });
  },
  // Asked by MELI id. The cursor is the position of the next event.
  accountTimeline: ({ params, query }) => {
    const all = params.accountId === FULL_MELI_ID ? EVENTS : [];
    const sources = query.get("sources")?.split(",").filter(Boolean);
    const events = sources && sources.length > 0 ? all.filter((e) => sources.includes(e.source)) : all;
    const start = Number(query.get("cursor") ?? 0) || 0;
    const limit = Number(query.get("limit")) > 0 ? Number(query.get("limit")) : 50;
    const page = events.slice(start, start + limit);
    const next = start + limit < events.length ? String(start + limit) : null;
    return json(200, { events: page, nextCursor: next });
  },
};
