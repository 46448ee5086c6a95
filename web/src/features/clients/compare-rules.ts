// "Comparar contas": the selection, the texts of a row and the note that says when the rows were
// not measured on the same day.
import { localIsoDate } from "@/ui/format/dates";
import { isFiniteNumber } from "@/ui/format/numbers";
import { firstText } from "@/domain/accounts/vocabulary";
import type { ComparisonRow } from "./clients-answers";

export type { ComparisonRow };

export const COMPARE_MAX = 10;
export const COMPARE_PERIODS = [7, 30, 60, 90, 150, 365] as const;
export const DEFAULT_COMPARE_PERIOD = 30;

// A full selection takes no more.
export function toggleCompared(selected: readonly string[], id: string): string[] {
  if (selected.includes(id)) return selected.filter((s) => s !== id);
  return selected.length >= COMPARE_MAX ? [...selected] : [...selected, id];
}

const oneDecimal = new Intl.NumberFormat("pt-BR", { minimumFractionDigits: 1, maximumFractionDigits: 1 });

export function revenueChangeText(value: number | null | undefined): string {
  if (!isFiniteNumber(value)) return "não medido";
  return `${value > 0 ? "+" : ""}${oneDecimal.format(value)}%`;
}

export const comparedName = (row: ComparisonRow) => firstText(row.account?.name, row.account?.nickname, row.account?.id) ?? "conta sem nome";

const readableTime = (value: unknown): Date | undefined => {
  if (typeof value !== "string" || value.trim() === "") return undefined;
  const date = new Date(value);
  return Number.isNaN(date.getTime()) ? undefined : date;
};

const dayLabel = (iso: string) => `${iso.slice(8, 10)}/${iso.slice(5, 7)}/${iso.slice(0, 4)}`;

export function freshnessNote(rows: readonly ComparisonRow[]): string | undefined {
  if (rows.length < 2) return undefined;
  const unmeasured = rows.filter((row) => readableTime(row.dataFreshness?.updatedAt) === undefined);
  if (unmeasured.length > 0) {
    return `Sem sincronização medida em: ${unmeasured.map(comparedName).join(", ")}. A linha dessas contas não descreve o mesmo período das demais.`;
  }
  const byDay = new Map<string, string[]>();
  for (const row of rows) {
    const day = localIsoDate(readableTime(row.dataFreshness?.updatedAt) as Date);
    byDay.set(day, [...(byDay.get(day) ?? []), comparedName(row)]);
  }
  if (byDay.size < 2) return undefined;
  const groups = [...byDay.entries()].sort(([a], [b]) => a.localeCompare(b)).map(([day, names]) => `${names.join(", ")} em ${dayLabel(day)}`);
  return `As contas não foram medidas no mesmo dia (${groups.join("; ")}). Sincronize antes de concluir qual está pior.`;
}

export const comparisonFileName = (periodDays: number) => `comparar-contas-${periodDays}d.csv`;
