// The variant of a badge or a figure.
export type Tone = "positive" | "negative" | "warning" | "accent" | "neutral";

export interface Label {
  label: string;
  tone: Tone;
  // A sentence shown on hover that says what the label means.
  hint?: string;
}

export type LabelTable = Readonly<Record<string, Label>>;

// A code through its table; an unknown code shows as it is, neutral.
export function labelOf(table: LabelTable, code: string): Label {
  return Object.hasOwn(table, code) ? table[code] : { label: code, tone: "neutral" };
}

export const isText = (value: unknown): value is string => typeof value === "string" && value.trim() !== "";
