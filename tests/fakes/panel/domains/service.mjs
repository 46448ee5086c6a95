// Customer service, dispatch and reputation. In the state, by account id: `serviceCases` (the
// case list, filtered by workflow status and priority; triage changes them), `dispatchQueues`
// ({summary, shipments}: filtered by state and invoice state, cut at the limit asked for),
// `reputationOverviews` and `recoveryPlans` (a new plan joins the list). Deadlines and reading
// times are fixed instants, so tests pin the clock. A test may replace any of them per account.
import { error, json } from "../common.mjs";

export const ROUTES = [
  ["serviceCenterCases", "GET", "/api/admin/accounts/:accountId/service-center"],
  ["dispatchQueue", "GET", "/api/admin/accounts/:accountId/dispatch-queue"],
  ["syncServiceCenter", "POST", "/api/admin/accounts/:accountId/service-center/sync"],
  ["updateServiceCase", "PATCH", "/api/admin/service-center/:caseId"],
  ["reputationRecoveryPlans", "GET", "/api/admin/accounts/:accountId/reputation-recovery-plans", "plans"],
  ["createReputationRecoveryPlan", "POST", "/api/admin/accounts/:accountId/reputation-recovery-plans"],
  ["reputationOverview", "GET", "/api/admin/accounts/:accountId/service-center/reputation-overview"],
];

export const TRIAGE_POLICY = "Triagem interna registrada — nada foi enviado ao comprador nem ao Mercado Livre.";

const serviceCase = (fields) => ({
  externalId: null,
  reason: null,
  responseGuidance: null,
  priority: "medium",
  workflowStatus: "open",
  affectsReputation: false,
  deadlineAt: null,
  assignedTo: null,
  status: "opened",
  decisionCaseId: null,
  evidence: {},
  ...fields,
});

// Deadlines around 2026-12-05T13:00:00Z, the moment the tests run at.
function centreCases() {
  return [
    serviceCase({
      id: "case-claim",
      caseType: "claim",
      externalId: "5012345678",
      reason: "Produto chegou com defeito na tampa.",
      responseGuidance: "Pedir foto do defeito e oferecer troca.",
      priority: "critical",
      affectsReputation: true,
      deadlineAt: "2026-12-05T12:30:00Z",
      assignedTo: "user-carla",
      status: "opened",
      decisionCaseId: "dc/7 a",
      evidence: { orderId: "2000000002", amount: 189.9, note: " ", blank: {}, nothing: null, buyer: { nickname: "COMPRADOR1" } },
    }),
    serviceCase({
      id: "case-return",
      caseType: "return",
      externalId: "7001",
      responseGuidance: "Conferir o item devolvido antes de reembolsar.",
      priority: "high",
      workflowStatus: "triage",
      deadlineAt: "2026-12-05T18:00:00Z",
      status: "return_in_transit",
    }),
    serviceCase({ id: "case-cancellation", caseType: "cancellation", externalId: "7002", reason: "Comprador desistiu.", workflowStatus: "waiting_client", deadlineAt: "2026-12-06T19:00:00Z" }),
    serviceCase({ id: "case-question", caseType: "question", externalId: "7003", priority: "low", workflowStatus: "waiting_marketplace" }),
    serviceCase({ id: "case-message", caseType: "message", externalId: "7004", reason: "Comprador pergunta pelo rastreio.", workflowStatus: "action_required", deadlineAt: "2026-12-05T10:00:00Z" }),
    serviceCase({ id: "case-moderation", caseType: "moderation", externalId: "7005", reason: "Foto fora da política.", workflowStatus: "resolved", deadlineAt: "2026-12-03T11:00:00Z" }),
    serviceCase({
      id: "case-restriction",
      caseType: "restriction",
      externalId: "7006",
      reason: "Restrição temporária de anúncios.",
      priority: "high",
      workflowStatus: "dismissed",
      deadlineAt: "2026-12-05T13:40:00Z",
      assignedTo: "user-removed",
    }),
  ];
}

const item = (fields) => ({ itemId: "MLB4012345678", description: "Fone de ouvido Bluetooth", thumbnailUrl: null, listingSynced: true, quantity: 1, orderId: "2000000001", ...fields });

function centreQueue() {
  return {
    summary: {
      total: 5,
      readyToShip: 1,
      awaitingInvoice: 1,
      withoutInvoice: 0,
      invoiceUnknown: 2,
      newestFetchedAt: "2026-12-05T13:00:00Z",
      oldestFetchedAt: "2026-12-05T01:00:00Z",
    },
    shipments: [
      {
        shipmentId: "44001",
        items: [item({ quantity: 2 }), item({ itemId: "MLB9990001", description: "Capa de brinde (nome do envio)", listingSynced: false })],
        status: "ready_to_ship",
        substatus: "ready_to_print",
        invoiceStatus: "emitida",
        invoiceNumber: "1234",
        invoiceSeries: "1",
        logisticType: "fulfillment",
        trackingMethod: "  MEL Distribution  ",
        orderIds: ["2000000001", "2000000009"],
        fetchedAt: "2026-12-05T13:00:00Z",
      },
      {
        shipmentId: "44002",
        items: [item({ itemId: null, description: "Garrafa térmica (sem anúncio)" })],
        status: "pending",
        substatus: "nova_subsituacao",
        invoiceStatus: "aguardando_emissao",
        logisticType: "default",
        trackingMethod: "   ",
        orderIds: [],
        fetchedAt: "2026-12-05T01:00:00Z",
      },
      { shipmentId: "44003", items: [], status: "shipped", substatus: "out_for_delivery", invoiceStatus: "leitura_falhou", logisticType: "teletransporte", orderIds: ["2000000003"], fetchedAt: "sem data" },
      { shipmentId: "44004", items: null, status: "extraviado_novo", invoiceStatus: "sem_nota", logisticType: null, orderIds: null, fetchedAt: "2026-12-05T02:00:00Z" },
      { shipmentId: "44005", items: [item({})], status: null, invoiceStatus: null, logisticType: "self_service", orderIds: ["2000000004"], fetchedAt: "2026-12-05T03:00:00Z" },
    ],
  };
}

const EMPTY_QUEUE = {
  summary: { total: 0, readyToShip: 0, awaitingInvoice: 0, withoutInvoice: 0, invoiceUnknown: 0, newestFetchedAt: null, oldestFetchedAt: null },
  shipments: [],
};

function centreReputation() {
  return {
    reputation: {
      available: true,
      levelId: "4_light_green",
      levelLabel: "Verde claro",
      powerSellerStatus: "gold",
      accountStatus: { siteStatus: "active", listAllowed: true, sellAllowed: true },
      transactions: { ratings: { negative: 3, neutral: 4, positive: 180 } },
      nextTier: { reason: "Faltam vendas e faturamento para MercadoLíder Platinum." },
      tierRequirements: {
        evaluationWindow: { from: "2026-09-06T03:00:00Z", to: "2026-12-05T03:00:00Z", description: "últimos 90 dias" },
        accountSalesInWindow: { count: 1200, revenue: 250000, note: "Só vendas concretizadas entram na régua." },
        tiers: [
          { key: "base", label: "MercadoLíder", minSales: 60, minRevenue: 20000 },
          { key: "gold", label: "MercadoLíder Gold", minSales: 650, minRevenue: 200000 },
          { key: "platinum", label: "MercadoLíder Platinum", minSales: 1800, minRevenue: 700000 },
        ],
        qualityRequirements: {
          maxClaimsRatePercent: 1,
          maxMediatedClaimsRatePercent: 0.5,
          maxCancellationRatePercent: 0.5,
          maxWrongShipmentRatePercent: 1.5,
          minAccountAgeMonths: 4,
        },
        accountQuality: {
          claims: { value: 1, available: true, sourcePeriod: "últimos 60 dias" },
          mediatedClaims: { value: 0.2, available: true, note: "Calculado sobre as reclamações sincronizadas." },
          cancellations: { value: 0.31, available: true, sourcePeriod: "últimos 60 dias" },
          wrongShipments: { value: null, available: false, reason: "A MELI não informa envios incorretos por API." },
        },
        source: "Regras oficiais de patamar da MELI.",
      },
    },
    claims: {
      total: 4,
      byDay: [
        { date: "2026-12-01", claims: 1, mediations: 0 },
        { date: "2026-12-02", claims: 2, mediations: 1 },
        { date: "2026-12-04", claims: 1, mediations: 0 },
      ],
      byProduct: [
        { title: "Cafeteira elétrica 30 xícaras", mlb: "MLB4012345712", count: 2 },
        { title: null, mlb: "MLB4012345678", count: 1 },
        { title: null, mlb: null, count: 1 },
      ],
    },
    mediations: { total: 1 },
    lateShipments: { total: 2, byDay: [{ date: "2026-12-03", count: 1 }, { date: "2026-12-04", count: 1 }], note: "Contados pelo estado atual de cada envio." },
  };
}

const UNAVAILABLE_REPUTATION = {
  reputation: { available: false },
  claims: { total: 0, byDay: [], byProduct: [] },
  mediations: { total: 0 },
  lateShipments: { total: 0, byDay: [], note: "Nenhum envio lido ainda." },
};

const plan = (fields) => ({
  status: "active",
  diagnosis: { total: 7, critical: 1, reputation: 1, overdue: 2, resolved: 1 },
  targetMetrics: { overdue: 0, unresolvedReputationCases: 0, claimsRatePercent: "< 1%", response_time_hours: 24, extra: { within: "24h" } },
  actions: [
    { priority: 2, action: "Responder as mensagens com prazo vencido." },
    { priority: 1, action: "Resolver as reclamações que afetam a reputação." },
    { priority: 3, action: "Revisar os anúncios com mais reclamações." },
  ],
  ...fields,
});

export function initialState() {
  return {
    serviceCases: { "acc-1": centreCases(), "acc-2": [] },
    dispatchQueues: { "acc-1": centreQueue(), "acc-2": EMPTY_QUEUE },
    reputationOverviews: { "acc-1": centreReputation(), "acc-2": UNAVAILABLE_REPUTATION },
    recoveryPlans: {
      "acc-1": [
        plan({ id: "plan-1", periodFrom: "2026-10-01", periodTo: "2026-10-31", createdAt: "2026-11-02T12:00:00Z", status: "em_revisao-final" }),
        plan({ id: "plan-2", periodFrom: "2026-11-01", periodTo: "2026-11-30", createdAt: "2026-12-01T12:30:00Z" }),
      ],
      "acc-2": [],
    },
  };
}

const DAY_MS = 86_400_000;
const isoDay = (ms) => new Date(ms).toISOString().slice(0, 10);
const CASE_CHANGES = ["workflowStatus", "assignedTo", "suggestedResponse"];

export const HANDLERS = {
  serviceCenterCases: ({ state, params, query }) => {
    const cases = (state.serviceCases[params.accountId] ?? []).filter(
      (c) => (!query.get("workflowStatus") || c.workflowStatus === query.get("workflowStatus")) && (!query.get("priority") || c.priority === query.get("priority")),
    );
    return json(200, { cases });
  },
  syncServiceCenter: ({ state, params }) => json(200, { snapshots: 12, normalizedCases: (state.serviceCases[params.accountId] ?? []).length }),
  updateServiceCase: ({ state, params, body }) => {
    const keys = Object.keys(body ?? {});
    if (keys.length !== 1 || !CASE_CHANGES.includes(keys[0])) return error(400, "Envie uma mudança por vez.", "invalid_body");
    const found = Object.values(state.serviceCases)
      .flat()
      .find((c) => c.id === params.caseId);
    if (!found) return error(404, "Caso não encontrado.", "case_not_found");
    if (keys[0] === "suggestedResponse") found.responseGuidance = body.suggestedResponse;
    else found[keys[0]] = body[keys[0]];
    return json(200, { case: found, policy: TRIAGE_POLICY });
  },
  dispatchQueue: ({ state, params, query }) => {
    const queue = state.dispatchQueues[params.accountId] ?? EMPTY_QUEUE;
    const limit = Number(query.get("limit") ?? 500);
    const matched = queue.shipments.filter(
      (s) => (!query.get("status") || s.status === query.get("status")) && (!query.get("invoiceStatus") || s.invoiceStatus === query.get("invoiceStatus")),
    );
    const shipments = matched.slice(0, limit);
    return json(200, { summary: queue.summary, shipments, count: shipments.length, total: matched.length, limit });
  },
  reputationOverview: ({ state, params }) => json(200, state.reputationOverviews[params.accountId] ?? UNAVAILABLE_REPUTATION),
  reputationRecoveryPlans: ({ state, params }) => json(200, { plans: state.recoveryPlans[params.accountId] ?? [] }),
  createReputationRecoveryPlan: ({ state, params, body, newId }) => {
    const now = Date.now();
    const from = body?.dateFrom ?? isoDay(now - 30 * DAY_MS);
    const to = body?.dateTo ?? isoDay(now);
    if (from > to) return error(400, "A data inicial vem depois da final.", "invalid_period");
    const created = plan({ id: newId("plan"), periodFrom: from, periodTo: to, createdAt: new Date(now).toISOString(), status: "draft" });
    (state.recoveryPlans[params.accountId] ??= []).push(created);
    return json(201, { period: { from, to }, plan: created });
  },
};
