// Decision cases: the lists, one case with its comments, audit events and simulations, the
// one-field edits, comments and the proposal created from a case (put in the proposals' pending
// queue and linked to the case). All in the state.
import { error, json } from "../common.mjs";
import { queuePendingProposal } from "./proposals.mjs";

export const ROUTES = [
  ["decisionCases", "GET", "/api/admin/decision-cases", "cases"],
  ["decisionCase", "GET", "/api/admin/decision-cases/:caseId"],
  ["updateDecisionCase", "PATCH", "/api/admin/decision-cases/:caseId"],
  ["addDecisionCaseComment", "POST", "/api/admin/decision-cases/:caseId/comments"],
  ["createDecisionCaseProposal", "POST", "/api/admin/decision-cases/:caseId/proposals"],
];

const HOUR = 3_600_000;
const ACCOUNT_NAMES = { "acc-1": "Loja Centro", "acc-2": "Casa & Jardim" };
const STATUSES = ["open", "investigating", "waiting_approval", "executing", "monitoring", "resolved", "dismissed"];
const KINDS = ["listing.pause", "listing.activate", "listing.price.update", "listing.content.update", "listing.shipping.update", "inventory.stock.update"];
const LISTING_ID = /^MLB\d+$/;

// Times come from the clock when the state is made: what is overdue stays so whenever tests run.
function caseFixtures(now) {
  const at = (offset) => new Date(now + offset).toISOString();
  const decisionCase = (fields) => ({
    status: "open",
    priority: "medium",
    summary: null,
    recommendation: null,
    sourceType: "manual",
    createdByLabel: "Ana Lima",
    assignedTo: null,
    dueAt: null,
    updatedAt: at(-5 * HOUR),
    operationProposalId: null,
    impactEstimate: null,
    evidence: null,
    suggestedAction: null,
    // Left out of the lists, as a case beyond the lists' window would be.
    outsideWindow: false,
    comments: [],
    events: [],
    simulations: [],
    ...fields,
    accountName: ACCOUNT_NAMES[fields.accountId],
  });
  return [
    // The case of a signal: overdue, held by Carla, with records, comments, events and simulations.
    decisionCase({
      id: "case-loaded",
      accountId: "acc-1",
      title: "Queda de vendas na Loja Centro",
      status: "investigating",
      priority: "critical",
      summary: "Vendas caíram 18% em 28 dias, puxadas pelo fone Bluetooth.",
      recommendation: "Rever o preço do fone e reativar os anúncios pausados.",
      sourceType: "signal",
      createdByLabel: "Motor de sinais",
      assignedTo: "user-carla",
      dueAt: at(-2 * HOUR),
      updatedAt: at(-1 * HOUR),
      impactEstimate: { estimatedRevenueAtRisk: 5210.5, currency: "BRL", deltaPercent: -18.456, periodDays: 28, weirdKey: "valor <b>cru</b>" },
      evidence: { metricKey: "orders", operator: "lt", threshold: -15, sample: 412.6, context: { currentOrders: 120, previousOrders: 1, newField: 3 } },
      suggestedAction: { operationType: "listing.price.update", targetId: "MLB4012345678", price: 109.9, deadlineHours: 1 },
      comments: [
        { id: "com-1", author: "Carla Dias", body: "Conferi o concorrente: <a href=\"https://exemplo.invalid\">link</a> baixou o preço.", createdAt: at(-4 * HOUR) },
      ],
      events: [
        { eventType: "case.updated", actorType: "user", createdAt: at(-6 * HOUR), beforeState: { status: "open" }, afterState: { status: "investigating", assignedTo: "user-carla" } },
        { eventType: "case.updated", actorType: "user", createdAt: at(-5 * HOUR), beforeState: { priority: "high" }, afterState: { priority: "critical" } },
        { eventType: "signal.reopened_by-engine", actorType: "system", createdAt: at(-3 * HOUR), beforeState: null, afterState: null },
      ],
      simulations: [
        {
          id: "sim-1",
          simulationType: "price",
          completeness: "incomplete",
          createdAt: at(-2 * HOUR),
          missingInputs: ["cost", "leadTimeDays", "shelfLife"],
          scenarios: {
            currentPrice: 119.9,
            ruptureRisk: null,
            values: [
              { name: "conservative", volumeFactor: 0.9, revenue: 4000, available: true },
              { name: "optimistic", volumeFactor: 1.2, revenue: 6100, available: false },
            ],
          },
        },
      ],
    }),
    decisionCase({ id: "case-open", accountId: "acc-1", title: "Reclamações acumulando no kit de panos", status: "open", priority: "high" }),
    decisionCase({
      id: "case-waiting",
      accountId: "acc-1",
      title: "Preço do fone acima da concorrência",
      status: "waiting_approval",
      priority: "medium",
      sourceType: "finding",
      assignedTo: "user-ana",
      dueAt: at(30 * HOUR),
      operationProposalId: "prop-1",
    }),
    decisionCase({
      id: "case-executing",
      accountId: "acc-2",
      title: "Estoque do vaso autoirrigável",
      status: "executing",
      priority: "low",
      sourceType: "system",
      assignedTo: "user-bruno",
      operationProposalId: "prop-gone",
    }),
    decisionCase({ id: "case-monitoring", accountId: "acc-2", title: "Ads da mangueira depois do ajuste", status: "monitoring", priority: "medium", assignedTo: "user-ana" }),
    decisionCase({ id: "case-resolved", accountId: "acc-1", title: "Anúncio pausado por engano", status: "resolved", priority: "low", dueAt: at(-48 * HOUR) }),
    decisionCase({ id: "case-dismissed", accountId: "acc-2", title: "Queda de visitas sazonal", status: "dismissed", priority: "high" }),
    decisionCase({ id: "case-far", accountId: "acc-2", title: "Sincronização de pedidos parada", status: "investigating", priority: "high", outsideWindow: true }),
  ];
}

export function initialState() {
  return { decisionCases: caseFixtures(Date.now()) };
}

const userName = (state, id) => state.users.find((u) => u.id === id)?.displayName ?? null;

function summaryView(state, c) {
  return {
    id: c.id,
    accountId: c.accountId,
    accountName: c.accountName,
    title: c.title,
    status: c.status,
    priority: c.priority,
    summary: c.summary,
    sourceType: c.sourceType,
    assignedTo: c.assignedTo,
    assignedName: c.assignedTo ? userName(state, c.assignedTo) : null,
    dueAt: c.dueAt,
    updatedAt: c.updatedAt,
    operationProposalId: c.operationProposalId,
  };
}

function detailView(c) {
  return {
    case: {
      id: c.id,
      account_id: c.accountId,
      title: c.title,
      status: c.status,
      priority: c.priority,
      due_at: c.dueAt,
      source_type: c.sourceType,
      created_by_label: c.createdByLabel,
      summary: c.summary,
      recommendation: c.recommendation,
      assigned_to: c.assignedTo,
      operation_proposal_id: c.operationProposalId,
      impact_estimate: c.impactEstimate,
      evidence: c.evidence,
      suggested_action: c.suggestedAction,
    },
    comments: c.comments,
    events: c.events,
    simulations: c.simulations,
  };
}

const caseNotFound = () => error(404, "Caso não encontrado.", "decision_case_not_found");
const findCase = (state, id) => state.decisionCases.find((c) => c.id === id);
const isIsoTime = (value) => typeof value === "string" && Number.isFinite(Date.parse(value));

// The one field of an edit, checked: [key, value] or the refusal.
function editOf(state, body) {
  const keys = Object.keys(body ?? {}).filter((k) => ["status", "dueAt", "assignedTo", "recommendation"].includes(k));
  if (keys.length !== 1 || Object.keys(body).length !== 1) return { refusal: error(400, "Envie exatamente um campo por vez.", "decision_case_single_field") };
  const [key] = keys;
  const value = body[key];
  if (key === "status" && !STATUSES.includes(value)) return { refusal: error(400, "Status inválido.", "decision_case_invalid_status") };
  if (key === "dueAt" && value !== null && !isIsoTime(value)) return { refusal: error(400, "Prazo inválido.", "decision_case_invalid_due") };
  if (key === "assignedTo" && value !== null && !state.users.some((u) => u.id === value)) {
    return { refusal: error(400, "Responsável desconhecido.", "decision_case_invalid_assignee") };
  }
  if (key === "recommendation" && value !== null && (typeof value !== "string" || value.length > 4000)) {
    return { refusal: error(400, "Recomendação inválida.", "decision_case_invalid_recommendation") };
  }
  return { key, value };
}

function changeOf(operationType, change) {
  if (operationType === "listing.price.update") return typeof change?.price === "number" && change.price > 0;
  if (operationType === "inventory.stock.update") return Number.isInteger(change?.quantity) && change.quantity >= 0;
  if (operationType === "listing.content.update") return typeof change?.description === "string" && change.description.trim() !== "";
  if (operationType === "listing.shipping.update") return typeof change?.shipping === "object" && change.shipping !== null;
  return true;
}

export const HANDLERS = {
  decisionCases: ({ state, query }) => {
    const status = query.get("status") ?? "all";
    const priority = query.get("priority");
    const accountId = query.get("accountId");
    const limit = Number(query.get("limit"));
    const list = state.decisionCases
      .filter((c) => !c.outsideWindow)
      .filter((c) => status === "all" || c.status === status)
      .filter((c) => !priority || priority === "all" || c.priority === priority)
      .filter((c) => !accountId || c.accountId === accountId)
      .slice(0, Number.isInteger(limit) && limit > 0 ? limit : 50)
      .map((c) => summaryView(state, c));
    return json(200, { cases: list });
  },
  decisionCase: ({ state, params }) => {
    const found = findCase(state, params.caseId);
    return found ? json(200, detailView(found)) : caseNotFound();
  },
  updateDecisionCase: ({ state, params, body }) => {
    const found = findCase(state, params.caseId);
    if (!found) return caseNotFound();
    const { key, value, refusal } = editOf(state, body);
    if (refusal) return refusal;
    const before = found[key];
    found[key] = value;
    found.updatedAt = new Date().toISOString();
    found.events.push({ eventType: "case.updated", actorType: "user", createdAt: found.updatedAt, beforeState: { [key]: before }, afterState: { [key]: value } });
    return json(200, detailView(found));
  },
  addDecisionCaseComment: ({ state, params, body, who }) => {
    const found = findCase(state, params.caseId);
    if (!found) return caseNotFound();
    const text = typeof body?.body === "string" ? body.body.trim() : "";
    if (text === "" || text.length > 4000) return error(400, "Comentário vazio ou longo demais.", "decision_case_invalid_comment");
    const comment = { id: `com-${found.comments.length + 1}-${Date.now()}`, author: who.user.displayName, body: text, createdAt: new Date().toISOString() };
    found.comments.push(comment);
    return json(201, { comment });
  },
  createDecisionCaseProposal: ({ state, params, body }) => {
    const found = findCase(state, params.caseId);
    if (!found) return caseNotFound();
    const { operationType, itemId, change, rationale, idempotencyKey } = body ?? {};
    if (found.operationProposalId) {
      const same = state.proposals.find((p) => p.id === found.operationProposalId && p.idempotencyKey === idempotencyKey);
      if (same) return json(200, { proposalId: same.id, caseId: found.id });
      return error(409, "Este caso já tem uma proposta vinculada.", "decision_case_proposal_already_linked");
    }
    if (!KINDS.includes(operationType) || typeof itemId !== "string" || !LISTING_ID.test(itemId) || !changeOf(operationType, change)) {
      return error(400, "Proposta inválida.", "decision_case_invalid_proposal");
    }
    if (typeof rationale !== "string" || rationale.trim().length < 10 || typeof idempotencyKey !== "string") {
      return error(400, "Motivo ou chave de idempotência inválidos.", "decision_case_invalid_proposal");
    }
    // The proposals domain's queue: the case's proposal waits there like any other.
    const proposal = queuePendingProposal(state, {
      id: `prop-case-${found.id}-${Date.now()}`,
      accountId: found.accountId,
      accountName: found.accountName,
      operationType,
      targetId: itemId,
      requestedChange: change ?? {},
      rationale,
      idempotencyKey,
    });
    const before = found.status;
    found.operationProposalId = proposal.id;
    found.status = "waiting_approval";
    found.updatedAt = proposal.createdAt;
    found.events.push({
      eventType: "case.proposal_linked",
      actorType: "user",
      createdAt: proposal.createdAt,
      beforeState: { status: before, operation_proposal_id: null },
      afterState: { status: found.status, operation_proposal_id: proposal.id },
    });
    return json(201, { proposalId: proposal.id, caseId: found.id });
  },
};
