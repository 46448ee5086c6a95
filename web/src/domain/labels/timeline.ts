// Where an entry of an account's timeline comes from.
import { dateTimeText } from "./date-time";
import { labelOf, type Label } from "./tone";

export const TIMELINE_SOURCES = [
  { code: "operation", label: "Operações", tone: "accent" },
  { code: "signal", label: "Sinais", tone: "warning" },
  { code: "case", label: "Atendimento", tone: "neutral" },
  { code: "connection", label: "Conexões", tone: "accent" },
  { code: "sync", label: "Sincronização", tone: "neutral" },
  { code: "analysis", label: "Análises", tone: "positive" },
] as const;

const TABLE: Record<string, Label> = Object.fromEntries(TIMELINE_SOURCES.map(({ code, label, tone }) => [code, { label, tone }]));

export const timelineSource = (code: string): Label => labelOf(TABLE, code);

// An unreadable date is shown as it came, so the entry still says when it happened.
export function timelineDateText(value: unknown): string {
  return dateTimeText(value) ?? (typeof value === "string" && value.trim() !== "" ? value : "—");
}
