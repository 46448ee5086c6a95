// The rules of "Previsão": goal periods, levels and pace, the amount typed for a goal, the stock
// of a planned product and the text that takes a goal to the chat.
import type { Tone } from "@/domain/labels/tone";
import { longDayLabel } from "@/ui/format/dates";
import { formatCount, formatMoney, formatPercent } from "@/ui/format/numbers";
import type { PlanAllocation, SalesGoal } from "./analysis-records";

export type GoalPeriod = "semana" | "mes" | "ano";

export const GOAL_PERIODS: readonly { value: GoalPeriod; label: string }[] = [
  { value: "semana", label: "Semana" },
  { value: "mes", label: "Mês" },
  { value: "ano", label: "Ano" },
];

export const goalPeriodLabel = (period: string) => GOAL_PERIODS.find((p) => p.value === period)?.label ?? period;

export type GoalLevel = "conservador" | "medio" | "agressivo" | "personalizado";

const LEVELS: Record<GoalLevel, string> = { conservador: "Conservador", medio: "Médio", agressivo: "Agressivo", personalizado: "Personalizado" };

export const goalLevelLabel = (level: string | null) =>
  level !== null && Object.hasOwn(LEVELS, level) ? LEVELS[level as GoalLevel] : (level ?? "—");

const PACE: Record<string, { label: string; tone: Tone }> = {
  atingida: { label: "Meta atingida", tone: "positive" },
  acima: { label: "Acima do ritmo", tone: "positive" },
  no_ritmo: { label: "No ritmo", tone: "accent" },
  abaixo: { label: "Abaixo do ritmo", tone: "warning" },
  sem_dado: { label: "Sem dado suficiente", tone: "neutral" },
};

export const paceStatus = (status: string | null) => PACE[status !== null && Object.hasOwn(PACE, status) ? status : "sem_dado"];

// The goal of each period, in the order week, month, year.
export const goalsByPeriod = (goals: readonly SalesGoal[]) => GOAL_PERIODS.map((p) => ({ ...p, goal: goals.find((g) => g.period === p.value) }));

export const GOAL_AMOUNT_ERROR = "Valor da meta precisa ser maior que zero.";

// The field is a number field: its value is written with a point. A comma typed anyway counts as
// the decimal point; nothing is read as a thousands separator.
export function goalAmount(text: string): { ok: true; value: number } | { ok: false; error: string } {
  const trimmed = text.trim().replace(",", ".");
  const value = trimmed === "" ? Number.NaN : Number(trimmed);
  return Number.isFinite(value) && value > 0 ? { ok: true, value } : { ok: false, error: GOAL_AMOUNT_ERROR };
}

export const progressWidth = (percent: number | null) => Math.max(0, Math.min(100, percent ?? 0));

export const goalProgressLine = (goal: SalesGoal) =>
  `${formatMoney(goal.revenueToDate)} de ${formatMoney(goal.targetAmount)} (${formatPercent(goal.progress.percentComplete, 0)})`;

export const projectionText = (value: number | null) => (value === null ? "sem base" : formatMoney(value));

export const goalSpanLine = (goal: SalesGoal) =>
  `${longDayLabel(goal.periodStart)} – ${longDayLabel(goal.periodEnd)} · nível ${goalLevelLabel(goal.level).toLowerCase()}`;

const CURVE_TONE: Record<string, Tone> = { A: "positive", B: "accent", C: "warning", E: "neutral" };

export const planCurveTone = (curve: string | null) => CURVE_TONE[(curve ?? "").toUpperCase()] ?? "neutral";

export const stockText = (row: PlanAllocation) =>
  row.availableStock === null ? "sem vínculo de estoque" : `${formatCount(row.availableStock)} disponível`;

export const purchaseQuantity = (row: PlanAllocation) => row.purchaseQuantitySuggested ?? 0;

export function stockExportValue(row: PlanAllocation): string {
  let text = stockText(row);
  if (row.needsPurchase) text += ` | comprar ${purchaseQuantity(row)}`;
  if (row.stockConstraint.limited && row.stockConstraint.note) text += ` | ${row.stockConstraint.note}`;
  return text;
}

const amount = new Intl.NumberFormat("pt-BR", { minimumFractionDigits: 2 });
const brl = (value: number | null) => (value === null ? "—" : amount.format(value));

const CITED = 20;

// The draft that asks the agent for a plan to reach the goal.
export function goalHandOverText(goal: SalesGoal, accountLabel: string | null, allocations: readonly PlanAllocation[]): string {
  const account = accountLabel ? ` da conta ${accountLabel}` : "";
  const percent = goal.progress.percentComplete === null ? "—" : String(goal.progress.percentComplete);
  const pace = paceStatus(goal.progress.paceStatus).label.toLowerCase();
  const lines = [
    `Montar plano de ações pra bater a meta de ${goalPeriodLabel(goal.period)}${account}: R$ ${brl(goal.targetAmount)}, já vendido R$ ${brl(goal.revenueToDate)} (${percent}% da meta, ${pace}).`,
  ];
  const gap = goal.progress.projectedGap;
  if (gap !== null && gap > 0) lines.push(`Gap projetado até o fim do período: R$ ${brl(gap)}.`);
  if (allocations.length > 0) {
    const cited = allocations
      .slice(0, CITED)
      .map((a) => {
        const purchase = a.needsPurchase ? ", precisa comprar" : "";
        return `${a.itemId ?? "—"} (curva ${a.curve ?? "—"}, ${formatCount(a.allocatedUnits)} un.${purchase})`;
      })
      .join(", ");
    const rest = allocations.length - CITED;
    lines.push(`Plano sugerido por produto: ${cited}${rest > 0 ? ` e mais ${rest}` : ""}.`);
  }
  return lines.join("\n");
}

export const HORIZONS = [7, 14, 30] as const;

export const horizonCloseText = (value: number | null) =>
  value === null ? "sem base para projetar o restante" : `projeção de fechamento: ${formatMoney(value)}`;

export const reconciliationNote = (gap: number | null) =>
  gap !== null && gap > 0
    ? `${formatMoney(gap)} do total do ano já ocorreram em meses anteriores ao corrente — não entram em "meses restantes" acima.`
    : undefined;
