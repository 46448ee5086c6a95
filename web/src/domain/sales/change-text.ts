// How a figure changed against the reference period, in words and tone.
import type { Tone } from "@/domain/labels/tone";
import { formatNumber, isFiniteNumber } from "@/ui/format/numbers";

export interface ChangeText {
  text: string;
  tone: Tone;
}

export const NO_COMPARISON_BASE = "sem base de comparação";

// The reference is the period the user chose to compare with, else the one before.
export const comparisonReference = (previousExplicit: boolean) => (previousExplicit ? "período de comparação" : "período anterior");

export function changeText(percent: number | null | undefined, previousExplicit: boolean): ChangeText {
  if (!isFiniteNumber(percent)) return { text: NO_COMPARISON_BASE, tone: "neutral" };
  const reference = comparisonReference(previousExplicit);
  if (percent === 0) return { text: `igual ao ${reference}`, tone: "neutral" };
  const size = formatNumber(Math.abs(percent), 1);
  return percent > 0 ? { text: `+${size}% vs. ${reference}`, tone: "positive" } : { text: `\u2212${size}% vs. ${reference}`, tone: "negative" };
}
