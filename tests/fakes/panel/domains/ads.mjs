// Advertising: dashboard, campaigns, checklists, projections and recommendations. What a test
// may change is in the state (dashboards, campaign items and changes, today, coverage, temporal
// patterns and projections by account id; recommendations and checklists as lists); proposals
// sent are kept, one per idempotency key, as the panel dedupes them.
import { error, json } from "../common.mjs";

export const ROUTES = [
  ["adsDashboard", "GET", "/api/admin/accounts/:accountId/ads-dashboard"],
  ["adsCampaignItems", "GET", "/api/admin/accounts/:accountId/ads-campaigns/:campaignId/items"],
  ["adsCampaignChanges", "GET", "/api/admin/accounts/:accountId/ads-campaigns/:campaignId/changes"],
  ["createAdsProposal", "POST", "/api/admin/accounts/:accountId/ads-proposals"],
  ["adsCatalogCoverage", "GET", "/api/admin/accounts/:accountId/ads-catalog-coverage"],
  ["createAdsCampaignGroupChecklist", "POST", "/api/admin/accounts/:accountId/ads-campaign-group-checklists"],
  ["adsCampaignGroupChecklists", "GET", "/api/admin/accounts/:accountId/ads-campaign-group-checklists"],
  ["confirmAdsCampaignGroupChecklist", "POST", "/api/admin/ads-campaign-group-checklists/:checklistId/confirm"],
  ["adsTemporalPatterns", "GET", "/api/admin/accounts/:accountId/ads-temporal-patterns"],
  ["adsMonthProjection", "GET", "/api/admin/accounts/:accountId/ads-projection"],
  ["adsToday", "GET", "/api/admin/accounts/:accountId/ads-today"],
  ["adsRecommendations", "GET", "/api/admin/accounts/:accountId/ads-recommendations", "recommendations"],
  ["refreshAdsRecommendations", "POST", "/api/admin/accounts/:accountId/ads-recommendations/refresh"],
  ["acceptAdsRecommendation", "POST", "/api/admin/ads-recommendations/:recommendationId/accept"],
  ["discardAdsRecommendation", "POST", "/api/admin/ads-recommendations/:recommendationId/discard"],
];

// ---- Dashboard fixtures

// 14 days from 17 to 30 November 2026.
const DAYS = Array.from({ length: 14 }, (_, i) => `2026-11-${String(17 + i).padStart(2, "0")}`);

// A day with investment has its ROAS; one without has 0 spend and the server's ROAS of 0.
function dailyRow(date, investment, attributedRevenue, tacosPercent = null) {
  return { date, investment, attributedRevenue, roas: investment > 0 ? Math.round((attributedRevenue / investment) * 100) / 100 : 0, tacosPercent };
}

// Eight days without investment: the 1st, 3rd, 5th, 7th, 9th, 11th, 12th and 14th.
const IDLE_DAYS = new Set([0, 2, 4, 6, 8, 10, 11, 13]);
const spottyDaily = () => DAYS.map((date, i) => (IDLE_DAYS.has(i) ? dailyRow(date, 0, 0) : dailyRow(date, 80 + i, 400 + 10 * i)));
const steadyDaily = (base) => DAYS.map((date, i) => dailyRow(date, base + i, base * 4 + 5 * i));

function campaign(campaignId, name, status, { budget = 100, itemCount = 2, sample = [], totals = {}, direction = "up", deltaPercent = 5, daily = [] } = {}) {
  return {
    campaignId,
    name,
    status,
    budget,
    itemCount,
    sampleItems: sample.map((itemId) => ({ itemId, thumbnailUrl: null })),
    totals: { investment: 100, attributedRevenue: 500, impressions: 10000, roas: 5, acosPercent: 20, ctrPercent: 1, cpc: 0.5, ...totals },
    comparison: { roas: { direction, deltaPercent } },
    daily,
  };
}

function acc1Campaigns() {
  return [
    campaign("camp-1", "Linha Cadeiras", "active", {
      budget: 150,
      itemCount: 4,
      sample: ["MLB1001", "MLB1002", "MLB1003", "MLB1004"],
      totals: { investment: 1200.5, attributedRevenue: 7800, impressions: 154000, roas: 6.5, acosPercent: 15.4, ctrPercent: 1.25, cpc: 0.82 },
      direction: "up",
      deltaPercent: 12.34,
      daily: spottyDaily(),
    }),
    campaign("camp-2", "Teclados", "paused", { budget: 80, totals: { investment: 300, attributedRevenue: 900, roas: 3 }, direction: "down", deltaPercent: -8.5, daily: steadyDaily(20) }),
    campaign("camp-3", "Acessórios em revisão", "under_review", { budget: 60, itemCount: 0, totals: { investment: 0, attributedRevenue: 0, roas: null }, direction: "not_applicable", deltaPercent: null }),
    campaign("camp-4", null, null, { budget: 40, itemCount: 1, totals: { investment: 50, attributedRevenue: 120, roas: 2.4 }, direction: "new", deltaPercent: null }),
    campaign("camp-5", "Mouses", "active", { budget: 90, totals: { investment: 210, attributedRevenue: 1050, roas: 5 }, direction: "down", deltaPercent: null, daily: steadyDaily(15) }),
    campaign("camp-6", "Webcams", "active", { budget: 70, totals: { investment: 180, attributedRevenue: 720, roas: 4 }, direction: "flat", deltaPercent: 0 }),
    campaign("camp-7", "Headsets", "active", { budget: 65, totals: { investment: 160, attributedRevenue: 480, roas: 3 } }),
    campaign("camp#8", "Hubs USB-C", "active", { budget: 55, totals: { investment: 140, attributedRevenue: 980, roas: 7 }, daily: steadyDaily(10) }),
    campaign("camp-9", "Monitores", "paused", { budget: 200, totals: { investment: 600, attributedRevenue: 1800, roas: 3 } }),
    campaign("camp-10", "Cabos", "active", { budget: 30, totals: { investment: 45, attributedRevenue: 315, roas: 7 } }),
    campaign("camp-11", "Zebra Promo", "active", { budget: 25, totals: { investment: 20, attributedRevenue: 60, roas: 3 } }),
  ];
}

function consolidatedDaily() {
  // Two days without investment (the 20th and the 21st); the TACOS of the whole account.
  return DAYS.map((date, i) => (i === 3 || i === 4 ? dailyRow(date, 0, 0, null) : dailyRow(date, 200 + 10 * i, 1100 + 40 * i, 6 + (i % 3))));
}

function dashboard(campaigns, daily) {
  return {
    consolidated: {
      totals: { investment: 3105.5, attributedRevenue: 14225, roas: 4.58, acosPercent: 21.83, tacosPercent: 7.2 },
      daily,
    },
    campaigns,
    dataQuality: {
      lastSuccessAt: "2026-12-05T09:30:00Z",
      freshness: { asOf: "2026-12-05T11:00:00Z", source: "daily_sync" },
      coverageWarning: "O período pede 30 dias, mas a conta só tem 14 dias de Ads sincronizados.",
      gapWarning: "",
      midGapWarning: "Faltam os dias 20/11 e 21/11 no meio do período.",
    },
  };
}

function items(count) {
  return Array.from({ length: count }, (_, i) => ({
    itemId: `MLB${2000 + i}`,
    title: i === 16 ? null : `Cadeira modelo ${String.fromCharCode(65 + i)}`,
    sellerSku: i % 4 === 0 ? null : `CAD-${100 + i}`,
    thumbnailUrl: null,
    visits: 1000 - i * 37,
    investment: 40 + i * 3,
    attributedRevenue: 200 + i * 11,
    roas: Math.round(((200 + i * 11) / (40 + i * 3)) * 100) / 100,
  }));
}

// ---- Analyses fixtures

function todayWithCapture() {
  return {
    date: "2026-12-05",
    latest: { capturedAt: "2026-12-05T13:40:00Z", investment: 85.3, attributedRevenue: 410.2, roas: 4.81, acosPercent: 20.8 },
    captureCount: 9,
    campaigns: [
      { campaignId: "camp-2", name: "Teclados", investment: 12, roas: 3.1 },
      { campaignId: "camp-1", name: "Linha Cadeiras", investment: 30.5, roas: 5.2 },
      { campaignId: "camp-7", name: "Headsets", investment: 8, roas: null },
      { campaignId: "camp#8", name: "Hubs USB-C", investment: 12, roas: 6 },
      { campaignId: "camp-6", name: "Webcams", investment: 4, roas: 2 },
      { campaignId: "camp-10", name: "Cabos", investment: 2, roas: 9 },
    ],
    lastWindow: { from: "2026-12-05T12:25:00Z", to: "2026-12-05T13:41:00Z", minutes: 76, investment: 12.5, attributedRevenue: 60, clicks: 14, attributionRevised: true },
    dataQuality: { status: "ok", lastCaptureAgeMinutes: 125, note: "A captura intradiária roda a cada hora." },
  };
}

function todayWithoutCapture() {
  return {
    date: "2026-12-05",
    latest: null,
    captureCount: 0,
    campaigns: [],
    dataQuality: { status: "no_capture_today", lastCaptureAgeMinutes: null, note: "A primeira captura do dia ainda não rodou." },
  };
}

function recommendations() {
  return [
    {
      id: "rec-1",
      accountId: "acc-1",
      recommendationType: "pause_no_conversion",
      title: "Pausar Teclados: 120 cliques sem venda",
      campaignId: "camp-2",
      campaignName: "Teclados",
      evidence: { cliques: 120, vendas: 0 },
      caution: "A campanha voltou de pausa há 3 dias.",
      actionable: true,
    },
    {
      id: "rec-2",
      accountId: "acc-1",
      recommendationType: "raise_budget_capped",
      title: "Subir o orçamento de Acessórios em revisão",
      campaignId: "camp-3",
      campaignName: "Acessórios em revisão",
      evidence: {},
      caution: "  ",
      actionable: false,
      blockedReason: "A campanha está em revisão no Mercado Livre.",
    },
    {
      id: "rec-3",
      accountId: "acc-1",
      recommendationType: "custom_rule",
      title: "Revisar os termos de Hubs USB-C",
      campaignId: "camp#8",
      campaignName: "Hubs USB-C",
      evidence: { termos: "hub, usb" },
      actionable: true,
    },
  ];
}

// 45 listings without ads and 23 underperforming ones, in pages of the asked size.
const WITHOUT_ADS = Array.from({ length: 45 }, (_, i) => ({
  itemId: `MLB3${String(i).padStart(3, "0")}`,
  title: `Produto orgânico ${i + 1}`,
  sellerSku: i % 5 === 0 ? null : `ORG-${i + 1}`,
  thumbnailUrl: null,
  organicRevenue: 1000 - i * 10,
}));
const UNDERPERFORMING = Array.from({ length: 23 }, (_, i) => ({
  itemId: `MLB4${String(i).padStart(3, "0")}`,
  title: `Anúncio fraco ${i + 1}`,
  sellerSku: null,
  thumbnailUrl: null,
  campaignId: i === 2 ? null : "camp-1",
  campaignName: i === 2 ? null : "Linha Cadeiras",
  investment: 50 + i,
  roas: i === 0 ? 0.5 : 1.5,
  acosPercent: i === 0 ? 200 : 66.7,
  dragsDownCampaign: i === 1,
}));

function coverage() {
  return {
    summary: { activeListings: 240, withAds: 180, withoutAds: 45, underperforming: 23, draggingCampaign: 4 },
    withoutAds: WITHOUT_ADS,
    underperforming: UNDERPERFORMING,
    campaignGroupNote: "Agrupamos produtos da mesma categoria com venda orgânica e sem Ads.",
    campaignGroupSuggestions: [
      {
        categoryId: "MLB1",
        itemCount: 3,
        organicRevenue: 5400,
        organicUnits: 38,
        items: [
          { itemId: "MLB3001", title: "Produto orgânico 2" },
          { itemId: "MLB3002", title: null },
          { itemId: "MLB3003", title: "Produto orgânico 4" },
        ],
      },
      { categoryId: "MLB5672", itemCount: 2, organicRevenue: 1200, organicUnits: 9, items: [{ itemId: "MLB3010", title: "Produto orgânico 11" }, { itemId: "MLB3011", title: "Produto orgânico 12" }] },
    ],
  };
}

function checklists() {
  return [
    { id: "chk-1", accountId: "acc-1", categoryId: "MLB1051", itemIds: ["MLB5001", "MLB5002"], confirmedItemIds: [], status: "open", proposalStatus: "pending" },
    { id: "chk-2", accountId: "acc-1", categoryId: "MLB1276", itemIds: ["MLB5101", "MLB5102", "MLB5103"], confirmedItemIds: ["MLB5101"], campaignId: "camp-9", status: "open", proposalStatus: "executed" },
    { id: "chk-3", accountId: "acc-1", categoryId: "MLB1499", itemIds: ["MLB5201"], confirmedItemIds: ["MLB5201"], campaignId: "camp-7", status: "confirmed", proposalStatus: "executed" },
    { id: "chk-4", accountId: "acc-1", categoryId: "MLB1648", itemIds: ["MLB5301"], confirmedItemIds: [], status: "dismissed", proposalStatus: "rejected" },
  ];
}

const WEEKDAYS = ["Segunda-feira", "Terça-feira", "Quarta-feira", "Quinta-feira", "Sexta-feira", "Sábado", "Domingo"];

function temporal() {
  // Tuesday and Thursday tie on the highest average; Sunday was never observed.
  const revenue = [300, 450, 200, 450, 380, 120, 0];
  return {
    dataQuality: { note: "Só 14 dias no período: cada dia da semana tem no máximo 2 observações." },
    byWeekday: WEEKDAYS.map((weekdayLabel, i) => ({
      isoWeekday: i + 1,
      weekdayLabel,
      daysObserved: i === 6 ? 0 : 2,
      avgInvestment: i === 6 ? null : 90 + i * 5,
      avgAttributedRevenue: i === 6 ? null : revenue[i],
      avgRoas: i === 6 ? null : Math.round((revenue[i] / (90 + i * 5)) * 100) / 100,
    })).reverse(),
    bestDaysByRevenue: [
      { date: "2026-11-24", investment: 120, attributedRevenue: 980, roas: 8.17 },
      { date: "2026-11-19", investment: 110, attributedRevenue: 720, roas: 6.55 },
    ],
  };
}

function projection() {
  return {
    month: { reference: "2026-12", observedDays: 4, remainingDays: 27 },
    investment: { projectedMonthTotal: 7750, rangeLow: 6900, rangeHigh: 8600, observedTotal: 1000, projectedRemaining: 6750 },
    attributedRevenue: { projectedMonthTotal: 35650, rangeLow: 31000, rangeHigh: 40300, observedTotal: 4600, projectedRemaining: 31050 },
    insufficientData: null,
    assumptions: "Média dos dias observados, ajustada pelo dia da semana; a faixa cobre a variação diária observada.",
  };
}

function projectionWithoutData() {
  return {
    month: { reference: "2026-12", observedDays: 1, remainingDays: 30 },
    investment: null,
    attributedRevenue: null,
    insufficientData: "Menos de 3 dias com dado no mês: não há base para projetar.",
    assumptions: "A projeção precisa de ao menos 3 dias observados no mês.",
  };
}

export function initialState() {
  return {
    adsDashboards: {
      "acc-1": dashboard(acc1Campaigns(), consolidatedDaily()),
      "acc-2": dashboard(
        [
          campaign("jard-1", "Vasos", "active", { budget: 50, sample: ["MLB9001"], daily: steadyDaily(12) }),
          campaign("jard-2", "Mangueiras", "paused", { budget: 35, daily: steadyDaily(8) }),
        ],
        steadyDaily(20),
      ),
    },
    // By account, then campaign id.
    adsCampaignItems: { "acc-1": { "camp-1": items(17), "camp-2": items(2) }, "acc-2": { "jard-1": items(3) } },
    adsCampaignChanges: {
      "acc-1": {
        "camp-1": [
          { date: "2026-11-20", field: "budget", previousValue: 100, newValue: 150 },
          { date: "2026-11-25", field: "status", previousValue: "active", newValue: "paused" },
          { date: "2026-11-26", field: "status", previousValue: "paused", newValue: null },
        ],
      },
    },
    adsToday: { "acc-1": todayWithCapture(), "acc-2": todayWithoutCapture() },
    adsRecommendations: recommendations(),
    adsCoverage: { "acc-1": coverage() },
    adsChecklists: checklists(),
    adsTemporal: { "acc-1": temporal() },
    adsProjections: { "acc-1": projection(), "acc-2": projectionWithoutData() },
    // Every proposal created, one per idempotency key.
    adsProposals: [],
  };
}

// ---- Answers

const OPERATIONS = new Set(["ads.campaign.create", "ads.campaign.update", "ads.ad_group.status", "ads.ad_group.move", "ads.ad_group.remove"]);
const NEXT_STEP = "A proposta está na fila de Aprovações; depois de aprovada, execute-a em Execuções.";

const emptyDashboard = () => ({ consolidated: { totals: {}, daily: [] }, campaigns: [], dataQuality: {} });

function pageOf(list, query, name) {
  const limit = Math.max(1, Number(query.get(`${name}Limit`) ?? 20) || 20);
  const offset = Math.max(0, Number(query.get(`${name}Offset`) ?? 0) || 0);
  const next = offset + limit;
  return { rows: list.slice(offset, next), pagination: { total: list.length, limit, offset, nextOffset: next < list.length ? next : null } };
}

const checklistNotFound = () => error(404, "Checklist não encontrado.", "checklist_not_found");
const recommendationNotFound = () => error(404, "Recomendação não encontrada.", "recommendation_not_found");

export const HANDLERS = {
  adsDashboard: ({ state, params }) => json(200, state.adsDashboards[params.accountId] ?? emptyDashboard()),
  adsCampaignItems: ({ state, params }) => json(200, { items: state.adsCampaignItems[params.accountId]?.[params.campaignId] ?? [] }),
  adsCampaignChanges: ({ state, params }) => json(200, { changes: state.adsCampaignChanges[params.accountId]?.[params.campaignId] ?? [] }),

  createAdsProposal: ({ state, params, body, newId }) => {
    if (!OPERATIONS.has(body?.operationType)) return error(400, "Tipo de operação de Ads desconhecido.", "invalid_operation_type");
    if (typeof body.rationale !== "string" || body.rationale.trim().length < 10) return error(400, "Justifique a mudança com 10 a 1000 caracteres.", "invalid_rationale");
    if (typeof body.idempotencyKey !== "string" || body.idempotencyKey === "") return error(400, "Chave de idempotência ausente.", "idempotency_key_required");
    const known = state.adsProposals.find((p) => p.idempotencyKey === body.idempotencyKey);
    if (known) return json(200, { id: known.id, nextStep: NEXT_STEP });
    const proposal = { id: newId("prop-ads"), accountId: params.accountId, ...body };
    state.adsProposals.push(proposal);
    return json(201, { id: proposal.id, nextStep: NEXT_STEP });
  },

  adsToday: ({ state, params }) => json(200, state.adsToday[params.accountId] ?? todayWithoutCapture()),

  adsRecommendations: ({ state, params }) =>
    json(200, { recommendations: state.adsRecommendations.filter((r) => r.accountId === params.accountId && !r.handled) }),
  refreshAdsRecommendations: ({ state, params, newId }) => {
    const id = newId("rec");
    state.adsRecommendations.push({
      id,
      accountId: params.accountId,
      recommendationType: "budget_exhausting",
      title: "Linha Cadeiras esgota o orçamento antes das 18h",
      campaignId: "camp-1",
      campaignName: "Linha Cadeiras",
      evidence: { esgotaAs: "17:40" },
      actionable: true,
    });
    return json(200, { created: 1, total: 4 });
  },
  acceptAdsRecommendation: ({ state, params, newId }) => {
    const rec = state.adsRecommendations.find((r) => r.id === params.recommendationId && !r.handled);
    if (!rec) return recommendationNotFound();
    if (!rec.actionable) return error(409, rec.blockedReason ?? "Recomendação sem ação possível.", "recommendation_not_actionable");
    rec.handled = "accepted";
    return json(200, { proposalId: newId("prop-ads") });
  },
  discardAdsRecommendation: ({ state, params, body }) => {
    const rec = state.adsRecommendations.find((r) => r.id === params.recommendationId && !r.handled);
    if (!rec) return recommendationNotFound();
    const reason = typeof body?.reason === "string" ? body.reason.trim() : "";
    if (reason.length < 3 || reason.length > 500) return error(400, "Justifique o descarte com 3 a 500 caracteres.", "invalid_reason");
    rec.handled = "discarded";
    rec.discardReason = reason;
    return json(200, { ok: true });
  },

  adsCatalogCoverage: ({ state, params, query }) => {
    const found = state.adsCoverage[params.accountId];
    if (!found) {
      return json(200, {
        summary: { activeListings: 0, withAds: 0, withoutAds: 0, underperforming: 0, draggingCampaign: 0 },
        withoutAds: [],
        withoutAdsPagination: { total: 0, limit: 20, offset: 0, nextOffset: null },
        underperforming: [],
        underperformingPagination: { total: 0, limit: 20, offset: 0, nextOffset: null },
        campaignGroupNote: "",
        campaignGroupSuggestions: [],
      });
    }
    const without = pageOf(found.withoutAds, query, "withoutAds");
    const under = pageOf(found.underperforming, query, "underperforming");
    return json(200, {
      ...found,
      withoutAds: without.rows,
      withoutAdsPagination: without.pagination,
      underperforming: under.rows,
      underperformingPagination: under.pagination,
    });
  },

  adsCampaignGroupChecklists: ({ state, params }) => json(200, { checklists: state.adsChecklists.filter((c) => c.accountId === params.accountId) }),
  createAdsCampaignGroupChecklist: ({ state, params, body, newId }) => {
    if (typeof body?.proposalId !== "string" || typeof body?.categoryId !== "string" || !Array.isArray(body?.itemIds)) {
      return error(400, "Informe a proposta, a categoria e os itens.", "invalid_checklist");
    }
    const checklist = {
      id: newId("chk"),
      accountId: params.accountId,
      categoryId: body.categoryId,
      itemIds: body.itemIds,
      confirmedItemIds: [],
      proposalId: body.proposalId,
      status: "open",
      proposalStatus: "pending",
    };
    state.adsChecklists.push(checklist);
    return json(201, { checklist });
  },
  // The seller confirms; the panel finds the items it already sees in the campaign (all but the
  // last one of the list) and names the missing ones.
  confirmAdsCampaignGroupChecklist: ({ state, params }) => {
    const checklist = state.adsChecklists.find((c) => c.id === params.checklistId);
    if (!checklist) return checklistNotFound();
    if (checklist.proposalStatus !== "executed") return error(409, "A proposta ligada ainda não foi executada.", "checklist_not_ready");
    const missingItemIds = checklist.itemIds.slice(-1);
    checklist.confirmedItemIds = checklist.itemIds.filter((id) => !missingItemIds.includes(id));
    return json(200, { checklist, missingItemIds });
  },

  adsTemporalPatterns: ({ state, params }) =>
    json(200, state.adsTemporal[params.accountId] ?? { dataQuality: { note: "Sem dado de Ads no período." }, byWeekday: [], bestDaysByRevenue: [] }),
  adsMonthProjection: ({ state, params }) => json(200, state.adsProjections[params.accountId] ?? projectionWithoutData()),
};
