// The words for proposal execution runs: phase, sentence, scope, items, failure origin, stopping
// and batches. Shared by the top strip's run indicator and the executions screen.
import { MISSING } from "@/ui/format/numbers";
import type { Tone } from "@/ui/widgets/tone";

export type ItemState = "queued" | "running" | "done" | "failed" | "cancelled";
export type RunPhase = "queued" | "running" | "nothing_executed" | "finished";

export interface RunCounts {
  queued?: number;
  running?: number;
  done?: number;
  failed?: number;
  cancelled?: number;
}

export interface RunItem {
  state?: ItemState | string;
  position?: number;
}

// What these words read of a run: the list's summary and the detail both are one.
export interface ExecutionRun {
  runId: string;
  status?: string;
  counts?: RunCounts;
  progress?: { done?: number; total?: number; percent?: number };
  total?: number;
  finishedAt?: string | null;
  createdAt?: string;
  scope?: { label?: string | null; batchId?: string | null; accountId?: string | null };
}

// A count the server may leave out or send unreadable reads as 0.
export const countOf = (value: unknown): number => (typeof value === "number" && Number.isFinite(value) ? value : 0);
export const noun = (count: number, one: string, many: string) => (count === 1 ? one : many);

function counts(run: ExecutionRun) {
  const c = run.counts ?? {};
  return { queued: countOf(c.queued), running: countOf(c.running), done: countOf(c.done), failed: countOf(c.failed), cancelled: countOf(c.cancelled) };
}

export function isRunActive(run: Pick<ExecutionRun, "status"> | null | undefined): boolean {
  return run?.status === "queued" || run?.status === "running";
}

export function runProgress(run: ExecutionRun): { done: number; total: number; percent: number } {
  const p = run.progress ?? {};
  return { done: countOf(p.done), total: countOf(p.total ?? run.total), percent: Math.min(100, Math.max(0, countOf(p.percent))) };
}

// The figures as drawn: a count the run did not say is the dash, not a zero.
export const countText = (n: number | undefined) => (typeof n === "number" && Number.isFinite(n) ? String(n) : MISSING);

export const runProgressText = (run: ExecutionRun) => `${countText(run.progress?.done)} de ${countText(run.progress?.total ?? run.total)}`;

export const runPercentText = (run: ExecutionRun) => {
  const percent = run.progress?.percent;
  return typeof percent === "number" && Number.isFinite(percent) ? `${Math.min(100, Math.max(0, percent))}%` : MISSING;
};

export function runPhase(run: ExecutionRun): RunPhase {
  const c = counts(run);
  if (c.queued + c.running > 0 || !run.finishedAt) return c.done + c.failed + c.cancelled > 0 ? "running" : "queued";
  return run.status === "cancelled" ? "nothing_executed" : "finished";
}

const PHASE_LABELS: Record<RunPhase, string> = {
  queued: "Na fila",
  running: "Executando",
  nothing_executed: "Cancelado",
  finished: "Concluído",
};

export function runPhaseLabel(phase: RunPhase): string {
  return PHASE_LABELS[phase];
}

export function runPhaseTone(run: ExecutionRun): Tone {
  switch (runPhase(run)) {
    case "finished":
      return counts(run).failed > 0 ? "negative" : "positive";
    case "running":
      return "accent";
    default:
      return "neutral";
  }
}

// "a", "a e b", "a, b e c".
export function joinWithAnd(parts: string[]): string {
  if (parts.length <= 1) return parts.join("");
  return `${parts.slice(0, -1).join(", ")} e ${parts[parts.length - 1]}`;
}

export function runSentence(run: ExecutionRun): string {
  const c = counts(run);
  const said = run.counts ?? {};
  switch (runPhase(run)) {
    case "queued": {
      const total = run.total ?? run.progress?.total;
      return `${countText(total)} ${noun(countOf(total), "anúncio", "anúncios")} na fila — o Quorvane vai começar em instantes.`;
    }
    case "running":
      return `Executando ${runProgressText(run)} — você pode sair desta tela, o trabalho continua.`;
    case "nothing_executed":
      return "Cancelado antes de começar — nada foi alterado no Mercado Livre.";
    case "finished": {
      const parts = [`${countText(said.done)} ${noun(countOf(said.done), "feito", "feitos")}`];
      if (c.failed > 0) parts.push(`${c.failed} com erro`);
      if (c.cancelled > 0) parts.push(`${c.cancelled} ${noun(c.cancelled, "cancelado", "cancelados")} antes de começar`);
      return `Concluído — ${joinWithAnd(parts)}.`;
    }
  }
}

export function runScopeLabel(scope: ExecutionRun["scope"]): string {
  const label = scope?.label?.trim();
  if (label) return label;
  if (scope?.batchId) return "Disparo de um lote";
  if (scope?.accountId) return "Disparo de uma conta";
  return "Disparo de propostas escolhidas";
}

const ITEM_STATES: Record<ItemState, { label: string; tone: Tone; rank: number }> = {
  failed: { label: "Falhou", tone: "negative", rank: 0 },
  running: { label: "Executando", tone: "accent", rank: 1 },
  queued: { label: "Na fila", tone: "neutral", rank: 2 },
  done: { label: "Feito", tone: "positive", rank: 3 },
  cancelled: { label: "Cancelado", tone: "neutral", rank: 4 },
};

const itemInfo = (state: string) => (Object.hasOwn(ITEM_STATES, state) ? ITEM_STATES[state as ItemState] : undefined);

export function itemStateLabel(state: string | undefined): string {
  if (state === undefined) return MISSING;
  return itemInfo(state)?.label ?? state;
}

export function itemStateTone(state: string | undefined): Tone {
  return (state !== undefined && itemInfo(state)?.tone) || "neutral";
}

export const RUN_ITEMS_SHOWN = 25;

// Failed first, then running, queued, done and cancelled, each in queue order; at most 25 unless
// all are asked for, with how many stay hidden.
export function orderedRunItems<T extends RunItem>(items: readonly T[], showAll = false): { shown: T[]; hidden: number } {
  const rank = (item: T) => (item.state !== undefined ? itemInfo(item.state)?.rank : undefined) ?? Object.keys(ITEM_STATES).length;
  const sorted = [...items].sort((a, b) => rank(a) - rank(b) || countOf(a.position) - countOf(b.position));
  const shown = showAll ? sorted : sorted.slice(0, RUN_ITEMS_SHOWN);
  return { shown, hidden: sorted.length - shown.length };
}

const RESPONSIBILITIES: Record<string, string> = {
  meli: "Mercado Livre",
  rate_limit: "Mercado Livre pediu para esperar",
  authorization: "Autorização da conta",
  request: "Dado enviado",
  quorvane: "Quorvane",
  unknown: "Origem não identificada",
};

const RESPONSIBILITY_TAG = /^\[MELI:([a-z_]+)\]\s*/i;

// A failure text without its "[MELI:<responsibility>]" tag, and the label of who is responsible.
export function splitRunError(message: string): { text: string; responsibility: string | null } {
  const match = RESPONSIBILITY_TAG.exec(message);
  if (!match) return { text: message, responsibility: null };
  const code = match[1].toLowerCase();
  return { text: message.slice(match[0].length), responsibility: Object.hasOwn(RESPONSIBILITIES, code) ? RESPONSIBILITIES[code] : code };
}

export function canCancelRun(run: ExecutionRun): boolean {
  return counts(run).queued > 0;
}

export function cancelRunQuestion(run: ExecutionRun): string {
  const c = counts(run);
  const base =
    c.queued === 1
      ? `Isto tira da fila ${c.queued} anúncio que ainda não começou.`
      : `Isto tira da fila ${c.queued} anúncios que ainda não começaram.`;
  return c.running > 0
    ? `${base} O anúncio que já está sendo executado agora vai até o fim — parar no meio deixaria a conta do cliente num estado incerto.`
    : base;
}

export function cancelRunResult(cancelled: number): string {
  if (cancelled <= 0) return "Nada foi tirado da fila: já não havia anúncio esperando para começar.";
  return cancelled === 1
    ? "1 anúncio saiu da fila. O que já estava em execução vai até o fim."
    : `${cancelled} anúncios saíram da fila. O que já estava em execução vai até o fim.`;
}

export interface ApprovedBatch {
  batchId: string;
  label?: string | null;
  accountId?: string;
  accountName?: string;
  approved?: number;
  pendingApproval?: number;
  total?: number;
  operationTypes?: { operationType?: string; count?: number }[];
  riskCounts?: { fiscal?: number; high?: number };
}

export function batchRunBlocker(batch: ApprovedBatch): string | null {
  if (countOf(batch.approved) > 0) return null;
  const waiting = countOf(batch.pendingApproval);
  if (waiting > 0) {
    return waiting === 1
      ? `${waiting} proposta ainda espera aprovação. Aprove primeiro para poder executar.`
      : `${waiting} propostas ainda esperam aprovação. Aprove primeiro para poder executar.`;
  }
  return "Nada deste lote está aprovado aguardando execução.";
}

export function batchName(batch: ApprovedBatch): string {
  return batch.label?.trim() || "Lote sem nome";
}

// "<count> × <label of the first kind>", plus how many other kinds there are.
export function batchOperationSummary(batch: ApprovedBatch, operationLabel: (operationType: string) => string): string | null {
  const types = batch.operationTypes ?? [];
  if (types.length === 0) return null;
  const { count, operationType } = types[0];
  const first = `${count ?? MISSING} × ${operationType === undefined ? MISSING : operationLabel(operationType)}`;
  const others = types.length - 1;
  return others > 0 ? `${first} e mais ${others} ${noun(others, "tipo", "tipos")}` : first;
}

export function batchRiskSummary(batch: ApprovedBatch): string | null {
  const fiscal = countOf(batch.riskCounts?.fiscal);
  const high = countOf(batch.riskCounts?.high);
  const parts = [fiscal > 0 ? `${fiscal} fiscal` : null, high > 0 ? `${high} de risco alto` : null].filter((p): p is string => p !== null);
  return parts.length > 0 ? parts.join(" · ") : null;
}

export function accountListingCount(count: number): string {
  return `${count} ${noun(count, "anúncio", "anúncios")}`;
}
