// The daily sales chart's metrics and its rows: by date for one period, by position for two.
import { formatCount, formatMoney, formatPercent } from "@/ui/format/numbers";
import type { DailySalesRow } from "./records";

export type DailyMetric = "revenue" | "units" | "orders" | "conversion";

export interface DailyMetricInfo {
  key: DailyMetric;
  label: string;
  color: string;
  field: "revenue" | "units" | "orders" | "conversionRate";
  format: (value: number) => string;
}

export const DAILY_METRICS: readonly DailyMetricInfo[] = [
  { key: "revenue", label: "Faturamento", color: "var(--accent)", field: "revenue", format: formatMoney },
  { key: "units", label: "Unidades", color: "var(--positive)", field: "units", format: formatCount },
  { key: "orders", label: "Pedidos", color: "var(--warning)", field: "orders", format: formatCount },
  { key: "conversion", label: "Conversão", color: "var(--data-4)", field: "conversionRate", format: (value) => formatPercent(value, 1) },
];

export const dailyMetric = (key: DailyMetric): DailyMetricInfo => DAILY_METRICS.find((m) => m.key === key)!;

export interface AlignedRow extends Record<string, unknown> {
  day: number;
  chosen: number | null;
  comparison: number | null;
}

// Two periods of different lengths side by side: row i holds the i-th day of each, null where a
// period has no i-th day. Dates are not matched, only positions.
export function alignByPosition(daily: readonly DailySalesRow[], compare: readonly DailySalesRow[], metric: DailyMetric): AlignedRow[] {
  const { field } = dailyMetric(metric);
  const length = Math.max(daily.length, compare.length);
  return Array.from({ length }, (_, i) => ({
    day: i + 1,
    chosen: daily[i]?.[field] ?? null,
    comparison: compare[i]?.[field] ?? null,
  }));
}

export const positionTick = (day: number | string) => `Dia ${day}`;
