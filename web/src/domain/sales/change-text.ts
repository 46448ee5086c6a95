// How a figure changed against the reference period, in words and tone, and whether a sales
// state lets figures be read at all.
import type { Tone } from "@/domain/labels/tone";
import { formatNumber, isFiniteNumber } from "@/ui/format/numbers";

export interface ChangeText {
  text: string;
  tone: Tone;
}

export const NO_COMPARISON_BASE = "sem base de comparação";

export type SalesState = "ok" | "no_sales" | "sync_error" | "not_synced";

const STATES: Record<SalesState, { readable: boolean; badge?: { label: string; tone: Tone } }> = {
  ok: { readable: true },
  no_sales: { readable: true, badge: { label: "sem venda no período", tone: "neutral" } },
  sync_error: { readable: true, badge: { label: "sincronização com erro", tone: "negative" } },
  not_synced: { readable: false, badge: { label: "pedidos não sincronizados", tone: "warning" } },
};

// An unknown state reads as not synchronised: nothing is shown as if it were measured.
export const salesState = (state: unknown) => STATES[(typeof state === "string" && Object.hasOwn(STATES, state) ? state : "not_synced") as SalesState];

// The reference is the period the user chose to compare with, else the one before.
export const comparisonReference = (previousExplicit: boolean) => (previousExplicit ? "período de comparação" : "período anterior");

export function changeText(percent: number | null | undefined, previousExplicit: boolean): ChangeText {
  if (!isFiniteNumber(percent)) return { text: NO_COMPARISON_BASE, tone: "neutral" };
  const reference = comparisonReference(previousExplicit);
  if (percent === 0) return { text: `igual ao ${reference}`, tone: "neutral" };
  const size = formatNumber(Math.abs(percent), 1);
  return percent > 0 ? { text: `+${size}% vs. ${reference}`, tone: "positive" } : { text: `\u2212${size}% vs. ${reference}`, tone: "negative" };
}
