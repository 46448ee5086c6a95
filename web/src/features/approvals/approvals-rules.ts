// The approvals screen's rules: what each queue shows and how sure its count is, the strip's
// legends, the clean-up's words and summary, and the undo rule per kind. Pure: time comes in as
// `now` (epoch milliseconds).
import { isProposalExpired, type Proposal } from "@/domain/proposals/proposal";
import { MISSING } from "@/ui/format/numbers";
import type { Tone } from "@/ui/widgets/tone";
import type { CleanupResult } from "./approvals-answers";

export const QUEUE_LIMIT = 50;

// ---- Lists --------------------------------------------------------------------------------------

// The approved queue without what the user is handling in the pending list, plus approved
// proposals the user acted on that neither list holds any more.
export function visibleApproved<P extends { id: string }>(
  fetched: readonly P[],
  engagedPending: ReadonlyMap<string, unknown>,
  engagedApproved: ReadonlyMap<string, P>,
): P[] {
  const fetchedIds = new Set(fetched.map((p) => p.id));
  const kept = fetched.filter((p) => !engagedPending.has(p.id));
  const extra = [...engagedApproved.values()].filter((p) => !fetchedIds.has(p.id) && !engagedPending.has(p.id));
  return [...kept, ...extra];
}

export const withoutProposal = <C extends { operationProposalId: string | null }>(cases: readonly C[]): C[] =>
  cases.filter((c) => c.operationProposalId === null);

// ---- Counts -------------------------------------------------------------------------------------

export type QueueCount =
  | { kind: "loading" }
  | { kind: "exact"; count: number }
  | { kind: "atLeast"; count: number; reason: string }
  | { kind: "unmeasured"; reason: string };

export interface ListState {
  loading: boolean;
  failed: boolean;
  // How many records the request returned (the limit tells whether there may be more).
  fetched: number;
}

// The count of a list read with a limit: at least when the request came back full, not measured
// when it failed.
export function queueCount(list: ListState, count: number, reasons: { limit: string; failure: string }): QueueCount {
  if (list.loading) return { kind: "loading" };
  if (list.failed) return { kind: "unmeasured", reason: reasons.failure };
  if (list.fetched >= QUEUE_LIMIT) return { kind: "atLeast", count, reason: reasons.limit };
  return { kind: "exact", count };
}

export const COUNT_REASONS = {
  pending: { limit: "A fila mostra até 50 propostas pendentes por chamada — pode haver mais além destas.", failure: "falha ao carregar a fila pendente" },
  approved: { limit: "A fila mostra até 50 propostas aprovadas por chamada — pode haver mais além destas.", failure: "falha ao carregar as propostas aprovadas" },
  highRisk: {
    limit: "A fila mostra até 50 propostas pendentes por chamada — a contagem de alto risco pode estar incompleta.",
    failure: "falha ao carregar a fila pendente",
  },
  cases: { limit: "A busca lê até 50 casos abertos por chamada — pode haver mais sem proposta além destes.", failure: "falha ao carregar os casos abertos" },
  results: { limit: "A fila mostra até 50 verificações por chamada — pode haver mais além destas.", failure: "falha ao carregar as verificações de resultado" },
} as const;

// A tab's badge: nothing while loading.
export function tabBadge(count: QueueCount): { text: string; muted: boolean } | null {
  switch (count.kind) {
    case "loading":
      return null;
    case "unmeasured":
      return { text: "não medido", muted: true };
    case "atLeast":
      return { text: `pelo menos ${count.count}`, muted: false };
    case "exact":
      return { text: String(count.count), muted: false };
  }
}

export const expiredPendingCount = (pending: readonly Proposal[], now: number) =>
  pending.filter((p) => {
    const at = Date.parse(p.expiresAt ?? "");
    return Number.isFinite(at) && at <= now;
  }).length;

export const expiredApprovedCount = (approved: readonly Proposal[], now: number) => approved.filter((p) => isProposalExpired(p, now)).length;

export const highRiskCount = (pending: readonly Proposal[]) => pending.filter((p) => p.riskLevel === "high").length;

export const pendingLegend = (expired: number) => `${expired} ${expired === 1 ? "vencida" : "vencidas"}`;
export const approvedLegend = (expired: number) => `${expired} vencida(s)`;
export const highRiskLegend = (high: number, total: number) => `${high} de ${total} pendentes`;
export const CASES_LEGEND = "aguardando proposta";

// ---- Approve all --------------------------------------------------------------------------------

export const pendingProposalsWords = (n: number) => (n === 1 ? "proposta pendente" : "propostas pendentes");
export const approveAllIntro = (n: number) => `Serão aprovadas até ${n} ${pendingProposalsWords(n)} desta fila.`;
export const approveAllQuestion = (n: number) => `Confirma aprovar ${n} ${pendingProposalsWords(n)} agora?`;
export const approveAllButton = (n: number) => (n === 1 ? "Aprovar 1 proposta" : `Aprovar ${n} propostas`);
export const APPROVE_ALL_LIMIT_NOTE =
  'Este lote aprova até 50 propostas por vez (limite fixo do backend, sem paginação). Como a fila já mostra 50, pode haver mais propostas pendentes além destas — rode "Aprovar todas" de novo depois para pegar o restante.';

// ---- Execute all --------------------------------------------------------------------------------

export const approvedCountText = (a: number) => (a >= QUEUE_LIMIT ? `pelo menos ${a}` : String(a));

export function executeAllNotes(a: number, expired: number): { text: string; tone: Tone }[] {
  const notes: { text: string; tone: Tone }[] = [];
  if (a >= QUEUE_LIMIT) {
    notes.push({
      text: 'Esta lista mostra no máximo 50 propostas por vez, então a fila real pode ser maior. "Executar todas" segue em blocos de 10 até a fila esvaziar — não para nas 50 visíveis.',
      tone: "neutral",
    });
  }
  if (expired === 1) notes.push({ text: "1 delas já expirou e será recusada pelo Quorvane — o lote segue nas demais.", tone: "negative" });
  if (expired > 1) notes.push({ text: `${expired} delas já expiraram e serão recusadas pelo Quorvane — o lote segue nas demais.`, tone: "negative" });
  return notes;
}

export const executeAllIntro = (a: number) => `Há ${approvedCountText(a)} proposta(s) aprovada(s) aguardando execução.`;
export const executeAllQuestion = (a: number) =>
  `Confirma executar agora? Isto escreve na conta do cliente em ${approvedCountText(a)} proposta(s) aprovada(s), em páginas de 10, uma de cada vez dentro de cada página, até a fila esvaziar — pode levar vários minutos. Uma falha isolada não interrompe o lote; o resumo ao final mostra o que falhou e por quê.`;
export const executeAllButton = (a: number) => `Executar ${approvedCountText(a)} proposta(s)`;

// ---- Clean-up -----------------------------------------------------------------------------------

export const CLEANUP_STATUSES = [
  {
    value: "expired",
    label: "Vencidas",
    one: "vencida",
    many: "vencidas",
    closes: false,
    hint: "Passaram do prazo sem ninguém decidir. Nada foi alterado no Mercado Livre.",
  },
  { value: "rejected", label: "Recusadas", one: "recusada", many: "recusadas", closes: false, hint: "Alguém da equipe recusou. Nada foi alterado no Mercado Livre." },
  {
    value: "cancelled",
    label: "Canceladas",
    one: "cancelada",
    many: "canceladas",
    closes: false,
    hint: "Foram canceladas antes de sair da fila. Nada foi alterado no Mercado Livre.",
  },
  {
    value: "failed",
    label: "Que falharam",
    one: "que falhou",
    many: "que falharam",
    closes: false,
    hint: "A execução foi tentada e o Mercado Livre recusou. Nada foi alterado.",
  },
  {
    value: "stale",
    label: "Desatualizadas",
    one: "desatualizada",
    many: "desatualizadas",
    closes: false,
    hint: "O anúncio ou o preço mudou entre a aprovação e a execução, então nada foi aplicado. Se a mudança ainda fizer sentido, gere uma proposta nova.",
  },
  {
    value: "execution_interrupted",
    label: "Interrompidas no meio",
    one: "interrompida no meio",
    many: "interrompidas no meio",
    closes: true,
    hint: "A execução parou no meio e ninguém confirmou o que ficou aplicado. Estas não são apagadas: saem da fila como encerradas, e o registro continua guardado.",
  },
] as const;

export type CleanupStatus = (typeof CLEANUP_STATUSES)[number]["value"];
type CleanupEntry = (typeof CLEANUP_STATUSES)[number];

export const INITIAL_CLEANUP_STATUSES: readonly CleanupStatus[] = ["expired"];
export const CLEANUP_NONE_CHOSEN = "Escolha ao menos um tipo de proposta para excluir.";
export const CLEANUP_KEEPS_EXECUTED =
  "Propostas que chegaram a alterar um anúncio continuam guardadas — o registro do que foi feito na conta do cliente nunca é excluído.";
export const CLEANUP_INTERRUPTED_WARNING =
  "Encerrar não desfaz nada no Mercado Livre: a proposta sai da fila e o registro dela continua guardado. Conferir o que ficou aplicado na conta do cliente continua sendo trabalho seu.";

const entryOf = (status: string): CleanupEntry | undefined => CLEANUP_STATUSES.find((s) => s.value === status);

// The chosen statuses in the table's order, each once.
export const canonicalStatuses = (chosen: Iterable<string>): CleanupStatus[] => {
  const set = new Set(chosen);
  return CLEANUP_STATUSES.filter((s) => set.has(s.value)).map((s) => s.value);
};

// "a", "a e b", "a, b e c".
export function joinWords(words: readonly string[]): string {
  if (words.length <= 1) return words.join("");
  return `${words.slice(0, -1).join(", ")} e ${words[words.length - 1]}`;
}

const wordsOf = (statuses: readonly string[], plural: boolean) =>
  joinWords(statuses.map(entryOf).filter((e): e is CleanupEntry => e !== undefined).map((e) => (plural ? e.many : e.one)));

const closing = (statuses: readonly string[]) => statuses.filter((s) => entryOf(s)?.closes === true);
const deleting = (statuses: readonly string[]) => statuses.filter((s) => entryOf(s)?.closes === false);

export const cleanupScope = (clientName: string | null) => (clientName ? `do cliente ${clientName}` : "de todos os clientes");

export const cleanupCountKeyPart = (statuses: readonly string[]) => canonicalStatuses(statuses).join("+");

export function cleanupCountText(total: number, statuses: readonly string[], clientName: string | null): string {
  const chosen = canonicalStatuses(statuses);
  const scope = cleanupScope(clientName);
  if (total === 0) {
    const both = closing(chosen).length > 0 && deleting(chosen).length > 0;
    const action = both ? "a limpar" : closing(chosen).length > 0 ? "a encerrar" : "a excluir";
    return `Não há proposta ${wordsOf(chosen, false)} ${action} ${scope}.`;
  }
  return `${total} proposta(s) ${wordsOf(chosen, total !== 1)} ${scope}.`;
}

export const canContinueCleanup = (statuses: readonly string[], total: number | null) => statuses.length > 0 && total !== 0;

export function cleanupConfirmText(total: number | null, statuses: readonly string[], clientName: string | null): string {
  const chosen = canonicalStatuses(statuses);
  const verb = closing(chosen).length > 0 ? "tira da fila" : "exclui";
  const scope = cleanupScope(clientName);
  const text =
    total === null
      ? `Isto ${verb} TODAS as propostas ${wordsOf(chosen, true)} ${scope}. Não dá para desfazer.`
      : `Isto ${verb} ${total} proposta(s) ${wordsOf(chosen, total !== 1)} ${scope}. Não dá para desfazer.`;
  return closing(chosen).length > 0 ? `${text} ${CLEANUP_INTERRUPTED_WARNING}` : text;
}

export function cleanupButtonText(statuses: readonly string[]): string {
  const chosen = canonicalStatuses(statuses);
  const closed = wordsOf(closing(chosen), true);
  const deleted = wordsOf(deleting(chosen), true);
  if (closed && deleted) return `Excluir as ${deleted} e encerrar as ${closed}`;
  if (closed) return `Encerrar todas as ${closed}`;
  return `Excluir todas as ${deleted}`;
}

export interface CleanupAnswer {
  deleted: number;
  byStatus: Record<string, number>;
}

// The counts above zero; without a readable total, what the deletable statuses add up to.
export function readCleanupAnswer(answer: CleanupResult): CleanupAnswer {
  const byStatus: Record<string, number> = {};
  for (const [status, n] of Object.entries(answer.byStatus ?? {})) {
    if (n !== undefined && n > 0) byStatus[status] = n;
  }
  const deletable = Object.entries(byStatus).filter(([status]) => entryOf(status)?.closes !== true);
  return { deleted: answer.deleted ?? deletable.reduce((sum, [, n]) => sum + n, 0), byStatus };
}

const proposalsWord = (n: number) => (n === 1 ? "proposta" : "propostas");

// What the clean-up did: what was deleted, by status with the largest first, then what was closed.
export function cleanupSummary({ deleted, byStatus }: CleanupAnswer): string {
  const entries = Object.entries(byStatus)
    .map(([status, n]) => ({ entry: entryOf(status), status, n }))
    .filter((e) => e.n > 0);
  const deletedEntries = entries.filter((e) => e.entry?.closes !== true).sort((a, b) => b.n - a.n);
  const closedCount = entries.filter((e) => e.entry?.closes === true).reduce((sum, e) => sum + e.n, 0);
  if (deleted === 0 && closedCount === 0 && deletedEntries.length === 0) return "Nenhuma proposta foi excluída — não havia nada a limpar nesse escopo.";

  const parts: string[] = [];
  if (deleted > 0 || deletedEntries.length > 0) {
    const word = (e: (typeof deletedEntries)[number]) => (e.entry ? (e.n === 1 ? e.entry.one : e.entry.many) : e.status);
    const entry = (e: (typeof deletedEntries)[number]) => `${e.n} ${proposalsWord(e.n)} ${word(e)}`;
    if (deletedEntries.length === 0) parts.push(deleted === 1 ? "1 proposta excluída." : `${deleted} propostas excluídas.`);
    else if (deletedEntries.length === 1) parts.push(`${entry(deletedEntries[0])} ${deleted === 1 ? "excluída." : "excluídas."}`);
    else parts.push(`${deleted} propostas excluídas: ${deletedEntries.map(entry).join(", ")}.`);
  }
  if (closedCount > 0) {
    const closedStatuses = entries.filter((e) => e.entry?.closes === true).map((e) => e.status);
    parts.push(
      closedCount === 1
        ? `1 proposta ${wordsOf(closedStatuses, false)} encerrada — ela sai da fila, e o registro dela continua guardado.`
        : `${closedCount} propostas ${wordsOf(closedStatuses, true)} encerradas — elas saem da fila, e o registro delas continua guardado.`,
    );
  }
  return parts.join(" ");
}

// ---- Undo ---------------------------------------------------------------------------------------

export type UndoRule = { kind: "reverse"; label: string } | { kind: "pause"; label: string } | { kind: "none"; reason: string };

export const STOCK_NO_UNDO =
  "Devolver a quantidade anterior depois de vendas pode vender o que não existe — ajuste o estoque mestre, e a próxima proposta recalcula a partir dele.";

export function undoRule(kind: string | undefined): UndoRule {
  if (kind === "listing.content.update" || kind === "promotion.item.indicate") return { kind: "reverse", label: "Desfazer" };
  if (kind === "listing.publish") return { kind: "pause", label: "Pausar o anúncio" };
  if (kind === "inventory.stock.update") return { kind: "none", reason: STOCK_NO_UNDO };
  return { kind: "none", reason: `A operação "${kind ?? MISSING}" não tem desfazer definido nesta versão — nenhuma ação será tentada.` };
}

export const hasUndo = (kind: string | undefined) => undoRule(kind).kind !== "none";

export function undoOutcome(outcome: string | undefined): { label: string; tone: Tone } {
  if (outcome === "reversed") return { label: "Desfeito", tone: "positive" };
  if (outcome === "paused") return { label: "Pausado", tone: "positive" };
  if (outcome === "skipped_irreversible") return { label: "Sem desfazer", tone: "warning" };
  return { label: "Erro", tone: "negative" };
}

export const undoDescription = (n: number) =>
  `${n} proposta(s) selecionada(s). Cada uma vira uma proposta nova, criada, aprovada e executada por você agora — passando pelas mesmas verificações de sempre.`;

export const UNDO_WARNING =
  "Desfazer reaplica o valor anterior registrado, mas não apaga venda, mensagem ou avaliação que já aconteceu enquanto a mudança estava no ar.";

export function undoPublicationNote(publications: number): string | null {
  if (publications === 0) return null;
  const which = publications === 1 ? "a publicação selecionada" : `as ${publications} publicações selecionadas`;
  return `Para ${which}, o desfazer possível é pausar o anúncio: o Mercado Livre não permite despublicar, e o código do anúncio existe para sempre.`;
}

export const undoConfirmButton = (n: number) => (n === 1 ? "Confirmar desfazer de 1 proposta" : `Confirmar desfazer de ${n} propostas`);

export function undoToast(outcomes: readonly (string | undefined)[]): { tone: "success" | "error"; message: string; detail?: string } {
  const n = outcomes.length;
  const done = outcomes.filter((o) => o === "reversed" || o === "paused").length;
  const errors = outcomes.filter((o) => o !== "reversed" && o !== "paused" && o !== "skipped_irreversible").length;
  if (errors > 0) return { tone: "error", message: `${errors} de ${n} não foram desfeitas.`, detail: "Veja o detalhe de cada uma abaixo." };
  return { tone: "success", message: `${done} de ${n} desfeitas.` };
}

export const undoSelectionText = (n: number) => (n === 1 ? "1 selecionada para desfazer" : `${n} selecionadas para desfazer`);
export const withoutSignalToggle = (n: number) => (n === 1 ? "1 verificação sem variação perceptível" : `${n} verificações sem variação perceptível`);
