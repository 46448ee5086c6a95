// Consulting findings and tax-code research (in the state). Finding deadlines are set from the
// clock when the state is made; a transition or review outside the workflow is refused.
import { error, json } from "../common.mjs";

export const ROUTES = [
  ["consultingFindings", "GET", "/api/admin/findings"],
  ["updateConsultingFinding", "PATCH", "/api/admin/findings/:findingId"],
  ["ncmResearch", "GET", "/api/admin/ncm"],
  ["reviewNcmResearch", "POST", "/api/admin/ncm/:researchId/review"],
];

const DAY = 86_400_000;
const POLICY = "Toda classificação passa por um responsável fiscal antes de valer; o agente só sugere, com fonte oficial.";

function findingFixtures(now) {
  const at = (offset) => new Date(now + offset).toISOString();
  return [
    {
      id: "fnd-1",
      accountId: "acc-1",
      title: "Anúncio campeão sem estoque no Full",
      recommendation: "Envie reposição ao Full <b>hoje</b>.",
      category: "stock",
      severity: "critical",
      status: "open",
      source: "agente-estoque",
      item_id: "MLB4012345678",
      due_at: at(3 * DAY),
      evidence: { stock: 0, revenueLast30: 5210.5, note: "<img src=x onerror=alert(1)>" },
      created_at: at(-2 * DAY),
    },
    { id: "fnd-2", accountId: "acc-1", title: "ACOS acima do teto", recommendation: "Revise os lances.", category: "ads", severity: "medium", status: "accepted", source: "agente-ads", due_at: at(-2 * DAY), created_at: at(-5 * DAY) },
    { id: "fnd-3", accountId: "acc-1", title: "Título sem marca", recommendation: "Inclua a marca.", category: "content", severity: "low", status: "resolved", source: "agente-conteudo", created_at: at(-9 * DAY) },
    { id: "fnd-4", accountId: "acc-1", title: "Preço abaixo do concorrente", recommendation: "Nada a fazer.", category: "competition", severity: "info", status: "open", source: "agente-preco", due_at: "depois", created_at: at(-1 * DAY) },
    { id: "fnd-5", accountId: "acc-2", title: "Reclamações em alta", recommendation: "Responda as abertas.", category: "health", severity: "high", status: "open", source: "agente-saude", created_at: at(-1 * DAY) },
  ];
}

const NCM = [
  {
    id: "ncm-1",
    accountId: "acc-1",
    product_name: "Fone de ouvido Bluetooth",
    product_description: "Fone sem fio com estojo de carga.",
    candidate_ncm: "8518.30-00",
    candidate_description: "Fones de ouvido, mesmo combinados com microfone.",
    confidence: "high",
    status: "pending_review",
    alternatives: [{ ncm: "85176277", description: "Aparelhos receptores", reason: "tem rádio Bluetooth" }, { ncm: "851829" }],
    sources: [
      { title: "Tabela NCM", url: "https://gov.br/receitafederal/ncm" },
      { title: "Classificação fiscal", url: "https://portalunico.siscomex.gov.br/classif/#/sumario" },
      { title: "Fórum de importadores", url: "https://forum.example.com/ncm?q=gov.br" },
      { title: "Anotação do agente", url: "nota interna sem endereço" },
    ],
    review_note: null,
    created_at: "2026-12-01T10:00:00Z",
  },
  {
    id: "ncm-2",
    accountId: "acc-1",
    product_name: "Kit panos de microfibra",
    product_description: null,
    candidate_ncm: "630710",
    candidate_description: "Panos de limpeza.",
    confidence: "medium",
    status: "approved",
    alternatives: [],
    sources: [{ title: "TIPI", url: "https://www.gov.br/tipi" }],
    review_note: "Conferido na TIPI <i>vigente</i>.",
    created_at: "2026-12-03T10:00:00Z",
  },
  { id: "ncm-3", accountId: "acc-1", product_name: "Cabo USB", candidate_ncm: "85444200", confidence: "low", status: "rejected", alternatives: [], sources: [], review_note: "Fonte não oficial.", created_at: "2026-11-20T10:00:00Z" },
];

export function initialState() {
  return { findings: findingFixtures(Date.now()), ncmResearch: structuredClone(NCM) };
}

const MOVES = { open: ["accepted", "resolved", "dismissed"], accepted: ["resolved", "dismissed", "open"], resolved: ["open"], dismissed: ["open"] };
const strip = ({ accountId: _a, ...record }) => record;

export const HANDLERS = {
  consultingFindings: ({ state, query }) => {
    const accountId = query.get("accountId");
    if (!accountId) return error(400, "Informe a conta.", "account_required");
    const status = query.get("status");
    const category = query.get("category");
    const findings = state.findings.filter((f) => f.accountId === accountId && (!status || f.status === status) && (!category || f.category === category));
    return json(200, { findings: findings.map(strip) });
  },
  updateConsultingFinding: ({ state, params, body }) => {
    const finding = state.findings.find((f) => f.id === params.findingId);
    if (!finding) return error(404, "Achado não encontrado.", "finding_not_found");
    if (!(MOVES[finding.status] ?? []).includes(body?.status)) return error(409, "Este achado não pode ir para esse estado.", "invalid_transition");
    finding.status = body.status;
    return json(200, { finding: strip(finding) });
  },
  ncmResearch: ({ state, query }) => {
    const accountId = query.get("accountId");
    if (!accountId) return error(400, "Informe a conta.", "account_required");
    const status = query.get("status");
    const research = state.ncmResearch.filter((r) => r.accountId === accountId && (!status || r.status === status));
    return json(200, { research: research.map(strip), policy: POLICY });
  },
  reviewNcmResearch: ({ state, params, body }) => {
    const research = state.ncmResearch.find((r) => r.id === params.researchId);
    if (!research) return error(404, "Pesquisa não encontrada.", "ncm_not_found");
    if (research.status !== "pending_review") return error(409, "Esta pesquisa já foi decidida.", "ncm_already_reviewed");
    const note = typeof body?.note === "string" ? body.note.trim() : "";
    if (!["approved", "rejected"].includes(body?.decision) || note.length < 3 || note.length > 1000) return error(400, "Decisão ou nota inválida.", "invalid_review");
    research.status = body.decision;
    research.review_note = note;
    return json(200, { research: strip(research) });
  },
};
