// The rules of "Sazonalidade": month labels, the history line, the months table and the weekday
// buttons.
import { longDayLabel } from "@/ui/format/dates";
import { formatCount, formatPercent } from "@/ui/format/numbers";
import type { SeasonMonth, SeasonWeekday } from "./analysis-records";

const MONTHS = ["jan", "fev", "mar", "abr", "mai", "jun", "jul", "ago", "set", "out", "nov", "dez"];

// "out/26" from "2026-10"; a month number out of range keeps its two digits ("13/24").
export function monthLabel(month: string): string {
  const [year = "", number = ""] = month.split("-");
  const index = Number(number) - 1;
  const name = Number.isInteger(index) && index >= 0 && index < 12 ? MONTHS[index] : number;
  return `${name}/${year.slice(-2)}`;
}

export function historyLine(monthsObserved: number | null, firstOrderDate: string | null): string {
  const since = firstOrderDate === null ? "" : ` — desde ${longDayLabel(firstOrderDate)}`;
  return `${formatCount(monthsObserved)} meses observados${since} — clique numa barra para ver o detalhe do mês`;
}

export const completeMonths = (monthly: readonly SeasonMonth[]) => monthly.filter((m) => m.complete);

// Newest first, whatever order the answer had.
export const monthsNewestFirst = (monthly: readonly SeasonMonth[]) =>
  [...monthly].sort((a, b) => (a.month < b.month ? 1 : a.month > b.month ? -1 : 0));

export const yearOverYearText = (percent: number | null) => (percent === null ? "sem o ano anterior" : formatPercent(percent, 1));

export const weekdayButtonParts = (w: SeasonWeekday) => ({
  label: w.weekdayLabel ?? "—",
  unreliable: !w.reliable,
  share: formatPercent(w.sharePercent, 1),
  days: `${formatCount(w.daysObserved)}d`,
});

export const weekdayDialogTitle = (label: string | null) => (label === null ? "Mais vendidos" : `Mais vendidos — ${label}`);

export const weekdayScreenName = (label: string | null) => `Vendas · Sazonalidade — mais vendidos de ${label ?? "um dia da semana"}`;

// The collapsed state of "Como ler este quadro": open only when "false" was stored.
export const guideCollapsed = (stored: string | null) => stored !== "false";
