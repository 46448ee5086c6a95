// Promotions: campaigns, their items and impact, opportunities, management, and the promotion
// policies with their runs, renewal switches and preview (all in the state, by account and by
// policy). Proposals join the proposals domain's pending queue, one per idempotency key; the items
// in `promotionFailingItems` are refused with 409 so a batch has a failing member.
import { error, json } from "../common.mjs";
import { queuePendingProposal } from "./proposals.mjs";

export const ROUTES = [
  ["promotionCampaignsOverview", "GET", "/api/admin/accounts/:accountId/promotion-campaigns-overview"],
  ["promotionImpact", "GET", "/api/admin/accounts/:accountId/promotion-impact/:promotionId"],
  ["promotionCampaignItems", "GET", "/api/admin/accounts/:accountId/promotion-campaigns/:promotionId/items"],
  ["createPromotionItemProposal", "POST", "/api/admin/accounts/:accountId/promotion-item-proposals"],
  ["createPromotionCampaignProposal", "POST", "/api/admin/accounts/:accountId/promotion-campaign-proposals"],
  ["promotionPolicies", "GET", "/api/admin/accounts/:accountId/promotion-policies"],
  ["createPromotionPolicy", "POST", "/api/admin/accounts/:accountId/promotion-policies"],
  ["updatePromotionPolicy", "PUT", "/api/admin/promotion-policies/:policyId"],
  ["activatePromotionPolicy", "POST", "/api/admin/promotion-policies/:policyId/activate"],
  ["pausePromotionPolicy", "POST", "/api/admin/promotion-policies/:policyId/pause"],
  ["retirePromotionPolicy", "POST", "/api/admin/promotion-policies/:policyId/retire"],
  ["setPromotionPolicyAutoRenew", "POST", "/api/admin/promotion-policies/:policyId/auto-renew"],
  ["promotionPolicyRenewalAutoApprove", "GET", "/api/admin/accounts/:accountId/promotion-policies/renewal-auto-approve"],
  ["setPromotionPolicyRenewalAutoApprove", "POST", "/api/admin/promotion-policies/:policyId/renewal-auto-approve"],
  ["promotionPolicyDetail", "GET", "/api/admin/promotion-policies/:policyId"],
  ["renewPromotionPolicyNow", "POST", "/api/admin/promotion-policies/:policyId/renew-now"],
  ["previewPromotionPolicy", "POST", "/api/admin/accounts/:accountId/promotion-policies/preview"],
  ["promotionManagementOverview", "GET", "/api/admin/accounts/:accountId/promotion-management-overview"],
  ["promotionOpportunities", "GET", "/api/admin/accounts/:accountId/promotion-opportunities"],
];

const NEXT_STEP = "A proposta está na fila de Aprovações; depois de aprovada, execute-a em Execuções.";
const ACCOUNT_NAMES = { "acc-1": "Loja Centro", "acc-2": "Casa & Jardim" };

// ---- Fixtures

const campaign = (fields) => ({
  name: null,
  promotionType: null,
  subType: null,
  status: null,
  startDate: null,
  finishDate: null,
  itemCount: 0,
  candidateItemCount: 0,
  daysUntilFinish: null,
  ...fields,
});

// Loja Centro has several types, null deadlines, a cross-year period and an id that must be
// encoded ("DEAL#77"); Casa & Jardim has a single type.
function campaigns() {
  return {
    "acc-1": [
      campaign({ promotionId: "SELLER-1001", name: "Natal Loja Centro", promotionType: "SELLER_CAMPAIGN", status: "started", startDate: "2026-12-01", finishDate: "2026-12-24", itemCount: 12, daysUntilFinish: 19 }),
      campaign({ promotionId: "DEAL#77", promotionType: "DEAL", subType: "DOD_PLUS", status: "started", startDate: "2026-12-20T03:00:00Z", finishDate: "2027-01-10", itemCount: 3, candidateItemCount: 8, daysUntilFinish: 36 }),
      campaign({ promotionId: "LIGHT-5", name: "Relâmpago de sexta", promotionType: "LIGHTNING", status: "started", startDate: "2026-12-05", finishDate: "2026-12-05", itemCount: 1, candidateItemCount: 2, daysUntilFinish: 0 }),
      campaign({ promotionId: "SMART-9", name: "Smart dezembro", promotionType: "SMART", status: "started", finishDate: "2026-12-31", itemCount: 4, candidateItemCount: 1 }),
      campaign({ promotionId: "VOL-3", name: "Volume novembro", promotionType: "VOLUME", status: "finished", startDate: "2026-11-01", finishDate: "2026-11-15", daysUntilFinish: -20 }),
      campaign({ promotionId: "PM-2", promotionType: "PRICE_MATCHING", status: "pending", startDate: "2026-12-10", daysUntilFinish: 1 }),
    ],
    "acc-2": [
      campaign({ promotionId: "SELLER-2001", name: "Jardim de verão", promotionType: "SELLER_CAMPAIGN", status: "pending", startDate: "2026-12-15", finishDate: "2026-12-28", daysUntilFinish: 23 }),
      campaign({ promotionId: "SELLER-2002", name: "Ferramentas", promotionType: "SELLER_CAMPAIGN", status: "cancelled" }),
    ],
  };
}

const CAMPAIGNS_NOTE = "Campanhas lidas da MELI na última sincronização; itens e candidatos mudam ao longo do dia.";

const item = (fields) => ({
  itemId: null,
  title: null,
  thumbnailUrl: null,
  status: "started",
  offerId: null,
  originalPrice: null,
  discountPercent: null,
  discountAmount: null,
  discountedPrice: null,
  minDiscountedPrice: null,
  maxDiscountedPrice: null,
  suggestedDiscountedPrice: null,
  meliPercentage: null,
  sellerPercentage: null,
  cost: { totalEstimatedCost: null, note: "Sem custo cadastrado para este item." },
  ...fields,
});

const candidate = (fields) => item({ status: "candidate", ...fields });

// Items by account and promotion id.
function items() {
  return {
    "acc-1": {
      "SELLER-1001": [
        item({ itemId: "MLB1001", title: "Cadeira de escritório", originalPrice: 200, discountPercent: 15, discountAmount: 30, discountedPrice: 170, cost: { totalEstimatedCost: 45.5, note: null } }),
        item({ itemId: "MLB1002", originalPrice: 80, discountAmount: 8, discountedPrice: 72 }),
        item({ itemId: null, title: "Anúncio sem id", originalPrice: 50, discountPercent: 10, discountedPrice: 45 }),
      ],
      "DEAL#77": [
        candidate({ itemId: "MLB2001", title: "Cadeira gamer", originalPrice: 200, minDiscountedPrice: 150, maxDiscountedPrice: 180, suggestedDiscountedPrice: 170, meliPercentage: 5, sellerPercentage: 10 }),
        candidate({ itemId: "MLB2002", title: "Mesa dobrável", offerId: "OFFER-1", originalPrice: 100, discountPercent: 10, discountedPrice: 90, meliPercentage: 3 }),
        candidate({ itemId: "MLB2003", title: "Luminária de mesa", originalPrice: 50, maxDiscountedPrice: 45, suggestedDiscountedPrice: 45, sellerPercentage: 10 }),
        candidate({ itemId: "MLB2005", title: "Suporte de monitor", originalPrice: 120, minDiscountedPrice: 90, suggestedDiscountedPrice: 100 }),
        candidate({ itemId: "MLB2006", title: "Apoio de pés", originalPrice: 60, suggestedDiscountedPrice: 54 }),
        candidate({ itemId: "MLB2007", title: "Organizador", originalPrice: 40, suggestedDiscountedPrice: 36 }),
        candidate({ itemId: "MLB2004", title: "Tapete", originalPrice: 90 }),
        candidate({ itemId: null, title: null, originalPrice: 30, suggestedDiscountedPrice: 27 }),
        item({ itemId: "MLB2010", title: "Cadeira já na campanha", originalPrice: 300, discountPercent: 20, discountedPrice: 240 }),
      ],
      "LIGHT-5": [item({ itemId: "MLB3001", title: "Fone sem fio", originalPrice: 150, discountedPrice: 120 })],
    },
    "acc-2": {},
  };
}

const ITEMS_NOTE = "Preços e faixas como a MELI informou na última leitura.";

// Impact by account and promotion id; anything else is not measured yet.
function impacts() {
  return {
    "acc-1": {
      "SELLER-1001": {
        realizedDays: 5,
        note: "Comparação de janelas do mesmo tamanho antes e durante a campanha.",
        promotion: { promotionId: "SELLER-1001" },
        windowBefore: { from: "2026-11-26", to: "2026-11-30" },
        windowDuring: { from: "2026-12-01", to: "2026-12-05" },
        totals: { unitsBefore: 40, unitsDuring: 58, unitsChangePercent: 45, revenueBefore: 8000, revenueDuring: 9860, revenueChangePercent: 23.25 },
        items: [
          { itemId: "MLB1001", unitsBefore: 20, unitsDuring: 30, revenueBefore: 4000, revenueDuring: 5100, buyboxStatusBefore: "winning", buyboxStatusDuring: "competing" },
          { itemId: "MLB1002", unitsBefore: 10, unitsDuring: 10, revenueBefore: 800, revenueDuring: 720, buyboxStatusBefore: "winning", buyboxStatusDuring: "winning" },
          { itemId: "MLB1003", unitsBefore: 0, unitsDuring: 8, revenueBefore: 0, revenueDuring: 640, buyboxStatusBefore: "", buyboxStatusDuring: "winning" },
          { itemId: "MLB1004", unitsBefore: 10, unitsDuring: 10, revenueBefore: 3200, revenueDuring: 3400, buyboxStatusBefore: "em_disputa", buyboxStatusDuring: "listed" },
        ],
      },
    },
  };
}

const unmeasured = (promotionId) => ({
  realizedDays: 0,
  note: "A campanha ainda não tem dias completos para comparar.",
  promotion: { promotionId },
  windowBefore: null,
  windowDuring: null,
  totals: {},
  items: [],
});

function opportunities() {
  return {
    "acc-1": {
      counters: { activeCampaigns: 4, pendingProposals: 2, itemsInPromotion: 20, preApprovedCandidates: 11, detectedOpportunities: 3 },
      opportunities: [
        { kind: "eligible_item", policyId: "pol-1", policyName: "Giro de dezembro", message: "MLB2001 está elegível e fora da campanha.", action: { type: "indicate_item", itemId: "MLB2001", promotionId: "DEAL#77", dealPrice: 170, rationale: "Item elegível pela política Giro de dezembro." } },
        { kind: "renewal_due", policyId: "pol-1", policyName: "Giro de dezembro", message: "A campanha da política termina em 2 dias.", action: { type: "renew_policy" } },
        { kind: "discount_out_of_policy", policyId: "pol-2", policyName: "Liquidação C", message: "MLB1001 está com desconto acima do teto da política.", action: { type: "indicate_item", itemId: "MLB1001", promotionId: "SELLER-1001", dealPrice: 180, rationale: "Ajustar o desconto ao teto da política." } },
      ],
      note: "Oportunidades recalculadas a cada sincronização.",
    },
    "acc-2": { counters: { activeCampaigns: 0, pendingProposals: 0, itemsInPromotion: 0, preApprovedCandidates: 0, detectedOpportunities: 0 }, opportunities: [], note: null },
  };
}

function management() {
  return {
    "acc-1": {
      suggestions: [{ promotionId: "SELLER-1001", promotionName: "Natal Loja Centro", message: "Receita abaixo da janela anterior nos últimos 3 dias." }],
      ongoingCampaigns: [
        { promotionId: "SELLER-1001", name: "Natal Loja Centro", startDate: "2026-12-01", finishDate: "2026-12-24", revenueDuring: 9860, revenueChangePercent: 23.25 },
        { promotionId: "DEAL#77", name: null, startDate: "2026-12-20", finishDate: "2027-01-10", revenueDuring: 0, revenueChangePercent: null },
      ],
      totals: { revenueDuring: 9860, revenueChangePercent: 23.25, unitsDuring: 58, unitsChangePercent: -4.04 },
      note: "Campanhas em curso comparadas com a janela anterior do mesmo tamanho.",
    },
    "acc-2": { suggestions: [], ongoingCampaigns: [], totals: {}, note: null },
  };
}

const policy = (fields) => ({ marginFloorPercent: null, rules: [], allowCampaignCreation: true, autoRenewEnabled: false, ...fields });

function policies() {
  return [
    policy({ id: "pol-1", accountId: "acc-1", name: "Giro de dezembro", status: "active", discountCapPercent: 25, marginFloorPercent: 12.5, rules: [{ curve: "a", discountPercent: 15 }, { curve: "b", discountPercent: 10.25 }], autoRenewEnabled: true }),
    policy({ id: "pol-2", accountId: "acc-1", name: "Liquidação C", status: "paused", discountCapPercent: 40, rules: [{ curve: "c", discountPercent: 30 }], allowCampaignCreation: false }),
    policy({ id: "pol-3", accountId: "acc-1", name: "Rascunho de verão", status: "draft", discountCapPercent: 10, rules: [{ curve: "a", discountPercent: 5 }] }),
  ];
}

// By policy id: each renewal auto-approval state (a policy not listed is off).
function autoApprove() {
  return {
    "pol-1": { status: "active", renewalAutoApprove: true, consecutiveAutoRenewals: 2 },
    "pol-2": { status: "paused_at_cap", renewalAutoApprove: true, consecutiveAutoRenewals: 3 },
    "pol-3": { status: "off", renewalAutoApprove: false, consecutiveAutoRenewals: 0 },
  };
}

function runs() {
  return {
    "pol-1": [
      { id: "run-11", status: "completed", triggeredBy: "manual", startedAt: "2026-12-01T12:00:00Z", finishedAt: "2026-12-01T12:05:00Z", proposalId: "prop-renew-1", errorMessage: null },
      { id: "run-10", status: "failed", triggeredBy: "schedule", startedAt: "2026-11-15T03:00:00Z", finishedAt: null, proposalId: null, errorMessage: "A MELI recusou a campanha nova." },
    ],
  };
}

export function initialState() {
  return {
    promotionCampaigns: campaigns(),
    promotionItems: items(),
    promotionImpacts: impacts(),
    promotionOpportunities: opportunities(),
    promotionManagement: management(),
    // Every policy of every account; a retired one leaves the list.
    promotionPolicies: policies(),
    promotionAutoApprove: autoApprove(),
    promotionPolicyRuns: runs(),
    // Item proposals for these ids are refused.
    promotionFailingItems: ["MLB2003"],
  };
}

// ---- Answers

const CAMPAIGN_OPERATIONS = new Set(["promotion.seller_campaign.create", "promotion.seller_campaign.delete", "promotion.exclusion.update"]);
const ITEM_OPERATIONS = new Set(["promotion.item.indicate", "promotion.item.remove_all"]);
const CURVES = ["a", "b", "c"];

const policyNotFound = () => error(404, "Política não encontrada.", "promotion_policy_not_found");
const findPolicy = (state, id) => state.promotionPolicies.find((p) => p.id === id);
const policyView = ({ accountId: _accountId, ...rest }) => rest;
const isNumber = (value) => typeof value === "number" && Number.isFinite(value);

// Into the proposals domain's pending queue; the same key answers the proposal it made.
function queueProposal(state, accountId, body, targetId, requestedChange, newId) {
  if (typeof body?.rationale !== "string" || body.rationale.trim().length < 10) return error(400, "Justifique a mudança com 10 a 1000 caracteres.", "invalid_rationale");
  if (typeof body.idempotencyKey !== "string" || body.idempotencyKey === "") return error(400, "Chave de idempotência ausente.", "idempotency_key_required");
  const known = state.proposals.find((p) => p.idempotencyKey === body.idempotencyKey);
  if (known) return json(200, { id: known.id, nextStep: NEXT_STEP });
  const proposal = queuePendingProposal(state, {
    id: newId("prop-promo"),
    accountId,
    accountName: ACCOUNT_NAMES[accountId] ?? accountId,
    operationType: body.operationType,
    targetId,
    requestedChange,
    rationale: body.rationale,
    idempotencyKey: body.idempotencyKey,
  });
  return json(201, { id: proposal.id, nextStep: NEXT_STEP });
}

// The body's fields as a policy keeps them, or the refusal.
function policyFields(body) {
  const name = typeof body?.name === "string" ? body.name.trim() : "";
  if (name.length < 3 || name.length > 100) return { refusal: error(400, "Nome deve ter entre 3 e 100 caracteres.", "invalid_policy") };
  if (!isNumber(body.discountCapPercent) || body.discountCapPercent <= 0 || body.discountCapPercent > 70) {
    return { refusal: error(400, "Teto de desconto deve ser maior que 0 e no máximo 70%.", "invalid_policy") };
  }
  const floor = body.marginFloorPercent ?? null;
  if (floor !== null && (!isNumber(floor) || floor < 0 || floor > 99.99)) return { refusal: error(400, "Piso de margem deve estar entre 0 e 99,99%.", "invalid_policy") };
  const rules = Array.isArray(body.rules) ? body.rules : [];
  if (rules.length === 0 || rules.some((r) => !CURVES.includes(r?.curve) || !isNumber(r.discountPercent) || r.discountPercent <= 0 || r.discountPercent > body.discountCapPercent)) {
    return { refusal: error(400, "Regras de curva inválidas.", "invalid_policy") };
  }
  return {
    fields: {
      name,
      discountCapPercent: body.discountCapPercent,
      marginFloorPercent: floor,
      rules: rules.map((r) => ({ curve: r.curve, discountPercent: r.discountPercent })),
      allowCampaignCreation: body.allowCampaignCreation !== false,
    },
  };
}

function setStatus(state, policyId, allowed, status) {
  const found = findPolicy(state, policyId);
  if (!found) return policyNotFound();
  if (!allowed.includes(found.status)) return error(409, "A política não está num estado que permita esta mudança.", "promotion_policy_invalid_status");
  found.status = status;
  return json(200, { policy: policyView(found) });
}

// A policy whose rules reach curve A takes listings in; any other answers an empty preview.
function preview(body) {
  const reachesA = Array.isArray(body?.rules) && body.rules.some((r) => r?.curve === "a");
  if (!reachesA) {
    return {
      items: [],
      summary: { includedCount: 0, candidateCount: 4, excludedByReason: { no_curve_rule: 0, explicit_exclusion: 0 } },
      note: "Prévia com os dados da última sincronização.",
    };
  }
  return {
    items: [
      { itemId: "MLB1001", title: "Cadeira de escritório", curve: "a", discountPercent: 15, finalPrice: 170, marginPercent: 18.46 },
      { itemId: "MLB1002", title: null, curve: "unknown", discountPercent: null, finalPrice: null, marginPercent: null },
      { itemId: "MLB1005", title: "Banqueta", curve: "e", discountPercent: 9.6, finalPrice: 81.3, marginPercent: 4 },
    ],
    summary: {
      includedCount: 3,
      candidateCount: 9,
      excludedByReason: { no_curve_rule: 2, margin_floor_unreachable: 3, explicit_exclusion: 1, no_sales_curve_e: 0 },
    },
    note: "Prévia com os dados da última sincronização.",
  };
}

export const HANDLERS = {
  promotionCampaignsOverview: ({ state, params }) =>
    json(200, { campaigns: state.promotionCampaigns[params.accountId] ?? [], note: CAMPAIGNS_NOTE, account: { name: ACCOUNT_NAMES[params.accountId] ?? null } }),
  promotionCampaignItems: ({ state, params }) => {
    const found = (state.promotionCampaigns[params.accountId] ?? []).find((c) => c.promotionId === params.promotionId);
    if (!found) return error(404, "Campanha não encontrada.", "promotion_not_found");
    return json(200, { campaign: found, items: state.promotionItems[params.accountId]?.[params.promotionId] ?? [], note: ITEMS_NOTE });
  },
  promotionImpact: ({ state, params }) => json(200, state.promotionImpacts[params.accountId]?.[params.promotionId] ?? unmeasured(params.promotionId)),
  promotionOpportunities: ({ state, params }) => json(200, state.promotionOpportunities[params.accountId] ?? { counters: {}, opportunities: [], note: null }),
  promotionManagementOverview: ({ state, params }) =>
    json(200, state.promotionManagement[params.accountId] ?? { suggestions: [], ongoingCampaigns: [], totals: {}, note: null }),

  createPromotionCampaignProposal: ({ state, params, body, newId }) => {
    if (!CAMPAIGN_OPERATIONS.has(body?.operationType)) return error(400, "Tipo de operação de promoção desconhecido.", "invalid_operation_type");
    return queueProposal(state, params.accountId, body, body.targetId ?? null, body.change ?? {}, newId);
  },
  createPromotionItemProposal: ({ state, params, body, newId }) => {
    if (!ITEM_OPERATIONS.has(body?.operationType)) return error(400, "Tipo de operação de promoção desconhecido.", "invalid_operation_type");
    if (typeof body.itemId !== "string" || body.itemId === "") return error(400, "Informe o ID do anúncio (MLB).", "invalid_item");
    if (state.promotionFailingItems.includes(body.itemId)) return error(409, "O item não está mais elegível para esta promoção.", "promotion_item_not_eligible");
    const { operationType: _operationType, itemId, rationale: _rationale, idempotencyKey: _key, ...change } = body;
    return queueProposal(state, params.accountId, body, itemId, change, newId);
  },

  promotionPolicies: ({ state, params }) =>
    json(200, { policies: state.promotionPolicies.filter((p) => p.accountId === params.accountId && p.status !== "retired").map(policyView) }),
  createPromotionPolicy: ({ state, params, body, newId }) => {
    const { fields, refusal } = policyFields(body);
    if (refusal) return refusal;
    const created = { id: newId("pol"), accountId: params.accountId, status: "draft", autoRenewEnabled: false, ...fields };
    state.promotionPolicies.push(created);
    return json(201, { policy: policyView(created) });
  },
  updatePromotionPolicy: ({ state, params, body }) => {
    const found = findPolicy(state, params.policyId);
    if (!found) return policyNotFound();
    const { fields, refusal } = policyFields(body);
    if (refusal) return refusal;
    Object.assign(found, fields);
    return json(200, { policy: policyView(found) });
  },
  activatePromotionPolicy: ({ state, params }) => setStatus(state, params.policyId, ["draft", "pending_approval", "paused"], "active"),
  pausePromotionPolicy: ({ state, params }) => setStatus(state, params.policyId, ["active"], "paused"),
  retirePromotionPolicy: ({ state, params }) => setStatus(state, params.policyId, ["draft", "pending_approval", "active", "paused"], "retired"),
  setPromotionPolicyAutoRenew: ({ state, params, body }) => {
    const found = findPolicy(state, params.policyId);
    if (!found) return policyNotFound();
    found.autoRenewEnabled = body?.enabled === true;
    return json(200, { policy: policyView(found) });
  },
  promotionPolicyRenewalAutoApprove: ({ state, params }) => {
    const ids = state.promotionPolicies.filter((p) => p.accountId === params.accountId).map((p) => p.id);
    const off = { status: "off", renewalAutoApprove: false, consecutiveAutoRenewals: 0 };
    return json(200, Object.fromEntries(ids.map((id) => [id, state.promotionAutoApprove[id] ?? off])));
  },
  // Only someone who signs in with a verification code may let renewals go without a person.
  setPromotionPolicyRenewalAutoApprove: ({ state, params, body, who }) => {
    if (!findPolicy(state, params.policyId)) return policyNotFound();
    const enabled = body?.enabled === true;
    if (enabled && !who.user.totpEnabled) return error(403, "Ative a verificação em duas etapas para aprovar renovações sem humano.", "totp_required");
    state.promotionAutoApprove[params.policyId] = { status: enabled ? "active" : "off", renewalAutoApprove: enabled, consecutiveAutoRenewals: 0 };
    return json(200, state.promotionAutoApprove[params.policyId]);
  },
  promotionPolicyDetail: ({ state, params }) => {
    const found = findPolicy(state, params.policyId);
    if (!found) return policyNotFound();
    return json(200, { policy: policyView(found), runs: state.promotionPolicyRuns[found.id] ?? [] });
  },
  renewPromotionPolicyNow: ({ state, params, newId }) => {
    const found = findPolicy(state, params.policyId);
    if (!found) return policyNotFound();
    if (found.status !== "active") return error(409, "Só uma política ativa pode ser renovada.", "promotion_policy_invalid_status");
    const proposal = queueProposal(
      state,
      found.accountId,
      { operationType: "promotion.seller_campaign.create", rationale: `Renovação da política ${found.name}.`, idempotencyKey: newId("renew") },
      found.id,
      { policyId: found.id },
      newId,
    );
    const runId = newId("run");
    const now = new Date().toISOString();
    state.promotionPolicyRuns[found.id] = [
      { id: runId, status: "pending_approval", triggeredBy: "manual", startedAt: now, finishedAt: null, proposalId: proposal.body.id, errorMessage: null },
      ...(state.promotionPolicyRuns[found.id] ?? []),
    ];
    return json(201, { runId, proposalId: proposal.body.id });
  },
  previewPromotionPolicy: ({ body }) => json(200, preview(body)),
};
