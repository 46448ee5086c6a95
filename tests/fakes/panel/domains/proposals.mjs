// Proposals and their approval and execution, execution runs, outcome checks and autonomy
// policies. Approval and execution move the proposals of the state.
import { error, json, wrongPassword } from "../common.mjs";

export const ROUTES = [
  ["proposalsPending", "GET", "/api/admin/proposals/pending", "proposals"],
  ["proposalsApprovedAwaitingExecution", "GET", "/api/admin/proposals/approved", "proposals"],
  ["approveProposal", "POST", "/api/admin/proposals/:proposalId/approve"],
  ["approveAllProposals", "POST", "/api/admin/proposals/approve-all"],
  ["approveSelectedProposals", "POST", "/api/admin/proposals/approve-selected"],
  ["executeProposal", "POST", "/api/admin/proposals/:proposalId/execute"],
  ["executeAllProposals", "POST", "/api/admin/proposals/execute-all"],
  ["enqueueProposalExecutionRun", "POST", "/api/admin/proposals/execution-runs"],
  ["proposalExecutionRun", "GET", "/api/admin/proposals/execution-runs/:runId"],
  ["proposalExecutionRuns", "GET", "/api/admin/proposals/execution-runs", "runs"],
  ["cancelProposalExecutionRun", "POST", "/api/admin/proposals/execution-runs/:runId/cancel"],
  ["proposalBatches", "GET", "/api/admin/proposals/batches", "batches"],
  ["deleteProposal", "DELETE", "/api/admin/proposals/:proposalId"],
  ["rejectProposal", "POST", "/api/admin/proposals/:proposalId/reject"],
  ["outcomeVerificationsPending", "GET", "/api/admin/outcome-verifications/pending", "verifications"],
  ["acknowledgeOutcomeVerification", "POST", "/api/admin/outcome-verifications/:verificationId/acknowledge"],
  ["outcomeVerificationsSummary", "GET", "/api/admin/accounts/:accountId/outcome-verifications/summary"],
  ["acknowledgeOutcomeVerificationsSummary", "POST", "/api/admin/accounts/:accountId/outcome-verifications/summary/acknowledge"],
  ["signAutonomyPolicy", "POST", "/api/admin/accounts/:accountId/autonomy-policies"],
  ["autonomyPolicies", "GET", "/api/admin/accounts/:accountId/autonomy-policies", "policies"],
  ["revokeAutonomyPolicy", "POST", "/api/admin/autonomy-policies/:policyId/revoke"],
  ["autonomyPolicyMeasurement", "GET", "/api/admin/accounts/:accountId/autonomy-policies/measurement"],
  ["circuitBreakerStatus", "GET", "/api/admin/accounts/:accountId/automation-circuit-breakers/:breakerKey"],
  ["resetCircuitBreaker", "POST", "/api/admin/accounts/:accountId/automation-circuit-breakers/:breakerKey/reset"],
  ["undoProposals", "POST", "/api/admin/proposals/undo"],
  ["cleanupProposalCount", "GET", "/api/admin/proposals/deletable-count"],
  ["runProposalCleanup", "POST", "/api/admin/proposals/delete-terminal"],
];

export function initialState() {
  return {
    proposals: [
      { id: "prop-1", accountId: "acc-1", operationType: "ads_pause_campaign", status: "pending", title: "Pausar campanha sem retorno", createdAt: "2026-12-01T12:00:00Z" },
      { id: "prop-2", accountId: "acc-1", operationType: "price_change", status: "pending", title: "Ajustar preço do anúncio MLB123", createdAt: "2026-12-02T09:30:00Z" },
      { id: "prop-3", accountId: "acc-2", operationType: "promotion_join", status: "approved", title: "Entrar na campanha de dezembro", createdAt: "2026-12-03T15:10:00Z" },
    ],
  };
}

function setStatus(state, id, from, to) {
  const proposal = state.proposals.find((p) => p.id === id);
  if (!proposal) return error(404, "Proposta não encontrada.", "not_found");
  if (!from.includes(proposal.status)) {
    return error(409, `A proposta está ${proposal.status} e não pode passar a ${to}.`, "invalid_proposal_status");
  }
  proposal.status = to;
  return json(200, { proposal });
}

const withStatus = (state, status, query) =>
  json(200, { proposals: state.proposals.filter((p) => p.status === status).slice(0, Number(query.get("limit") ?? 50)) });

export const HANDLERS = {
  proposalsPending: ({ state, query }) => withStatus(state, "pending", query),
  proposalsApprovedAwaitingExecution: ({ state, query }) => withStatus(state, "approved", query),
  approveProposal: ({ state, params }) => setStatus(state, params.proposalId, ["pending"], "approved"),
  rejectProposal: ({ state, params }) => setStatus(state, params.proposalId, ["pending"], "rejected"),
  executeProposal: ({ state, params }) => setStatus(state, params.proposalId, ["approved"], "executed"),
  deleteProposal: ({ state, params }) => {
    const before = state.proposals.length;
    state.proposals = state.proposals.filter((p) => p.id !== params.proposalId);
    return before === state.proposals.length ? error(404, "Proposta não encontrada.", "not_found") : json(200, { deleted: 1 });
  },
  approveAllProposals: ({ state, who, body }) => {
    const refused = wrongPassword(who, body?.currentPassword);
    if (refused) return refused;
    const pending = state.proposals.filter((p) => p.status === "pending");
    for (const p of pending) p.status = "approved";
    return json(200, { approved: pending.length });
  },
  approveSelectedProposals: ({ state, who, body }) => {
    const refused = wrongPassword(who, body?.currentPassword);
    if (refused) return refused;
    const ids = new Set(Array.isArray(body?.proposalIds) ? body.proposalIds : []);
    const chosen = state.proposals.filter((p) => ids.has(p.id) && p.status === "pending");
    for (const p of chosen) p.status = "approved";
    return json(200, { approved: chosen.length });
  },
  executeAllProposals: ({ state, who, body }) => {
    const refused = wrongPassword(who, body?.currentPassword);
    if (refused) return refused;
    const approved = state.proposals.filter((p) => p.status === "approved").slice(0, Number(body?.maxProposals ?? Infinity));
    for (const p of approved) p.status = "executed";
    return json(200, { executed: approved.length });
  },
};
