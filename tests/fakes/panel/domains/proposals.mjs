// Proposals and their approval and execution, execution runs, outcome checks and autonomy
// policies. Approval, rejection and execution move the proposals of the state; runs advance one
// item each time they are looked at, so a page that polls sees them progress.
import { error, json, wrongPassword } from "../common.mjs";
import { initialState as accountsState } from "./accounts.mjs";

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

export const REJECTION_CATEGORIES = ["incorrect_suggestion", "not_right_now", "never_for_this_client"];
export const RATE_LIMIT_FAILURE = "[MELI:rate_limit] O Mercado Livre pediu para esperar antes de novas alterações neste anúncio.";
const AUTHORIZATION_FAILURE = "[MELI:authorization] A autorização da conta foi revogada no Mercado Livre.";

// A 1 × 1 PNG: the page's policy admits data addresses for images, and the tests stay offline.
const THUMBNAIL = "data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==";

// The name the panel gives an account: as the page shows it, from the accounts domain's records.
const ACCOUNT_NAMES = Object.fromEntries(
  accountsState().accounts.map((a) => [a.id, [a.label, a.name, a.clientName, a.nickname].find((v) => typeof v === "string" && v.trim() !== "")]),
);

const MINUTE = 60_000;
const HOUR = 60 * MINUTE;

// Times are taken from the clock when the state is made, so that what expires and what does not
// stays so whenever the tests run.
function proposalFixtures(now) {
  const at = (offset) => new Date(now + offset).toISOString();
  const proposal = (fields) => ({
    batchId: null,
    riskLevel: "normal",
    expiresAt: at(20 * HOUR),
    createdAt: at(-2 * HOUR),
    status: "pending",
    requiredApprovals: 1,
    approvals: [],
    ...fields,
    accountName: ACCOUNT_NAMES[fields.accountId],
  });
  const approved = (fields) => proposal({ status: "approved", approvals: ["user-bruno"], ...fields });
  return [
    proposal({
      id: "prop-1",
      accountId: "acc-1",
      operationType: "listing.price.update",
      targetId: "MLB4012345678",
      targetTitle: "Fone de ouvido Bluetooth sem fio com estojo de carga",
      targetThumbnailUrl: THUMBNAIL,
      requestedChange: { price: 119.9 },
      previousValues: { price: 139.9 },
      rationale: "Três concorrentes com a mesma reputação vendem por até R$ 121; o preço atual perdeu o Buy Box há cinco dias.",
    }),
    proposal({
      id: "prop-2",
      accountId: "acc-1",
      operationType: "listing.stock.update",
      targetId: "MLB4012345690",
      targetTitle: "Garrafa térmica inox 1 litro",
      requestedChange: { available_quantity: 40 },
      previousValues: { availableQuantity: 12 },
      rationale: "O depósito recebeu 28 unidades ontem e o anúncio ainda mostra o estoque antigo.",
      expiresAt: at(90 * MINUTE),
    }),
    proposal({
      id: "prop-batch-a",
      batchId: "batch-centro",
      accountId: "acc-1",
      operationType: "listing.content.update",
      targetId: "MLB4012345701",
      targetTitle: "Kit 3 panos de microfibra",
      requestedChange: { title: "Kit 3 panos de microfibra 40 x 40 cm para limpeza automotiva" },
      previousValues: { title: "Kit 3 panos de microfibra" },
      rationale: "O título não traz a medida nem o uso, os dois termos mais buscados da categoria.",
    }),
    proposal({
      id: "prop-batch-b",
      batchId: "batch-centro",
      accountId: "acc-1",
      operationType: "listing.type.upgrade",
      targetId: "MLB4012345712",
      targetTitle: "Cafeteira elétrica 30 xícaras",
      requestedChange: { listingTypeId: "gold_pro" },
      previousValues: { listingTypeId: "gold_special" },
      rationale: "O anúncio converte 4,1% no Clássico; no Premium o parcelamento sem juros costuma dobrar as visitas.",
      riskLevel: "high",
    }),
    proposal({
      id: "prop-batch-c",
      batchId: "batch-centro",
      accountId: "acc-1",
      operationType: "fiscal.item.link",
      targetId: "MLB4012345723",
      targetTitle: "Luminária de mesa LED articulada",
      requestedChange: { item_id: "MLB4012345723", sku: "LUM-LED-01", ncm: "94052000" },
      rationale: "O anúncio vende sem produto fiscal vinculado e as notas saem sem NCM.",
      riskLevel: "fiscal",
    }),
    proposal({
      id: "prop-solo-batch",
      batchId: "batch-solo",
      accountId: "acc-2",
      operationType: "inventory.stock.update",
      targetId: "MLB5023456789",
      targetTitle: "Vaso autoirrigável 22 cm",
      requestedChange: { available_quantity: 25, mode: "seller_warehouse" },
      previousValues: { availableQuantity: 3 },
      rationale: "O depósito próprio tem 25 unidades; o anúncio esgota em dois dias no ritmo atual.",
    }),
    proposal({
      id: "prop-expired",
      accountId: "acc-1",
      operationType: "listing.pause",
      targetId: "MLB4012345734",
      targetTitle: "Mochila executiva impermeável",
      requestedChange: { status: "paused" },
      previousValues: { status: "active" },
      rationale: "Sem estoque no ERP desde sexta; pausar evita vendas que não podem ser enviadas.",
      expiresAt: at(-2 * HOUR),
      createdAt: at(-26 * HOUR),
    }),
    proposal({
      id: "prop-fiscal",
      accountId: "acc-2",
      operationType: "fiscal.product.upsert",
      targetId: "MLB5023456790",
      targetTitle: "Regador de plástico 5 litros",
      requestedChange: { sku: "REG-5L", ncm: "39249000", origem: "0", fiscal: { icms_percent: 18, pis_percent: 1.65, cofins_percent: 7.6 } },
      rationale: "O produto não tem dados fiscais cadastrados; a próxima venda sai sem nota.",
      riskLevel: "fiscal",
    }),
    proposal({
      id: "prop-unknown-kind",
      accountId: "acc-1",
      operationType: "listing.video.update",
      targetId: "MLB4012345745",
      targetTitle: "Aspirador vertical sem fio",
      requestedChange: { video_id: "yt-8f3k2", clip_seconds: 30 },
      rationale: "Anúncios com vídeo nesta categoria convertem 18% mais.",
    }),
    proposal({
      id: "prop-two-approvals",
      accountId: "acc-1",
      operationType: "promotion.seller_campaign.create",
      targetId: "MLB4012345756",
      targetTitle: "Jogo de panelas antiaderente 5 peças",
      requestedChange: { name: "Semana da cozinha", sub_type: "FLEXIBLE_PERCENTAGE", start_date: "2027-01-10", finish_date: "2027-01-17" },
      rationale: "A categoria tem pico de buscas na segunda semana de janeiro.",
      riskLevel: "high",
      requiredApprovals: 2,
    }),
    proposal({
      id: "prop-usd",
      accountId: "acc-2",
      operationType: "listing.price.update",
      targetId: "MLB5023456801",
      targetTitle: "Kit de sementes importadas de ervas",
      requestedChange: { price: 89.9, currency_id: "USD" },
      previousValues: { price: 84.5 },
      rationale: "O fornecedor reajustou o custo em dólar em 6%.",
    }),
    proposal({
      id: "prop-waiting-a",
      batchId: "batch-waiting",
      accountId: "acc-2",
      operationType: "ads.campaign.update",
      targetId: "MLB5023456812",
      targetTitle: "Mangueira flexível 15 m",
      requestedChange: { budget: 80, roas_target: 6 },
      previousValues: { budget: 50, roas_target: 4.5 },
      rationale: "A campanha esgota o orçamento às 14h com ROAS de 7,2.",
    }),
    proposal({
      id: "prop-waiting-b",
      batchId: "batch-waiting",
      accountId: "acc-2",
      operationType: "ads.ad_group.status",
      targetId: "MLB5023456823",
      targetTitle: "Tesoura de poda profissional",
      requestedChange: { status: "paused" },
      previousValues: { status: "active" },
      rationale: "R$ 312 investidos em 30 dias sem nenhuma venda atribuída.",
    }),
    approved({
      id: "prop-approved-a",
      batchId: "batch-approved",
      accountId: "acc-1",
      operationType: "promotion.item.indicate",
      targetId: "MLB4012345767",
      targetTitle: "Cadeira de escritório ergonômica",
      requestedChange: { promotion_id: "P-MLB1234", promotion_type: "SELLER_CAMPAIGN", deal_price: 699 },
      previousValues: { price: 799 },
      rationale: "A campanha própria de dezembro tem o maior tráfego da categoria.",
      approvedAt: at(-3 * HOUR),
    }),
    approved({
      id: "prop-approved-b",
      batchId: "batch-approved",
      accountId: "acc-1",
      operationType: "promotion.item.indicate",
      targetId: "MLB4012345778",
      targetTitle: "Mesa digitalizadora 10 polegadas",
      requestedChange: { promotion_id: "P-MLB1234", promotion_type: "SELLER_CAMPAIGN", deal_price: 349 },
      previousValues: { price: 389 },
      rationale: "A campanha própria de dezembro tem o maior tráfego da categoria.",
      approvedAt: at(-3 * HOUR),
      // Its execution in a run fails once, so the failure groups have something to show.
      executionFailure: RATE_LIMIT_FAILURE,
      riskLevel: "high",
    }),
    approved({
      id: "prop-approved-c",
      batchId: "batch-approved",
      accountId: "acc-1",
      operationType: "listing.price.update",
      targetId: "MLB4012345789",
      targetTitle: "Suporte articulado para monitor",
      requestedChange: { price: 159.9 },
      previousValues: { price: 174.9 },
      rationale: "Preço 9% acima da mediana dos cinco concorrentes diretos.",
      approvedAt: at(-3 * HOUR),
    }),
    approved({
      id: "prop-interrupted",
      accountId: "acc-2",
      operationType: "listing.activate",
      targetId: "MLB5023456834",
      targetTitle: "Kit jardinagem 10 peças",
      requestedChange: { status: "active" },
      previousValues: { status: "paused" },
      rationale: "O estoque voltou e o anúncio continua pausado.",
      status: "execution_interrupted",
      approvedAt: at(-26 * HOUR),
    }),
  ];
}

// Proposals that left the queues: what the clean-up counts and deletes. None has a batch.
function terminalFixtures(now) {
  const at = (offset) => new Date(now + offset).toISOString();
  const closed = (id, accountId, status, operationType, targetId) => ({
    id,
    accountId,
    accountName: ACCOUNT_NAMES[accountId],
    operationType,
    targetId,
    targetTitle: null,
    requestedChange: {},
    rationale: "",
    riskLevel: "normal",
    expiresAt: at(-30 * HOUR),
    createdAt: at(-50 * HOUR),
    batchId: null,
    status,
    requiredApprovals: 1,
    approvals: [],
  });
  return [
    closed("prop-old-expired-1", "acc-1", "expired", "listing.price.update", "MLB4012340001"),
    closed("prop-old-expired-2", "acc-1", "expired", "listing.pause", "MLB4012340002"),
    closed("prop-old-expired-3", "acc-2", "expired", "listing.price.update", "MLB5023450003"),
    closed("prop-old-rejected", "acc-1", "rejected", "listing.content.update", "MLB4012340004"),
    closed("prop-old-failed", "acc-2", "failed", "listing.activate", "MLB5023450005"),
  ];
}

// Executed changes measured a week later: with a signal (one undoable content change, one stock
// change without undo, one publication undone by pausing, one already seen) and one without.
function verificationFixtures() {
  const verification = (fields) => ({
    accountId: "acc-1",
    status: "pending",
    hasMeasurableSignal: true,
    visitsBefore: null,
    visitsAfter: null,
    salesUnitsBefore: null,
    salesUnitsAfter: null,
    ...fields,
    accountName: ACCOUNT_NAMES[fields.accountId ?? "acc-1"],
  });
  return [
    verification({
      id: "ver-content",
      proposalId: "prop-done-content",
      operationType: "listing.content.update",
      itemId: "MLB4012345701",
      itemTitle: "Kit 3 panos de microfibra",
      itemThumbnailUrl: THUMBNAIL,
      visitsBefore: 120,
      visitsAfter: 180,
      salesUnitsBefore: 9,
      salesUnitsAfter: 7,
      description: { title: "Título novo no kit de panos", message: "As visitas subiram 50% nos 7 dias depois da mudança." },
    }),
    verification({
      id: "ver-stock",
      proposalId: "prop-done-stock",
      accountId: "acc-2",
      operationType: "inventory.stock.update",
      itemId: "MLB5023456789",
      itemTitle: "Vaso autoirrigável 22 cm",
      stockMode: "seller_warehouse",
      visitsBefore: 40,
      visitsAfter: 40,
      salesUnitsBefore: 2,
      salesUnitsAfter: null,
      description: { title: "Estoque reposto no vaso", message: "As visitas ficaram iguais; as vendas ainda não foram medidas." },
    }),
    verification({
      id: "ver-publish",
      proposalId: "prop-done-publish",
      operationType: "listing.publish",
      itemId: "MLB4099999901",
      itemTitle: "Organizador de gavetas 6 divisórias",
      visitsBefore: 0,
      visitsAfter: 35,
      salesUnitsBefore: 0,
      salesUnitsAfter: 3,
      description: { title: "Anúncio novo publicado", message: "35 visitas e 3 vendas na primeira semana." },
    }),
    verification({
      id: "ver-seen",
      proposalId: "prop-done-seen",
      operationType: "listing.price.update",
      itemId: "MLB4012345789",
      itemTitle: "Suporte articulado para monitor",
      status: "acknowledged",
      visitsBefore: 300,
      visitsAfter: 260,
      salesUnitsBefore: 12,
      salesUnitsAfter: 15,
      description: { title: "Preço do suporte reduzido", message: "Menos visitas, mais vendas." },
    }),
    verification({
      id: "ver-flat",
      proposalId: "prop-done-flat",
      operationType: "promotion.item.indicate",
      itemId: "MLB4012345767",
      itemTitle: "Cadeira de escritório ergonômica",
      hasMeasurableSignal: false,
      visitsBefore: 80,
      visitsAfter: 81,
      salesUnitsBefore: 4,
      salesUnitsAfter: 4,
      description: { title: "Cadeira na campanha de dezembro", message: "Nada mudou de forma perceptível." },
    }),
  ];
}

export function initialState() {
  const now = Date.now();
  return {
    // Each proposal as the pending and approved queues deliver it, plus what the stand-in keeps:
    // status (pending, approved, execution_interrupted, executed, rejected), approvals (user ids),
    // requiredApprovals, createdAt, executionFailure (a run's execution of it fails once with this
    // reason), rejection, execution.
    proposals: [...proposalFixtures(now), ...terminalFixtures(now)],
    // As the results tab delivers them; see verificationFixtures.
    outcomeVerifications: verificationFixtures(),
    // How many execute-all calls arrived, for proposals approved between two of them.
    executeAllCalls: 0,
    proposalBatchLabels: { "batch-centro": "Ajustes de dezembro — Loja Centro", "batch-waiting": "Ads de verão", "batch-approved": "Campanha de dezembro" },
    // Newest first; see runView for the record.
    executionRuns: [],
    autonomyPolicies: [],
    // By account: the rows of the autonomy measurement.
    autonomyMeasurements: {
      "acc-1": [
        { operationType: "promotion.item.indicate", approvedCount: 14, autoApprovedCount: 0, executedCount: 12, failedCount: 1 },
        { operationType: "listing.content.update", approvedCount: 6, autoApprovedCount: 2, executedCount: 6, failedCount: 0 },
      ],
      "acc-2": [],
    },
    // By account and breaker key ("policy:<kind>"); a breaker not listed is clear.
    circuitBreakers: {
      "acc-1": {
        "policy:promotion.item.indicate": {
          tripped: true,
          trippedReason: "3 execuções seguidas falharam com erro da MELI na última hora.",
        },
      },
    },
  };
}

// ---- Proposals

const PENDING_FIELDS = ["id", "accountId", "accountName", "operationType", "targetId", "targetTitle", "targetThumbnailUrl", "requestedChange", "previousValues", "rationale", "riskLevel", "expiresAt", "batchId"];

const isExpired = (p, now = Date.now()) => Date.parse(p.expiresAt) <= now;
const isAwaitingExecution = (p) => p.status === "approved" || p.status === "execution_interrupted";
const pick = (record, fields) => Object.fromEntries(fields.filter((f) => record[f] !== undefined).map((f) => [f, record[f]]));

const pendingView = (p) => pick(p, PENDING_FIELDS);
const approvedView = (p) => ({ ...pendingView(p), approvedAt: p.approvedAt, isExpired: isExpired(p), status: p.status });

const limitOf = (query, fallback) => {
  const limit = Number(query.get("limit"));
  return Number.isInteger(limit) && limit > 0 ? limit : fallback;
};

const proposalNotFound = () => error(404, "Proposta não encontrada.", "proposal_not_found");
const findProposal = (state, id) => state.proposals.find((p) => p.id === id);

// One approval by `who`: the answer of the approve route, or the refusal with its code.
function approve(proposal, who) {
  if (!proposal) return { refusal: proposalNotFound() };
  if (proposal.status !== "pending") return { refusal: error(409, "Esta proposta não está mais pendente de aprovação.", "proposal_not_approvable") };
  if (isExpired(proposal)) return { refusal: error(409, "A proposta expirou.", "proposal_expired") };
  const approvals = proposal.approvals ?? [];
  if (approvals.includes(who.user.id)) return { refusal: error(409, "Você já aprovou esta proposta.", "proposal_already_approved") };
  proposal.approvals = [...approvals, who.user.id];
  const requiredApprovals = proposal.requiredApprovals ?? 1;
  const approvalCount = proposal.approvals.length;
  if (approvalCount < requiredApprovals) return { answer: { status: "pending_approvals", approvalCount, requiredApprovals } };
  proposal.status = "approved";
  proposal.approvedAt = new Date().toISOString();
  return { answer: { status: "approved", approvalCount, requiredApprovals } };
}

function bulkResult(proposalId, { answer, refusal }) {
  if (refusal) return { proposalId, outcome: "error", detail: refusal.body.message };
  if (answer.status === "approved") return { proposalId, outcome: "approved", detail: "Aprovada." };
  return { proposalId, outcome: "awaiting_others", detail: `${answer.approvalCount} de ${answer.requiredApprovals} aprovações registradas.` };
}

const ENDPOINTS = [
  ["listing.", (p) => `PUT /items/${p.targetId}`],
  ["inventory.", (p) => `PUT /user-products/${p.targetId}/stock`],
  ["promotion.", (p) => `POST /seller-promotions/items/${p.targetId}`],
  ["ads.", (p) => `PUT /advertising/product_ads/items/${p.targetId}`],
  ["fiscal.", () => "POST /fiscal/products"],
  ["invoice.", () => "POST /fiscal/invoices"],
];

// Marks the proposal executed and gives the evidence of the write.
function execute(proposal) {
  const endpoint = ENDPOINTS.find(([prefix]) => proposal.operationType?.startsWith(prefix))?.[1](proposal) ?? `PUT /items/${proposal.targetId}`;
  const verifiedAt = new Date().toISOString();
  const evidence = { targetId: proposal.targetId, endpoint, before: proposal.previousValues ?? {}, after: proposal.requestedChange ?? {}, verifiedAt };
  proposal.status = "executed";
  proposal.execution = evidence;
  return evidence;
}

function executable(proposal) {
  if (!proposal) return proposalNotFound();
  if (!isAwaitingExecution(proposal)) return error(409, "A proposta precisa estar aprovada antes de ser executada.", "proposal_not_executable");
  if (isExpired(proposal)) return error(409, "A proposta expirou.", "proposal_expired");
  return null;
}

// ---- Execution runs
//
// A run record: {runId, status, createdAt, finishedAt?, scope: {label?, batchId?, accountId?},
// items: [{proposalId, position, state, targetId, targetTitle, targetThumbnailUrl?, operationType,
// riskLevel, accountName, error?, failWith?}], frozen?}. Counts, progress and failure groups are
// derived; `failWith` makes that item fail with the reason; a frozen run does not advance.

const ITEM_FIELDS = ["proposalId", "position", "state", "targetId", "targetTitle", "targetThumbnailUrl", "operationType", "riskLevel", "accountName", "error"];
const isRunActive = (run) => run.status === "queued" || run.status === "running";

function runCounts(run) {
  const counts = { queued: 0, running: 0, done: 0, failed: 0, cancelled: 0 };
  for (const item of run.items) counts[item.state] = (counts[item.state] ?? 0) + 1;
  return counts;
}

function runSummary(run) {
  const counts = runCounts(run);
  const total = run.items.length;
  const processed = counts.done + counts.failed;
  return {
    runId: run.runId,
    status: run.status,
    createdAt: run.createdAt,
    ...(run.finishedAt ? { finishedAt: run.finishedAt } : {}),
    scope: run.scope,
    total,
    counts,
    progress: { done: processed, total, percent: total === 0 ? 0 : Math.round((processed / total) * 100) },
  };
}

function runView(run) {
  const groups = new Map();
  for (const item of run.items) if (item.state === "failed") groups.set(item.error, (groups.get(item.error) ?? 0) + 1);
  const failedByReason = [...groups].map(([reason, count]) => ({ reason, count })).sort((a, b) => b.count - a.count);
  return { ...runSummary(run), items: run.items.map((item) => pick(item, ITEM_FIELDS)), failedByReason };
}

// A run ends when nothing waits or runs; it is "cancelled" only when nothing was executed at all.
function settleRunStatus(run) {
  const counts = runCounts(run);
  if (counts.queued + counts.running > 0) {
    run.status = counts.queued === run.items.length ? "queued" : "running";
    return;
  }
  run.status = counts.done + counts.failed > 0 ? "finished" : "cancelled";
  run.finishedAt ??= new Date().toISOString();
}

// One step: the running item ends (done, or failed with its reason) and the next queued one starts.
function advanceRun(state, run) {
  if (run.frozen || !isRunActive(run)) return;
  const running = run.items.find((item) => item.state === "running");
  if (running) {
    const proposal = findProposal(state, running.proposalId);
    if (running.failWith) {
      running.state = "failed";
      running.error = running.failWith;
    } else {
      running.state = "done";
      if (proposal && isAwaitingExecution(proposal)) execute(proposal);
    }
  }
  const next = run.items.filter((item) => item.state === "queued").sort((a, b) => a.position - b.position)[0];
  if (next) next.state = "running";
  settleRunStatus(run);
}

const runItem = (proposal, position) => ({
  ...pick(proposal, ["targetId", "targetTitle", "targetThumbnailUrl", "operationType", "riskLevel", "accountName"]),
  proposalId: proposal.id,
  position,
  state: "queued",
  ...(proposal.executionFailure ? { failWith: proposal.executionFailure } : {}),
});

// Proposals already waiting in an active run are not put in another.
function queuedElsewhere(state) {
  const ids = new Set();
  for (const run of state.executionRuns) {
    if (!isRunActive(run)) continue;
    for (const item of run.items) if (item.state === "queued" || item.state === "running") ids.add(item.proposalId);
  }
  return ids;
}

const findRun = (state, runId) => state.executionRuns.find((r) => r.runId === runId);
const runNotFound = () => error(404, "Disparo não encontrado.", "execution_run_not_found");

// Seeds for the tests: runs in states a page must show, built from listings of their own.
const SEED_TITLES = ["Cadeira gamer reclinável", "Teclado mecânico ABNT2", "Mouse sem fio silencioso", "Webcam Full HD", "Hub USB-C 7 em 1", "Headset com microfone"];
const SEED_KINDS = ["listing.price.update", "promotion.item.indicate", "listing.stock.update"];

function seedItems(states) {
  return states.map(([state, error], i) => ({
    proposalId: `prop-seed-${i + 1}`,
    position: i + 1,
    state,
    targetId: `MLB49${String(1000000 + i).padStart(8, "0")}`,
    targetTitle: `${SEED_TITLES[i % SEED_TITLES.length]} — lote ${Math.floor(i / SEED_TITLES.length) + 1}`,
    operationType: SEED_KINDS[i % SEED_KINDS.length],
    riskLevel: i % 7 === 3 ? "high" : "normal",
    accountName: ACCOUNT_NAMES["acc-1"],
    ...(error ? { error } : {}),
  }));
}

const SEEDS = {
  // Done, with failures in two groups (rate limit twice, authorization once).
  "finished-with-failures": (now) => ({
    runId: "run-finished",
    status: "finished",
    createdAt: new Date(now - 50 * MINUTE).toISOString(),
    finishedAt: new Date(now - 45 * MINUTE).toISOString(),
    scope: { batchId: "batch-seed", accountId: "acc-1" },
    items: seedItems([["done"], ["failed", RATE_LIMIT_FAILURE], ["done"], ["failed", RATE_LIMIT_FAILURE], ["failed", AUTHORIZATION_FAILURE]]),
  }),
  // Stopped before its first item started.
  "cancelled-before-start": (now) => ({
    runId: "run-cancelled",
    status: "cancelled",
    createdAt: new Date(now - 30 * MINUTE).toISOString(),
    finishedAt: new Date(now - 29 * MINUTE).toISOString(),
    scope: { accountId: "acc-1", label: "Loja Centro" },
    items: seedItems([["cancelled"], ["cancelled"], ["cancelled"]]),
  }),
  // 30 listings under way: two failed, one done, the fourth running, the rest queued.
  "thirty-items": (now) => ({
    runId: "run-thirty",
    status: "running",
    createdAt: new Date(now - 5 * MINUTE).toISOString(),
    scope: { accountId: "acc-1", label: "Loja Centro" },
    items: seedItems(
      Array.from({ length: 30 }, (_, i) => (i === 0 || i === 2 ? ["failed", RATE_LIMIT_FAILURE] : i === 1 ? ["done"] : i === 3 ? ["running"] : ["queued"])),
    ),
  }),
};

export const EXECUTION_RUN_SEEDS = Object.keys(SEEDS);

// Puts a seeded run at the head of the state's runs (replacing one of the same id) and gives it.
export function seedExecutionRun(state, name, { frozen = false } = {}) {
  const make = SEEDS[name];
  if (!make) throw new TypeError(`stand-in panel: no execution run seed ${JSON.stringify(name)}; there are ${EXECUTION_RUN_SEEDS.join(", ")}`);
  const run = { ...make(Date.now()), ...(frozen ? { frozen: true } : {}) };
  state.executionRuns = [run, ...state.executionRuns.filter((r) => r.runId !== run.runId)];
  return run;
}

// ---- Batches

function batchesOf(state) {
  const batches = new Map();
  for (const p of state.proposals) {
    if (!p.batchId) continue;
    if (!batches.has(p.batchId)) batches.set(p.batchId, []);
    batches.get(p.batchId).push(p);
  }
  return [...batches].map(([batchId, members]) => {
    const kinds = new Map();
    for (const p of members) kinds.set(p.operationType, (kinds.get(p.operationType) ?? 0) + 1);
    return {
      batchId,
      label: state.proposalBatchLabels?.[batchId] ?? null,
      accountId: members[0].accountId,
      accountName: members[0].accountName,
      approved: members.filter((p) => isAwaitingExecution(p) && !isExpired(p)).length,
      pendingApproval: members.filter((p) => p.status === "pending" && !isExpired(p)).length,
      total: members.length,
      operationTypes: [...kinds].map(([operationType, count]) => ({ operationType, count })).sort((a, b) => b.count - a.count),
      riskCounts: { fiscal: members.filter((p) => p.riskLevel === "fiscal").length, high: members.filter((p) => p.riskLevel === "high").length },
    };
  });
}

// ---- Autonomy policies

function validPolicy(body) {
  if (typeof body?.operationType !== "string" || body.operationType.trim() === "") return "Informe o tipo de operação.";
  const cap = body.maxActionsPerHour;
  if (!Number.isInteger(cap) || cap < 1 || cap > 10_000) return "O teto por hora precisa ser um número inteiro entre 1 e 10.000.";
  if (typeof body.allAccounts !== "boolean") return "Diga se a política vale para todas as contas.";
  return null;
}

// ---- Clean-up

const CLEANUP_STATUSES = ["expired", "rejected", "cancelled", "failed", "stale", "execution_interrupted"];

// A pending or approved proposal past its expiry counts as expired, as the panel closes it so.
function cleanupStatus(p) {
  if (p.status === "pending" && isExpired(p)) return "expired";
  return p.status;
}

const cleanable = (state, statuses, accountId) =>
  state.proposals.filter((p) => statuses.includes(cleanupStatus(p)) && (!accountId || p.accountId === accountId));

// ---- Queue seeds

const generated = (now, i, fields) => ({
  id: `prop-gen-${String(i + 1).padStart(2, "0")}`,
  accountId: i % 2 === 0 ? "acc-1" : "acc-2",
  accountName: ACCOUNT_NAMES[i % 2 === 0 ? "acc-1" : "acc-2"],
  operationType: "listing.price.update",
  targetId: `MLB47${String(1000000 + i).padStart(8, "0")}`,
  targetTitle: `${SEED_TITLES[i % SEED_TITLES.length]} — item ${i + 1}`,
  requestedChange: { price: 100 + i },
  previousValues: { price: 110 + i },
  rationale: "Preço acima da mediana dos concorrentes diretos.",
  riskLevel: i % 5 === 0 ? "high" : "normal",
  expiresAt: new Date(now + 20 * HOUR).toISOString(),
  createdAt: new Date(now - 2 * HOUR).toISOString(),
  batchId: null,
  status: "pending",
  requiredApprovals: 1,
  approvals: [],
  ...fields,
});

const QUEUE_SEEDS = {
  // Nothing pending, approved or measured.
  empty: (state) => {
    state.proposals = state.proposals.filter((p) => p.status !== "pending" && !isAwaitingExecution(p));
    state.outcomeVerifications = [];
  },
  // Fifty pending in place of the fixtures' pending ones: the queue's limit.
  "fifty-pending": (state, now) => {
    state.proposals = [...state.proposals.filter((p) => p.status !== "pending"), ...Array.from({ length: 50 }, (_, i) => generated(now, i))];
  },
  // Twenty-three approved in place of the fixtures' approved ones, two of them expired: three pages of ten.
  "twenty-three-approved": (state, now) => {
    state.proposals = [
      ...state.proposals.filter((p) => !isAwaitingExecution(p)),
      ...Array.from({ length: 23 }, (_, i) =>
        generated(now, i, { status: "approved", approvedAt: new Date(now - HOUR).toISOString(), ...(i === 4 || i === 15 ? { expiresAt: new Date(now - HOUR).toISOString() } : {}) }),
      ),
    ];
  },
  // Sixty approved: more than the list shows.
  "sixty-approved": (state, now) => {
    state.proposals = [
      ...state.proposals.filter((p) => !isAwaitingExecution(p)),
      ...Array.from({ length: 60 }, (_, i) => generated(now, i, { status: "approved", approvedAt: new Date(now - HOUR).toISOString() })),
    ];
  },
  // The interrupted proposal stops midway every time and stays in the queue.
  "interrupted-returns": (state) => {
    const p = findProposal(state, "prop-interrupted");
    if (p) p.stuck = true;
  },
  // An approved proposal already past its expiry, beside the interrupted one.
  "expired-approved": (state, now) => {
    state.proposals.push(
      generated(now, 90, {
        id: "prop-approved-expired",
        accountId: "acc-2",
        accountName: ACCOUNT_NAMES["acc-2"],
        targetTitle: "Balde dobrável 10 litros",
        status: "approved",
        approvedAt: new Date(now - 30 * HOUR).toISOString(),
        expiresAt: new Date(now - 2 * HOUR).toISOString(),
      }),
    );
  },
  // prop-1 gets its approval while the second execute-all page is asked for.
  "approval-between-pages": (state) => {
    const p = findProposal(state, "prop-1");
    if (p) p.approvedOnExecuteAllCall = 2;
  },
};

export const PROPOSAL_QUEUE_SEEDS = Object.keys(QUEUE_SEEDS);

// Changes the queues of the state as the named seed says; seeds combine.
export function seedProposalQueue(state, name) {
  const apply = QUEUE_SEEDS[name];
  if (!apply) throw new TypeError(`stand-in panel: no proposal queue seed ${JSON.stringify(name)}; there are ${PROPOSAL_QUEUE_SEEDS.join(", ")}`);
  apply(state, Date.now());
}

// A proposal another screen's request makes: it joins the pending queue like any other, waiting
// a day for one approval. `fields` names at least its id, account, operation and target.
export function queuePendingProposal(state, fields) {
  const now = Date.now();
  const proposal = {
    riskLevel: "normal",
    expiresAt: new Date(now + 86_400_000).toISOString(),
    createdAt: new Date(now).toISOString(),
    batchId: null,
    status: "pending",
    approvals: [],
    requiredApprovals: 1,
    ...fields,
  };
  state.proposals.push(proposal);
  return proposal;
}

const accountKnown = (state, accountId) => state.accounts.some((a) => a.id === accountId);
const accountNotFound = () => error(404, "Cliente não encontrado.", "account_not_found");

export const HANDLERS = {
  proposalsPending: ({ state, query }) =>
    json(200, { proposals: state.proposals.filter((p) => p.status === "pending").slice(0, limitOf(query, 50)).map(pendingView) }),
  proposalsApprovedAwaitingExecution: ({ state, query }) =>
    json(200, { proposals: state.proposals.filter(isAwaitingExecution).slice(0, limitOf(query, 50)).map(approvedView) }),

  approveProposal: ({ state, params, who }) => {
    const { answer, refusal } = approve(findProposal(state, params.proposalId), who);
    return refusal ?? json(200, answer);
  },
  approveSelectedProposals: ({ state, who, body }) => {
    const refused = wrongPassword(who, body?.currentPassword);
    if (refused) return refused;
    const ids = body?.proposalIds;
    if (!Array.isArray(ids) || ids.length === 0 || !ids.every((id) => typeof id === "string")) {
      return error(400, "Escolha ao menos uma proposta.", "proposal_ids_required");
    }
    return json(200, { results: ids.map((id) => bulkResult(id, approve(findProposal(state, id), who))) });
  },
  approveAllProposals: ({ state, who, body }) => {
    const refused = wrongPassword(who, body?.currentPassword);
    if (refused) return refused;
    const pending = state.proposals.filter((p) => p.status === "pending");
    return json(200, { results: pending.map((p) => bulkResult(p.id, approve(p, who))) });
  },

  executeProposal: ({ state, params }) => {
    const proposal = findProposal(state, params.proposalId);
    return executable(proposal) ?? json(200, { ok: true, ...execute(proposal) });
  },
  // One page of the approved queue, in its order: expired ones are refused and closed, a stuck one
  // stops midway again and stays, a failing one fails and leaves; the rest are executed.
  executeAllProposals: ({ state, who, body }) => {
    const refused = wrongPassword(who, body?.currentPassword);
    if (refused) return refused;
    state.executeAllCalls += 1;
    for (const p of state.proposals) {
      if (p.status === "pending" && p.approvedOnExecuteAllCall === state.executeAllCalls) {
        p.status = "approved";
        p.approvedAt = new Date().toISOString();
      }
    }
    const max = Number.isInteger(body?.maxProposals) && body.maxProposals >= 0 ? body.maxProposals : 10;
    const page = state.proposals.filter(isAwaitingExecution).slice(0, max);
    const results = page.map((p) => {
      if (isExpired(p) && p.status !== "execution_interrupted") {
        p.status = "expired";
        return { proposalId: p.id, outcome: "error", detail: "A proposta expirou e foi recusada pelo Quorvane." };
      }
      if (p.stuck) {
        p.status = "execution_interrupted";
        return { proposalId: p.id, outcome: "error", detail: "A execução parou no meio; a proposta continua na fila." };
      }
      if (p.executionFailure) {
        p.status = "failed";
        return { proposalId: p.id, outcome: "error", detail: p.executionFailure };
      }
      execute(p);
      return { proposalId: p.id, outcome: "executed", detail: "Executada." };
    });
    return json(200, { results });
  },

  outcomeVerificationsPending: ({ state, query }) =>
    json(200, { verifications: state.outcomeVerifications.slice(0, limitOf(query, 50)) }),
  acknowledgeOutcomeVerification: ({ state, params, body }) => {
    const found = state.outcomeVerifications.find((v) => v.id === params.verificationId);
    if (!found || (body?.accountId !== undefined && body.accountId !== found.accountId)) {
      return error(404, "Verificação não encontrada.", "outcome_verification_not_found");
    }
    found.status = "acknowledged";
    return json(200, { ok: true });
  },

  // Reverses what can be reversed, pauses a publication, and says why the rest was not tried.
  undoProposals: ({ state, who, body }) => {
    const refused = wrongPassword(who, body?.currentPassword);
    if (refused) return refused;
    const ids = body?.proposalIds;
    if (!Array.isArray(ids) || ids.length === 0 || !ids.every((id) => typeof id === "string")) {
      return error(400, "Escolha ao menos uma proposta.", "proposal_ids_required");
    }
    const results = ids.map((proposalId) => {
      const verification = state.outcomeVerifications.find((v) => v.proposalId === proposalId);
      const kind = verification?.operationType ?? findProposal(state, proposalId)?.operationType;
      if (!kind) return { proposalId, outcome: "error", detail: "Proposta não encontrada." };
      if (kind === "listing.content.update" || kind === "promotion.item.indicate") return { proposalId, outcome: "reversed", detail: "Valor anterior reaplicado." };
      if (kind === "listing.publish") return { proposalId, outcome: "paused", detail: "Anúncio pausado." };
      if (kind === "inventory.stock.update") return { proposalId, outcome: "skipped_irreversible", detail: "Estoque não tem desfazer." };
      return { proposalId, outcome: "error", detail: `A operação "${kind}" não tem desfazer.` };
    });
    return json(200, { results });
  },

  cleanupProposalCount: ({ state, query }) => {
    const statuses = query.getAll("statuses");
    const accountId = query.get("accountId");
    return json(200, { total: cleanable(state, statuses, accountId).length });
  },
  // Deletes for good what never changed a listing; closes, without deleting, what stopped midway.
  runProposalCleanup: ({ state, who, body }) => {
    const refused = wrongPassword(who, body?.currentPassword);
    if (refused) return refused;
    const statuses = body?.statuses;
    if (!Array.isArray(statuses) || statuses.length === 0 || !statuses.every((s) => CLEANUP_STATUSES.includes(s))) {
      return error(400, "Escolha ao menos um tipo de proposta para excluir.", "cleanup_statuses_required");
    }
    const chosen = cleanable(state, statuses, body.accountId);
    const byStatus = {};
    for (const p of chosen) byStatus[cleanupStatus(p)] = (byStatus[cleanupStatus(p)] ?? 0) + 1;
    const deleted = chosen.filter((p) => p.status !== "execution_interrupted");
    for (const p of chosen) if (p.status === "execution_interrupted") p.status = "closed";
    state.proposals = state.proposals.filter((p) => !deleted.includes(p));
    return json(200, { deleted: deleted.length, byStatus });
  },

  rejectProposal: ({ state, params, body, who }) => {
    const reason = typeof body?.reason === "string" ? body.reason.trim() : "";
    if (reason === "") return error(400, "Informe o motivo da rejeição.", "rejection_reason_required");
    if (typeof body?.category !== "string" || body.category === "") return error(400, "Escolha o tipo da recusa.", "rejection_category_required");
    if (!REJECTION_CATEGORIES.includes(body.category)) return error(400, "Tipo de recusa desconhecido.", "rejection_category_invalid");
    const proposal = findProposal(state, params.proposalId);
    if (!proposal) return proposalNotFound();
    if (proposal.status !== "pending" && !isAwaitingExecution(proposal)) return error(409, "Esta proposta não pode mais ser rejeitada.", "proposal_not_rejectable");
    proposal.status = "rejected";
    proposal.rejection = { reason, category: body.category, userId: who.user.id, at: new Date().toISOString() };
    return json(200, { ok: true });
  },
  deleteProposal: ({ state, params }) => {
    const before = state.proposals.length;
    state.proposals = state.proposals.filter((p) => p.id !== params.proposalId);
    return before === state.proposals.length ? proposalNotFound() : json(200, { deleted: 1 });
  },

  enqueueProposalExecutionRun: ({ state, who, body, newId }) => {
    const refused = wrongPassword(who, body?.currentPassword);
    if (refused) return refused;
    const { batchId, accountId, label } = body ?? {};
    if (!batchId && !accountId) return error(400, "Escolha um lote ou um cliente para executar.", "execution_scope_required");
    if (accountId && !accountKnown(state, accountId)) return accountNotFound();
    const busy = queuedElsewhere(state);
    const ready = (p) => isAwaitingExecution(p) && !isExpired(p) && !busy.has(p.id);
    let chosen;
    if (batchId) {
      const members = state.proposals.filter((p) => p.batchId === batchId);
      if (members.length === 0) return error(404, "Lote não encontrado.", "batch_not_found");
      if (accountId && members[0].accountId !== accountId) return error(400, "O lote é de outro cliente.", "batch_account_mismatch");
      chosen = members.filter(ready);
      if (chosen.length === 0) return error(409, "Nada deste lote está aprovado aguardando execução.", "nothing_to_execute");
    } else {
      chosen = state.proposals.filter((p) => p.accountId === accountId && ready(p));
      if (chosen.length === 0) return error(409, "Este cliente não tem propostas aprovadas aguardando execução.", "nothing_to_execute");
    }
    const scope = Object.fromEntries(Object.entries({ label, batchId, accountId }).filter(([, v]) => typeof v === "string" && v !== ""));
    const run = { runId: newId("run"), status: "queued", createdAt: new Date().toISOString(), scope, items: chosen.map((p, i) => runItem(p, i + 1)) };
    for (const p of chosen) delete p.executionFailure;
    state.executionRuns.unshift(run);
    return json(201, runView(run));
  },
  proposalExecutionRun: ({ state, params }) => {
    const run = findRun(state, params.runId);
    if (!run) return runNotFound();
    advanceRun(state, run);
    return json(200, runView(run));
  },
  proposalExecutionRuns: ({ state, query }) => {
    for (const run of state.executionRuns) advanceRun(state, run);
    return json(200, { runs: state.executionRuns.slice(0, limitOf(query, 20)).map(runSummary) });
  },
  cancelProposalExecutionRun: ({ state, params }) => {
    const run = findRun(state, params.runId);
    if (!run) return runNotFound();
    let cancelled = 0;
    for (const item of run.items) {
      if (item.state === "queued") {
        item.state = "cancelled";
        cancelled++;
      }
    }
    if (isRunActive(run)) settleRunStatus(run);
    return json(200, { cancelled });
  },

  proposalBatches: ({ state, query }) => {
    const status = query.get("status");
    const accountId = query.get("accountId");
    const batches = batchesOf(state)
      .filter((b) => !accountId || b.accountId === accountId)
      .filter((b) => (status === "approved" ? b.approved + b.pendingApproval > 0 : status === "pending" ? b.pendingApproval > 0 : true))
      .sort((a, b) => (b.approved > 0) - (a.approved > 0));
    return json(200, { batches: batches.slice(0, limitOf(query, 50)) });
  },

  autonomyPolicyMeasurement: ({ state, params }) => {
    if (!accountKnown(state, params.accountId)) return accountNotFound();
    return json(200, { rows: state.autonomyMeasurements[params.accountId] ?? [] });
  },
  signAutonomyPolicy: ({ state, params, body, who, newId }) => {
    if (!accountKnown(state, params.accountId)) return accountNotFound();
    const invalid = validPolicy(body);
    if (invalid) return error(400, invalid, "invalid_autonomy_policy");
    const policy = {
      id: newId("pol"),
      accountId: params.accountId,
      operationType: body.operationType,
      maxActionsPerHour: body.maxActionsPerHour,
      allAccounts: body.allAccounts,
      status: "active",
      signedBy: who.user.id,
      signedAt: new Date().toISOString(),
    };
    state.autonomyPolicies.push(policy);
    return json(201, { policy });
  },
  autonomyPolicies: ({ state, params }) => {
    if (!accountKnown(state, params.accountId)) return accountNotFound();
    // Revoked policies come too, with revokedAt set, for the account's history.
    return json(200, { policies: state.autonomyPolicies.filter((p) => p.allAccounts || p.accountId === params.accountId) });
  },
  revokeAutonomyPolicy: ({ state, params, who }) => {
    const policy = state.autonomyPolicies.find((p) => p.id === params.policyId);
    if (!policy) return error(404, "Política não encontrada.", "autonomy_policy_not_found");
    policy.status = "revoked";
    policy.revokedAt = new Date().toISOString();
    policy.revokedBy = who.user.username;
    return json(200, { policy });
  },
  circuitBreakerStatus: ({ state, params }) => {
    if (!accountKnown(state, params.accountId)) return accountNotFound();
    return json(200, state.circuitBreakers[params.accountId]?.[params.breakerKey] ?? { tripped: false, trippedReason: null });
  },
  resetCircuitBreaker: ({ state, params }) => {
    if (!accountKnown(state, params.accountId)) return accountNotFound();
    const breakers = (state.circuitBreakers[params.accountId] ??= {});
    breakers[params.breakerKey] = { tripped: false, trippedReason: null };
    return json(200, { ok: true, breakerKey: params.breakerKey, tripped: false });
  },
};
