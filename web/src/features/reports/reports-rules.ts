// The client reports' words: report types, the period a report covers, who made it, the cost
// coverage badge, the performance figures and the acknowledgement toast.
import type { Label } from "@/domain/labels/tone";
import { changeText, salesState, type ChangeText } from "@/domain/sales/change-text";
import { formatCount, formatMoney, MISSING } from "@/ui/format/numbers";

export const REPORT_TYPES: readonly { value: string; label: string }[] = [
  { value: "account_xray", label: "Raio X da conta" },
  { value: "sales_analysis", label: "Análise de vendas" },
  { value: "roas_analysis", label: "Análise e retorno de ROAS" },
  { value: "marketplace_health", label: "Saúde da conta no marketplace" },
];

export const reportTypeLabel = (type: string) => REPORT_TYPES.find((t) => t.value === type)?.label ?? type;

const ISO_DAY = /^(\d{4})-(\d{2})-(\d{2})/;

// "05/12/2026" cut from the text's leading YYYY-MM-DD, so no time zone moves the day; other
// texts as they came.
export function dayText(text: string): string {
  const m = ISO_DAY.exec(text);
  return m ? `${m[3]}/${m[2]}/${m[1]}` : text;
}

const present = (value: unknown): value is string => typeof value === "string" && value.trim() !== "";

export function coveredPeriod(from: unknown, to: unknown): string {
  if (present(from) && present(to)) return `${dayText(from)} a ${dayText(to)}`;
  if (present(from)) return `a partir de ${dayText(from)}`;
  if (present(to)) return `até ${dayText(to)}`;
  return "período não informado";
}

export const originText = (generatedBy: unknown) =>
  typeof generatedBy !== "string" ? "" : generatedBy.startsWith("chat:") ? "Gerado pelo agente no chat" : generatedBy;

const shortDateTime = new Intl.DateTimeFormat("pt-BR", { dateStyle: "short", timeStyle: "short" });

// "Gerado em 05/12/2026, 10:00" in local time; the raw text when it is not a date.
export function createdAtText(value: unknown): string {
  if (!present(value)) return `Gerado em ${MISSING}`;
  const at = new Date(value);
  return `Gerado em ${Number.isNaN(at.getTime()) ? value : shortDateTime.format(at)}`;
}

// Without the server's count nothing is said about how many were marked.
export const acknowledgedText = (n: number | null) =>
  n === null ? undefined : n === 1 ? "1 resultado marcado como visto." : `${n} resultados marcados como vistos.`;

// No change has finished its seven days: the server's count says so or, without a readable count,
// no group came.
export const noOutcomes = (summary: { totalOperations: number | null; groups: { rows: readonly unknown[]; leftOut: number } }) =>
  summary.totalOperations !== null ? summary.totalOperations <= 0 : summary.groups.rows.length + summary.groups.leftOut === 0;

export const noveltyBadge = (n: number) => (n === 1 ? "1 novidade" : `${n} novidades`);

export function costCoverageBadge(c: { complete: boolean; unitsWithCost: number | null }): Label {
  if (c.complete) return { label: "completo", tone: "positive" };
  return (c.unitsWithCost ?? 0) > 0 ? { label: "parcial", tone: "warning" } : { label: "faltando", tone: "negative" };
}

export interface PerformanceFigure {
  id: string;
  label: string;
  value: string;
  change: ChangeText;
}

type Totals = Record<string, unknown>;

const num = (value: unknown) => (typeof value === "number" && Number.isFinite(value) ? value : null);

// The four figures against the period before; none is read when the sales are not synchronised.
export function performanceFigures(state: unknown, totals: Totals): PerformanceFigure[] {
  const readable = salesState(state).readable;
  const figure = (id: string, label: string, format: (v: number) => string): PerformanceFigure => {
    const value = readable ? num(totals[id]) : null;
    return { id, label, value: value === null ? MISSING : format(value), change: changeText(readable ? num(totals[`${id}ChangePercent`]) : null, false) };
  };
  return [
    figure("revenue", "Receita (Vendas, inclui cancelada)", formatMoney),
    figure("orders", "Pedidos", formatCount),
    figure("units", "Unidades", formatCount),
    figure("averageTicket", "Ticket médio", formatMoney),
  ];
}
