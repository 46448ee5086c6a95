// The period a report screen looks at: a rolling window of 7, 15 or 30 days ending today, or a
// chosen range; how it is remembered per screen and how it becomes a date range.

export type PeriodPreset = "7" | "15" | "30" | "custom";

export interface PeriodSelection {
  preset: PeriodPreset;
  dateFrom?: string;
  dateTo?: string;
}

export interface ResolvedRange {
  dateFrom: string;
  dateTo: string;
}

export const PERIOD_STORAGE_KEYS = {
  ads: "quorvane.ads.period",
  vendas: "quorvane.vendas.period",
  vendasComparison: "quorvane.vendas.comparisonPeriod",
  vendasPedidos: "quorvane.vendas-pedidos.period",
  financial: "quorvane.financial.period",
  relatorios: "quorvane.relatorios.period",
  historico: "quorvane.historico.period",
  atendimentoReputation: "quorvane.atendimento.reputation-period",
  inventory: "quorvane.inventory.period",
  raiox: "quorvane.raiox.period",
  overview: "quorvane.overview.period",
} as const;

export const DEFAULT_PERIOD: PeriodSelection = { preset: "30" };

const DAY_MS = 86_400_000;
const PRESET_DAYS = { "7": 7, "15": 15, "30": 30 } as const;

const isoDay = (ms: number) => new Date(ms).toISOString().slice(0, 10);

// N calendar days including today, counted on the local date of `now`.
export function resolvePresetRange(preset: "7" | "15" | "30", now: Date): ResolvedRange {
  const today = Date.UTC(now.getFullYear(), now.getMonth(), now.getDate());
  return { dateFrom: isoDay(today - (PRESET_DAYS[preset] - 1) * DAY_MS), dateTo: isoDay(today) };
}

// A chosen range falls back to the 30-day window for a missing end and is put in order; an
// emptied field stays an empty text, which sorts first.
export function resolvePeriod(selection: PeriodSelection, now: Date): ResolvedRange {
  if (selection.preset !== "custom") return resolvePresetRange(selection.preset, now);
  const fallback = resolvePresetRange("30", now);
  const from = selection.dateFrom !== undefined ? selection.dateFrom : fallback.dateFrom;
  const to = selection.dateTo !== undefined ? selection.dateTo : fallback.dateTo;
  return from <= to ? { dateFrom: from, dateTo: to } : { dateFrom: to, dateTo: from };
}

export function readStoredPeriod(storage: Pick<Storage, "getItem">, key: string): PeriodSelection | null {
  let value: unknown;
  try {
    const text = storage.getItem(key);
    if (text === null) return null;
    value = JSON.parse(text);
  } catch {
    return null;
  }
  if (typeof value !== "object" || value === null) return null;
  const record = value as Record<string, unknown>;
  if (record.preset === "7" || record.preset === "15" || record.preset === "30") return { preset: record.preset };
  if (record.preset === "custom" && typeof record.dateFrom === "string" && typeof record.dateTo === "string") {
    return { preset: "custom", dateFrom: record.dateFrom, dateTo: record.dateTo };
  }
  return null;
}

// Only the selection's own fields are written; absent dates are left out.
export function periodJson(selection: PeriodSelection): string {
  const record: PeriodSelection = { preset: selection.preset };
  if (selection.dateFrom !== undefined) record.dateFrom = selection.dateFrom;
  if (selection.dateTo !== undefined) record.dateTo = selection.dateTo;
  return JSON.stringify(record);
}

export function storePeriod(key: string, selection: PeriodSelection, storage: Pick<Storage, "setItem"> = localStorage): void {
  try {
    storage.setItem(key, periodJson(selection));
  } catch {
    // Storage refused (private mode, quota): the screen keeps the period for as long as it is open.
  }
}

// The picker's preset buttons: "custom" keeps the dates of a range already chosen.
export function choosePreset(current: PeriodSelection, preset: PeriodPreset): PeriodSelection {
  if (preset !== "custom") return { preset };
  if (current.preset !== "custom") return { preset: "custom" };
  const next: PeriodSelection = { preset: "custom" };
  if (current.dateFrom !== undefined) next.dateFrom = current.dateFrom;
  if (current.dateTo !== undefined) next.dateTo = current.dateTo;
  return next;
}

export function changeRange(dateFrom: string, dateTo: string): PeriodSelection {
  return { preset: "custom", dateFrom, dateTo };
}
