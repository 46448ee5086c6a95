// The words of decision cases ("tratativas") every screen shows: statuses with their stage,
// priorities, sources, stages and the overdue rule. Pure: time comes in as `now` (epoch ms).
import { labelOf, type Label, type LabelTable } from "@/domain/labels/tone";

export type CaseStage = "novo" | "tratativa" | "resolvido";

export const CASE_STATUSES = ["open", "investigating", "waiting_approval", "executing", "monitoring", "resolved", "dismissed"] as const;
export type CaseStatus = (typeof CASE_STATUSES)[number];

export const CASE_STATUS: Readonly<Record<CaseStatus, Label & { stage: CaseStage }>> = {
  open: { label: "Aberto", tone: "accent", stage: "novo" },
  investigating: { label: "Investigando", tone: "neutral", stage: "tratativa" },
  waiting_approval: { label: "Aguardando aprovação", tone: "warning", stage: "tratativa" },
  executing: { label: "Executando", tone: "warning", stage: "tratativa" },
  monitoring: { label: "Monitorando", tone: "positive", stage: "tratativa" },
  resolved: { label: "Resolvido", tone: "positive", stage: "resolvido" },
  dismissed: { label: "Descartado", tone: "neutral", stage: "resolvido" },
};

export const isCaseStatus = (value: unknown): value is CaseStatus => typeof value === "string" && Object.hasOwn(CASE_STATUS, value);

export const caseStatusLabel = (status: string): Label => labelOf(CASE_STATUS, status);

// A status the table does not know is still open work, so it waits with the cases in progress.
export const caseStage = (status: string): CaseStage => (isCaseStatus(status) ? CASE_STATUS[status].stage : "tratativa");

export const isCaseClosed = (status: string) => status === "resolved" || status === "dismissed";

export const CASE_PRIORITIES = ["critical", "high", "medium", "low"] as const;

export const CASE_PRIORITY: LabelTable = {
  critical: { label: "Crítico", tone: "negative" },
  high: { label: "Alto", tone: "warning" },
  medium: { label: "Médio", tone: "neutral" },
  low: { label: "Baixo", tone: "neutral" },
};

export const casePriorityLabel = (priority: string): Label => labelOf(CASE_PRIORITY, priority);

// Unknown priorities sort after the known ones.
export const casePriorityRank = (priority: string): number => {
  const rank = (CASE_PRIORITIES as readonly string[]).indexOf(priority);
  return rank === -1 ? CASE_PRIORITIES.length : rank;
};

export const CASE_SOURCES: Readonly<Record<string, string>> = {
  signal: "Sinal materializado automaticamente",
  system: "Atendimento/reputação materializado automaticamente",
  manual: "Criado manualmente (inclui via Chat)",
  finding: "Achado de análise",
};

export const caseSourceLabel = (source: string): string => (Object.hasOwn(CASE_SOURCES, source) ? CASE_SOURCES[source] : source);

export const CASE_STAGES: readonly CaseStage[] = ["novo", "tratativa", "resolvido"];

export const CASE_STAGE_LABEL: Readonly<Record<CaseStage, string>> = {
  novo: "Novos",
  tratativa: "Em tratativa",
  resolvido: "Resolvidos",
};

export const caseStageRank = (stage: CaseStage) => CASE_STAGES.indexOf(stage);

// Past its due time and still open. An unreadable due time is never overdue.
export function isCaseOverdue(dueAt: string | null | undefined, status: string, now: number): boolean {
  if (typeof dueAt !== "string" || dueAt.trim() === "") return false;
  const at = Date.parse(dueAt);
  return Number.isFinite(at) && at < now && !isCaseClosed(status);
}

export const OVERDUE_SUFFIX = " (atrasado)";
export const NO_ASSIGNEE = "sem responsável";

// The holder's name, else their id, else "sem responsável".
export const caseAssigneeName = (c: { assignedName?: string | null; assignedTo?: string | null }) =>
  c.assignedName?.trim() || c.assignedTo?.trim() || NO_ASSIGNEE;
