// The rules of the dashboard's analyses: the today panel's clock, ages and windows, the
// recommendation labels, the coverage pages, checklist states, the best weekday and the month
// projection.
import type { Tone } from "@/domain/labels/tone";
import { formatMoney, isFiniteNumber, MISSING } from "@/ui/format/numbers";
import type { Checklist, LastWindow, ProjectionAnswer, ServerPagination, TodayAnswer, TodayCampaign, WeekdayRow } from "./ads-types";

// ---- Today

const saoPauloClock = new Intl.DateTimeFormat("pt-BR", { timeZone: "America/Sao_Paulo", hour: "2-digit", minute: "2-digit", hourCycle: "h23" });

// The marketplace's day is São Paulo's, whatever the machine's zone.
export function clockText(value: unknown): string {
  if (typeof value !== "string" && typeof value !== "number") return MISSING;
  const time = new Date(value).getTime();
  return Number.isNaN(time) ? MISSING : saoPauloClock.format(time);
}

export function ageText(minutes: unknown): string | null {
  if (!isFiniteNumber(minutes)) return null;
  if (minutes < 1) return "agora mesmo";
  if (minutes < 60) return `há ${Math.floor(minutes)} min`;
  const hours = Math.floor(minutes / 60);
  const rest = Math.floor(minutes - hours * 60);
  return rest === 0 ? `há ${hours}h` : `há ${hours}h${String(rest).padStart(2, "0")}`;
}

export const capturedToday = (today: TodayAnswer) => today.dataQuality?.status !== "no_capture_today" && today.latest != null;

export function captureSentence(today: TodayAnswer): string {
  const age = ageText(today.dataQuality?.lastCaptureAgeMinutes);
  return `Acumulado até a leitura das ${clockText(today.latest?.capturedAt)}${age ? ` (${age})` : ""} — ${today.captureCount ?? 0} captura(s) hoje.`;
}

export const MISSED_CAPTURE_MINUTES = 75;

export function lastWindowLines(w: LastWindow): { text: string; warnings: string[] } {
  const text =
    `${clockText(w.from)} → ${clockText(w.to)} (${w.minutes ?? MISSING} min) — ${formatMoney(w.investment)} investidos, ` +
    `${formatMoney(w.attributedRevenue)} atribuídos, ${w.clicks ?? 0} clique(s).`;
  const warnings: string[] = [];
  if (isFiniteNumber(w.minutes) && w.minutes > MISSED_CAPTURE_MINUTES) {
    warnings.push(`Janela de ${w.minutes} min: houve ciclo de captura perdido, então ela não é comparável às demais.`);
  }
  if (w.attributionRevised) warnings.push("A MELI revisou atribuição para trás nesta janela (variação negativa) — o número não é gasto negativo.");
  return { text, warnings };
}

const collator = new Intl.Collator("pt-BR");
const todayName = (c: TodayCampaign) => (c.name?.trim() ? c.name : c.campaignId);

export const TOP_CAMPAIGNS = 5;

export function topCampaigns(campaigns: readonly TodayCampaign[]): TodayCampaign[] {
  const spend = (c: TodayCampaign) => (isFiniteNumber(c.investment) ? c.investment : -Infinity);
  return [...campaigns].sort((a, b) => spend(b) - spend(a) || collator.compare(todayName(a), todayName(b))).slice(0, TOP_CAMPAIGNS);
}

export { todayName };

// ---- Recommendations

export const RECOMMENDATION_TYPES: Readonly<Record<string, { label: string; tone: Tone }>> = {
  pause_no_conversion: { label: "Pausar — sem conversão", tone: "negative" },
  pause_underperforming: { label: "Pausar — abaixo do esperado", tone: "negative" },
  activate_with_stock: { label: "Reativar — tem estoque", tone: "positive" },
  raise_budget_capped: { label: "Subir orçamento — travada no teto", tone: "positive" },
  budget_exhausting: { label: "Subir orçamento — esgotando", tone: "warning" },
  redistribute_budget: { label: "Realocar orçamento", tone: "accent" },
  weekend_budget_opportunity: { label: "Reforçar orçamento — fim de semana", tone: "accent" },
};

export const recommendationType = (type: unknown): { label: string; tone: Tone } =>
  typeof type === "string" && Object.hasOwn(RECOMMENDATION_TYPES, type)
    ? RECOMMENDATION_TYPES[type]
    : { label: typeof type === "string" ? type : MISSING, tone: "neutral" };

export const refreshSentence = (created: number | undefined, total: number | undefined) =>
  `${created ?? 0} recomendação(ões) nova(s) — ${total ?? 0} candidata(s) avaliada(s) nesta atualização.`;

export const DISCARD_MESSAGE = "Justifique o descarte com 3 a 500 caracteres.";

export function discardReasonError(text: string): string | null {
  const length = [...text.trim()].length;
  return length >= 3 && length <= 500 ? null : DISCARD_MESSAGE;
}

// The evidence as "key:" / value pairs, in the answer's order.
export function evidencePairs(evidence: unknown): [string, string][] {
  if (typeof evidence !== "object" || evidence === null || Array.isArray(evidence)) return [];
  return Object.entries(evidence).map(([key, value]) => [`${key}:`, typeof value === "string" ? value : JSON.stringify(value)]);
}

// ---- Coverage

export const COVERAGE_LIMIT = 20;

export function serverPage(offset: number, limit: number, total: number): { page: number; pageCount: number } {
  const pageCount = Math.max(1, Math.ceil(total / limit));
  return { page: Math.min(pageCount, Math.floor(offset / limit) + 1), pageCount };
}

// Where "previous" and "next" lead; null when they do nothing.
export const previousOffset = (offset: number, limit: number) => (offset <= 0 ? null : Math.max(0, offset - limit));
export const nextOffset = (pagination: Pick<ServerPagination, "nextOffset"> | undefined) =>
  isFiniteNumber(pagination?.nextOffset) ? pagination.nextOffset : null;

export function underperformingReason(row: { dragsDownCampaign?: boolean | null; roas?: number | null }): { label: string; tone: Tone } {
  if (row.dragsDownCampaign) return { label: "Puxa campanha p/ baixo", tone: "negative" };
  if (isFiniteNumber(row.roas) && row.roas < 1) return { label: "ROAS abaixo de 1x", tone: "warning" };
  return { label: "Performance", tone: "neutral" };
}

export const suggestionCampaignName = (categoryId: string) => `Categoria ${categoryId} — sugestão de cobertura`;

// ---- Checklists

export type ChecklistState = "awaiting_proposal" | "ready_to_confirm" | "confirmed" | "dismissed";

export function checklistState(c: Pick<Checklist, "status" | "proposalStatus">): ChecklistState {
  if (c.status === "confirmed") return "confirmed";
  if (c.status === "dismissed") return "dismissed";
  return c.proposalStatus === "executed" ? "ready_to_confirm" : "awaiting_proposal";
}

export const CHECKLIST_BADGES: Readonly<Record<ChecklistState, { label: string; tone: Tone }>> = {
  awaiting_proposal: { label: "Aguardando aprovação", tone: "neutral" },
  ready_to_confirm: { label: "Pendente de confirmação", tone: "warning" },
  confirmed: { label: "Confirmado", tone: "positive" },
  dismissed: { label: "Descartado", tone: "neutral" },
};

// The last confirmation's answer names what is missing; before one, what is not confirmed yet.
export function missingItemIds(c: Pick<Checklist, "itemIds" | "confirmedItemIds">, lastConfirmMissing: readonly string[] | undefined): string[] {
  if (lastConfirmMissing) return [...lastConfirmMissing];
  const confirmed = new Set(c.confirmedItemIds);
  return c.itemIds.filter((id) => !confirmed.has(id));
}

// ---- Temporal patterns

export const sortWeekdays = (rows: readonly WeekdayRow[]) => [...rows].sort((a, b) => a.isoWeekday - b.isoWeekday);
export const isObserved = (row: WeekdayRow) => isFiniteNumber(row.daysObserved) && row.daysObserved > 0;

// The observed weekday with the highest average revenue above zero; the earlier one on a tie.
export function bestWeekday(rows: readonly WeekdayRow[]): WeekdayRow | null {
  let best: WeekdayRow | null = null;
  for (const row of sortWeekdays(rows)) {
    if (!isObserved(row) || !isFiniteNumber(row.avgAttributedRevenue) || row.avgAttributedRevenue <= 0) continue;
    if (best === null || row.avgAttributedRevenue > (best.avgAttributedRevenue as number)) best = row;
  }
  return best;
}

export function unobservedSentence(rows: readonly WeekdayRow[]): string | null {
  const labels = sortWeekdays(rows).filter((row) => !isObserved(row)).map((row) => row.weekdayLabel);
  return labels.length === 0 ? null : `Sem nenhum dia observado no período: ${labels.join(", ")} — não se aplica, e por isso não aparecem no gráfico.`;
}

// ---- Month projection

export const projectionMonthSentence = (p: ProjectionAnswer) =>
  `Mês de referência ${p.month?.reference ?? MISSING} — ${p.month?.observedDays ?? 0} dia(s) observado(s), ${p.month?.remainingDays ?? 0} restante(s).`;

export const projectionInsufficient = (p: Pick<ProjectionAnswer, "insufficientData" | "investment" | "attributedRevenue">) =>
  p.insufficientData !== undefined || p.investment === undefined || p.attributedRevenue === undefined;
