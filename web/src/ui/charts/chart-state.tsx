// What every chart frame shows before it draws: loading, the error, or the empty block. Only a
// frame with rows draws a chart, so missing data is never drawn as zero.
import { useEffect, useRef, type ReactNode } from "react";
import { DURATION_MS, prefersReducedMotion } from "@/ui/motion";
import { queryViewState, type QueryViewState } from "@/ui/query-state";

export type ChartState = QueryViewState;

export const chartState = (loading: boolean | undefined, error: unknown, data: readonly unknown[] | null | undefined): ChartState =>
  queryViewState(loading, error, data);

export type AnimationPolicy = "always" | "once" | "none";

export const CHART_ANIMATION_MS = DURATION_MS.base;

// Whether this render of a drawn chart animates. "once" is the first drawing of the frame instance.
export function useChartAnimation(policy: AnimationPolicy, ready: boolean): boolean {
  const drawn = useRef(false);
  const first = !drawn.current;
  useEffect(() => {
    if (ready) drawn.current = true;
  });
  if (policy === "none" || prefersReducedMotion()) return false;
  return policy === "always" || first;
}

// The label for screen readers; the drawing itself is hidden from them.
export function ChartLabel({ children }: { children: ReactNode }) {
  return <span className="sr-only">{children}</span>;
}

export const AXIS_TICK = { fill: "var(--muted)", fontSize: 11 };
export const CHART_MARGIN = { top: 4, right: 8, left: 0, bottom: 0 };
export const TOOLTIP_CONTENT_STYLE = {
  backgroundColor: "var(--surface)",
  border: "1px solid var(--line)",
  borderRadius: 4,
  fontSize: 12,
  color: "var(--ink)",
};
export const LEGEND_STYLE = { fontSize: 11, color: "var(--muted)" };

// The chart library colours legend texts like their series; ours are muted.
export function legendText(value: unknown) {
  return <span style={{ color: "var(--muted)" }}>{String(value)}</span>;
}

// A tooltip value through the screen's formatter, as a number; plain text without one.
export function tooltipValue(value: unknown, format?: (value: number) => string): string {
  if (!format) return String(value);
  return format(Number(value));
}
