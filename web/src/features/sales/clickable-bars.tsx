// Standing bars that open a detail when clicked, with a tooltip of the screen's own lines. The
// shared bar frame draws no click; this one keeps its states, label and look.
import type { ReactNode } from "react";
import { Bar, BarChart, CartesianGrid, ResponsiveContainer, Tooltip, XAxis, YAxis } from "recharts";
import {
  AXIS_TICK,
  CHART_ANIMATION_MS,
  CHART_MARGIN,
  ChartLabel,
  chartState,
  TOOLTIP_CONTENT_STYLE,
  useChartAnimation,
} from "@/ui/charts/chart-state";
import { QueryStatePlaceholder } from "@/ui/query-state";

export interface ClickableBarsProps<Row extends object> {
  data: Row[] | null | undefined;
  loading?: boolean;
  error?: unknown;
  categoryKey: string;
  dataKey: string;
  color: string;
  categoryTickFormatter?: (value: string) => string;
  valueTickFormatter?: (value: number) => string;
  tooltip: (row: Row) => ReactNode;
  onPick: (row: Row) => void;
  height: number;
  ariaLabel: string;
  emptyTitle: string;
  emptyDescription?: ReactNode;
  // Marks the bars for the page's tests and styles.
  name: string;
}

export function ClickableBars<Row extends object>({
  data,
  loading,
  error,
  categoryKey,
  dataKey,
  color,
  categoryTickFormatter,
  valueTickFormatter,
  tooltip,
  onPick,
  height,
  ariaLabel,
  emptyTitle,
  emptyDescription,
  name,
}: ClickableBarsProps<Row>) {
  const state = chartState(loading, error, data);
  const animate = useChartAnimation("once", state === "ready");
  if (state !== "ready") return <QueryStatePlaceholder state={state} error={error} emptyTitle={emptyTitle} emptyDescription={emptyDescription} />;
  const rows = data!;
  return (
    <figure data-chart="bar" data-clickable-bars={name} className="w-full">
      <ChartLabel>{ariaLabel}</ChartLabel>
      <div aria-hidden="true" style={{ height }}>
        <ResponsiveContainer width="100%" height={height}>
          <BarChart data={rows} margin={CHART_MARGIN} accessibilityLayer={false}>
            <CartesianGrid stroke="var(--line)" vertical={false} />
            <XAxis
              dataKey={categoryKey}
              tick={AXIS_TICK}
              tickLine={false}
              axisLine={{ stroke: "var(--line)" }}
              tickFormatter={categoryTickFormatter}
            />
            <YAxis width={56} tick={AXIS_TICK} tickLine={false} axisLine={false} tickFormatter={valueTickFormatter} />
            <Tooltip
              cursor={{ fill: "var(--surface-2)" }}
              content={({ active, payload }) => {
                const row = active ? (payload?.[0]?.payload as Row | undefined) : undefined;
                return row ? (
                  <div style={TOOLTIP_CONTENT_STYLE} className="space-y-0.5 p-2" data-bars-tooltip={name}>
                    {tooltip(row)}
                  </div>
                ) : null;
              }}
            />
            <Bar
              dataKey={dataKey}
              fill={color}
              radius={0}
              cursor="pointer"
              isAnimationActive={animate}
              animationDuration={CHART_ANIMATION_MS}
              onClick={(_entry: unknown, index: number) => {
                const row = rows[index];
                if (row) onPick(row);
              }}
            />
          </BarChart>
        </ResponsiveContainer>
      </div>
    </figure>
  );
}
