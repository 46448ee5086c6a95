// Customer service's pure rules: the case vocabulary, deadline bands and labels, the evidence
// lines, the reputation's tier, level and account status, tier gaps and quality status, and the
// recovery plans' texts.
import { isText, type Label, type Tone } from "@/domain/labels/tone";
import { formatDateTime, longDayLabel } from "@/ui/format/dates";
import { formatCount, isFiniteNumber } from "@/ui/format/numbers";
import type { RecoveryPlan, ServiceCase, Tier } from "./service-answers";

const CASE_TYPES: Record<string, string> = {
  claim: "Reclamação",
  return: "Devolução",
  cancellation: "Cancelamento",
  question: "Pergunta",
  message: "Mensagem",
  moderation: "Moderação",
  restriction: "Restrição de conta",
};

export const caseTypeLabel = (type: string | undefined) => (!isText(type) ? "—" : Object.hasOwn(CASE_TYPES, type) ? CASE_TYPES[type] : type);

export const WORKFLOW_STATUSES: readonly { code: string; label: string; tone: Tone }[] = [
  { code: "open", label: "Aberto", tone: "accent" },
  { code: "triage", label: "Em triagem", tone: "neutral" },
  { code: "waiting_client", label: "Aguardando o comprador", tone: "warning" },
  { code: "waiting_marketplace", label: "Aguardando o Mercado Livre", tone: "warning" },
  { code: "action_required", label: "Ação necessária", tone: "negative" },
  { code: "resolved", label: "Resolvido", tone: "positive" },
  { code: "dismissed", label: "Descartado", tone: "neutral" },
];

export const PRIORITIES: readonly { code: string; label: string; tone: Tone }[] = [
  { code: "critical", label: "Crítica", tone: "negative" },
  { code: "high", label: "Alta", tone: "warning" },
  { code: "medium", label: "Média", tone: "neutral" },
  { code: "low", label: "Baixa", tone: "neutral" },
];

const labelIn = (table: readonly { code: string; label: string; tone: Tone }[], code: string | null | undefined): Label => {
  const found = table.find((entry) => entry.code === code);
  return found ? { label: found.label, tone: found.tone } : { label: code ?? "—", tone: "neutral" };
};

export const workflowStatus = (code: string | null | undefined) => labelIn(WORKFLOW_STATUSES, code);
export const priority = (code: string | null | undefined) => labelIn(PRIORITIES, code);

// The statuses a case can be moved to: all but its own, in the table's order.
export const otherStatuses = (current: string | null | undefined) => WORKFLOW_STATUSES.filter((s) => s.code !== current);

export type DeadlineBand = "no_deadline" | "overdue" | "under_6h" | "between_6_and_24h" | "over_24h";

const MINUTE = 60_000;
const HOUR = 60 * MINUTE;
const DAY = 24 * HOUR;

const deadlineTime = (deadlineAt: string | null | undefined) => {
  if (!isText(deadlineAt)) return undefined;
  const time = Date.parse(deadlineAt);
  return Number.isNaN(time) ? undefined : time;
};

export function deadlineBand(deadlineAt: string | null | undefined, now: Date): DeadlineBand {
  const time = deadlineTime(deadlineAt);
  if (time === undefined) return "no_deadline";
  const left = time - now.getTime();
  if (left <= 0) return "overdue";
  if (left <= 6 * HOUR) return "under_6h";
  if (left <= DAY) return "between_6_and_24h";
  return "over_24h";
}

const BAND_TONE: Record<DeadlineBand, Tone> = {
  no_deadline: "neutral",
  overdue: "negative",
  under_6h: "negative",
  between_6_and_24h: "warning",
  over_24h: "neutral",
};

// A case already closed keeps its deadline's words but no longer calls for attention.
export const deadlineTone = (band: DeadlineBand, workflow: string | null | undefined): Tone =>
  workflow === "resolved" || workflow === "dismissed" ? "neutral" : BAND_TONE[band];

const whole = (ms: number, unit: number) => Math.max(1, Math.round(ms / unit));

export function deadlineLabel(deadlineAt: string | null | undefined, now: Date): string {
  const time = deadlineTime(deadlineAt);
  if (time === undefined) return "sem prazo informado";
  const left = time - now.getTime();
  if (left <= 0) {
    const late = -left;
    if (late < HOUR) return `vencido há ${whole(late, MINUTE)}min`;
    if (late < DAY) return `vencido há ${whole(late, HOUR)}h`;
    return `vencido há ${whole(late, DAY)}d`;
  }
  if (left > DAY) return `vence em ${whole(left, DAY)}d`;
  if (left < HOUR) return `faltam ${whole(left, MINUTE)}min`;
  return `faltam ${whole(left, HOUR)}h`;
}

export const caseReason = (c: ServiceCase) => (isText(c.reason) ? c.reason : isText(c.responseGuidance) ? c.responseGuidance : "Sem motivo detalhado no snapshot.");

// What the member rules read of a member.
interface MemberFields {
  id: string;
  display_name?: string | null;
  permission?: string | null;
}

export function responsibleName(assignedTo: string | null | undefined, members: readonly MemberFields[]): string {
  if (!isText(assignedTo)) return "sem responsável";
  const member = members.find((m) => m.id === assignedTo);
  return isText(member?.display_name) ? member.display_name : assignedTo;
}

// Only members with access to the account can be made responsible.
export const assignableMembers = <M extends MemberFields>(members: readonly M[]) => members.filter((m) => m.permission !== null && m.permission !== undefined);

// The decision case's screen; the id travels encoded as one path segment.
export const decisionCasePath = (decisionCaseId: string) => `/decisoes/${encodeURIComponent(decisionCaseId)}`;

const isEmptyObject = (value: object) => (Array.isArray(value) ? value.length === 0 : Object.keys(value).length === 0);

// Key and text of each piece of evidence worth showing.
export function evidenceEntries(evidence: Record<string, unknown> | null | undefined): [string, string][] {
  const entries: [string, string][] = [];
  for (const [key, value] of Object.entries(evidence ?? {})) {
    if (value === null || value === undefined) continue;
    if (typeof value === "string") {
      if (value.trim() !== "") entries.push([key, value]);
    } else if (typeof value === "object") {
      if (!isEmptyObject(value)) entries.push([key, JSON.stringify(value)]);
    } else entries.push([key, String(value)]);
  }
  return entries;
}

export const syncResultText = (snapshots: number | undefined, normalizedCases: number | undefined) =>
  `${formatCount(snapshots)} snapshot(s) reprocessado(s), ${formatCount(normalizedCases)} caso(s) atualizado(s). Não busca nada novo na MELI — só reprocessa o que já estava sincronizado.`;

// Reputation.

export const SELLER_TIERS = [
  { key: "none", label: "Sem selo" },
  { key: "base", label: "MercadoLíder" },
  { key: "gold", label: "MercadoLíder Gold" },
  { key: "platinum", label: "MercadoLíder Platinum" },
] as const;

export function tierIndex(powerSellerStatus: string | null | undefined): number {
  if (!isText(powerSellerStatus)) return 0;
  const status = powerSellerStatus.trim().toLowerCase();
  return status === "gold" ? 2 : status === "platinum" ? 3 : 1;
}

export const tierBarPercent = (index: number) => (index / (SELLER_TIERS.length - 1)) * 100;

export const tierBarText = (index: number) => `Patamar atual: ${SELLER_TIERS[index]?.label ?? "desconhecido"}`;

const LEVEL_TONE: Record<string, Tone> = {
  "5_green": "positive",
  "4_light_green": "positive",
  "3_yellow": "warning",
  "2_orange": "negative",
  "1_red": "negative",
};

export const levelTone = (levelId: string | null | undefined): Tone => (isText(levelId) && Object.hasOwn(LEVEL_TONE, levelId) ? LEVEL_TONE[levelId] : "neutral");

export interface AccountStatus {
  siteStatus?: string | null;
  listAllowed?: boolean | null;
  sellAllowed?: boolean | null;
}

export function accountStatusBadge(status: AccountStatus | null | undefined): Label {
  if (!status) return { label: "Status da conta não sincronizado", tone: "neutral" };
  if (isText(status.siteStatus) && status.siteStatus !== "active") return { label: `Conta restrita (${status.siteStatus})`, tone: "negative" };
  if (status.listAllowed === false || status.sellAllowed === false) return { label: "Restrição parcial (listar ou vender)", tone: "warning" };
  if (status.siteStatus === "active") return { label: "Ativa, sem restrição", tone: "positive" };
  return { label: "Status parcial", tone: "neutral" };
}

export function thermometerText(reputation: { available?: boolean | null; levelLabel?: string | null } | null | undefined): string {
  if (reputation?.available !== true) return "Perfil de reputação ainda não sincronizado a partir da MELI.";
  return isText(reputation.levelLabel) ? `Termômetro de reputação: ${reputation.levelLabel}` : "Termômetro de reputação não informado pela MELI nesta sincronização.";
}

export type RequirementStatus = "met" | "not_met" | "unavailable";

export const REQUIREMENT_STATUS: Record<RequirementStatus, Label> = {
  met: { label: "Cumpre", tone: "positive" },
  not_met: { label: "Não cumpre", tone: "negative" },
  unavailable: { label: "Indisponível", tone: "neutral" },
};

export interface TierProgress {
  tier: Tier;
  status: RequirementStatus;
  salesGap: number;
  revenueGap: number;
}

// A tier whose requirements did not come cannot be judged: unavailable, with no gap.
export function tierProgress(tiers: readonly Tier[], sales: { count?: number | null; revenue?: number | null }): TierProgress[] {
  const count = isFiniteNumber(sales.count) ? sales.count : 0;
  const revenue = isFiniteNumber(sales.revenue) ? sales.revenue : 0;
  return tiers.map((tier) => {
    const { minSales, minRevenue } = tier;
    if (!isFiniteNumber(minSales) || !isFiniteNumber(minRevenue)) return { tier, status: "unavailable", salesGap: 0, revenueGap: 0 };
    return {
      tier,
      status: count >= minSales && revenue >= minRevenue ? "met" : "not_met",
      salesGap: Math.max(0, minSales - count),
      revenueGap: Math.max(0, minRevenue - revenue),
    };
  });
}

export interface QualityReading {
  value?: number | null;
  available?: boolean | null;
  sourcePeriod?: string | null;
  note?: string | null;
  reason?: string | null;
}

// Met only strictly below the ceiling.
export function qualityStatus(reading: QualityReading | null | undefined, max: number | null | undefined): RequirementStatus {
  if (reading?.available !== true || !isFiniteNumber(reading.value) || !isFiniteNumber(max)) return "unavailable";
  return reading.value < max ? "met" : "not_met";
}

export const QUALITY_CARDS = [
  { key: "claims", label: "Reclamações", max: "maxClaimsRatePercent", note: "sourcePeriod" },
  { key: "mediatedClaims", label: "Reclamações mediadas", max: "maxMediatedClaimsRatePercent", note: "note" },
  { key: "cancellations", label: "Vendas canceladas", max: "maxCancellationRatePercent", note: "sourcePeriod" },
  { key: "wrongShipments", label: "Envios incorretos", max: "maxWrongShipmentRatePercent", note: "reason" },
] as const;

export function qualityNote(kind: "sourcePeriod" | "note" | "reason", reading: QualityReading | null | undefined): string | undefined {
  if (kind === "sourcePeriod") return isText(reading?.sourcePeriod) ? `Fonte: MELI, período ${reading.sourcePeriod}.` : undefined;
  const text = reading?.[kind];
  return isText(text) ? text : undefined;
}

export function evaluationWindowText(window: { from?: string | null; to?: string | null; description?: string | null } | null | undefined): string {
  const head = `Vendas concretizadas e faturamento na janela que a MELI avalia — ${window?.description ?? ""}`;
  const valid = (value: string | null | undefined) => isText(value) && !Number.isNaN(Date.parse(value));
  return valid(window?.from) && valid(window?.to) ? `${head} Janela atual: ${formatDateTime(window!.from)} a ${formatDateTime(window!.to)}.` : head;
}

// "Sem MLB vinculado" when the claims name neither the product nor its listing.
export function claimedProductLabel(title: string | null | undefined, mlb: string | null | undefined): string {
  if (isText(title) && isText(mlb)) return `${title} (${mlb})`;
  if (isText(title)) return title;
  if (isText(mlb)) return mlb;
  return "Sem MLB vinculado";
}

// Recovery plans.

const PLAN_STATUS: Record<string, string> = { draft: "Rascunho", active: "Ativo", completed: "Concluído", cancelled: "Cancelado" };

const capitalised = (text: string) => (text === "" ? text : text[0].toUpperCase() + text.slice(1));

export function planStatusLabel(status: string | null | undefined): string {
  if (!isText(status)) return "—";
  return Object.hasOwn(PLAN_STATUS, status) ? PLAN_STATUS[status] : capitalised(status.replace(/[_-]/g, " "));
}

const TARGET_NAMES: Record<string, string> = { overdue: "Casos com prazo vencido", unresolvedReputationCases: "Casos de reputação não resolvidos" };

export function targetName(name: string): string {
  if (Object.hasOwn(TARGET_NAMES, name)) return TARGET_NAMES[name];
  return capitalised(
    name
      .replace(/([a-z])([A-Z])/g, "$1 $2")
      .replace(/[_-]/g, " ")
      .toLowerCase(),
  );
}

export const targetValue = (value: unknown) =>
  value === null || value === undefined ? "—" : typeof value === "object" ? JSON.stringify(value) : String(value);

// Newest first, by the creation text as sent.
export const plansNewestFirst = <P extends { createdAt?: string | null }>(plans: readonly P[]) =>
  [...plans].sort((a, b) => (b.createdAt ?? "").localeCompare(a.createdAt ?? ""));

export const actionsByPriority = (actions: RecoveryPlan["actions"]) =>
  [...(actions ?? [])].sort((a, b) => (a.priority ?? Number.MAX_SAFE_INTEGER) - (b.priority ?? Number.MAX_SAFE_INTEGER));

export const planCreatedText = (createdAt: string | null | undefined) =>
  `Criado em ${isText(createdAt) && !Number.isNaN(Date.parse(createdAt)) ? formatDateTime(createdAt) : (createdAt ?? "—")}`;

export const planPeriodText = (from: string | null | undefined, to: string | null | undefined) => `${longDayLabel(from)} a ${longDayLabel(to)}`;

export const planCreatedMessage = (from: string | null | undefined, to: string | null | undefined) =>
  `Plano criado para o período ${planPeriodText(from, to)} — veja na lista abaixo.`;

export const DIAGNOSIS_LINES = [
  { key: "total", label: "Casos no período" },
  { key: "critical", label: "Prioridade crítica" },
  { key: "reputation", label: "Afetam reputação" },
  { key: "overdue", label: "Com prazo vencido" },
  { key: "resolved", label: "Já resolvidos" },
] as const;

// Each date only when filled.
export function recoveryPlanBody(dateFrom: string, dateTo: string): { dateFrom?: string; dateTo?: string } {
  return { ...(dateFrom.trim() ? { dateFrom: dateFrom.trim() } : {}), ...(dateTo.trim() ? { dateTo: dateTo.trim() } : {}) };
}
