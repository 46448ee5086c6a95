// The variant of a badge or figure.
export type Tone = "positive" | "negative" | "warning" | "accent" | "neutral";

export const TONE_TEXT: Record<Tone, string> = {
  negative: "text-negative",
  warning: "text-warning",
  positive: "text-positive",
  accent: "text-ink",
  neutral: "text-ink",
};
