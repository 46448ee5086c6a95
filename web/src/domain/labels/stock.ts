// Readings of the stock screens that may be missing: a missing one is explained, never zero.
import type { Label } from "./tone";

export const COVERAGE_DAYS_UNKNOWN: Label = {
  label: "indeterminada",
  tone: "neutral",
  hint: "Sem venda registrada no período: não há ritmo de venda para projetar duração. Não é zero nem infinito.",
};

export const VISITS_NOT_COLLECTED: Label = {
  label: "não coletado",
  tone: "neutral",
  hint: "A sincronização ainda não trouxe tráfego deste anúncio no período. Não significa zero visita.",
};

const isReading = (value: unknown): value is number => typeof value === "number" && Number.isFinite(value);

// The reading, or the explanation of its absence.
export const coverageDaysReading = (days: number | null | undefined): number | Label =>
  isReading(days) ? days : COVERAGE_DAYS_UNKNOWN;
export const visitsReading = (visits: number | null | undefined): number | Label =>
  isReading(visits) ? visits : VISITS_NOT_COLLECTED;
