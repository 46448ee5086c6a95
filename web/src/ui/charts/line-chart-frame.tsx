// A time series: lines or areas over a date axis. A null value leaves a gap in its line.
import type { ReactNode } from "react";
import { Area, AreaChart, CartesianGrid, Legend, Line, LineChart, ResponsiveContainer, Tooltip, XAxis, YAxis } from "recharts";
import { QueryStatePlaceholder } from "@/ui/query-state";
import {
  AXIS_TICK,
  CHART_ANIMATION_MS,
  CHART_MARGIN,
  ChartLabel,
  chartState,
  LEGEND_STYLE,
  legendText,
  TOOLTIP_CONTENT_STYLE,
  tooltipValue,
  useChartAnimation,
  type AnimationPolicy,
} from "./chart-state";

export interface ChartSeries {
  dataKey: string;
  label: string;
  color: string;
  strokeWidth?: number;
}

export interface LineChartFrameProps {
  data: Record<string, unknown>[] | null | undefined;
  loading?: boolean;
  error?: unknown;
  xKey: string;
  series: ChartSeries[];
  variant?: "line" | "area";
  xTickFormatter?: (value: string) => string;
  yTickFormatter?: (value: number) => string;
  tooltipValueFormatter?: (value: number) => string;
  height?: number;
  ariaLabel: string;
  emptyTitle?: string;
  emptyDescription?: ReactNode;
  animation?: AnimationPolicy;
  hideLegend?: boolean;
}

export function LineChartFrame({
  data,
  loading,
  error,
  xKey,
  series,
  variant = "line",
  xTickFormatter,
  yTickFormatter,
  tooltipValueFormatter,
  height = 256,
  ariaLabel,
  emptyTitle = "Sem dado no período",
  emptyDescription,
  animation = "always",
  hideLegend = false,
}: LineChartFrameProps) {
  const state = chartState(loading, error, data);
  const animate = useChartAnimation(animation, state === "ready");
  if (state !== "ready") return <QueryStatePlaceholder state={state} error={error} emptyTitle={emptyTitle} emptyDescription={emptyDescription} />;

  const Chart = variant === "area" ? AreaChart : LineChart;
  return (
    <figure data-chart="line" data-animated={animate} className="w-full">
      <ChartLabel>{ariaLabel}</ChartLabel>
      <div aria-hidden="true" style={{ height }}>
        <ResponsiveContainer width="100%" height={height}>
          {/* The drawing is hidden from assistive technology (the label speaks for it), so it must not take focus either. */}
          <Chart data={data!} margin={CHART_MARGIN} accessibilityLayer={false}>
            <CartesianGrid stroke="var(--line)" vertical={false} />
            <XAxis dataKey={xKey} tick={AXIS_TICK} tickLine={false} axisLine={{ stroke: "var(--line)" }} tickFormatter={xTickFormatter} />
            <YAxis width={56} tick={AXIS_TICK} tickLine={false} axisLine={false} tickFormatter={yTickFormatter} />
            <Tooltip
              contentStyle={TOOLTIP_CONTENT_STYLE}
              labelFormatter={xTickFormatter ? (label) => xTickFormatter(String(label)) : undefined}
              formatter={(value) => tooltipValue(value, tooltipValueFormatter)}
            />
            {!hideLegend && <Legend wrapperStyle={LEGEND_STYLE} itemSorter={null} formatter={legendText} />}
            {series.map((s) =>
              variant === "area" ? (
                <Area
                  key={s.dataKey}
                  type="monotone"
                  dataKey={s.dataKey}
                  name={s.label}
                  stroke={s.color}
                  fill={s.color}
                  fillOpacity={0.15}
                  strokeWidth={s.strokeWidth ?? 2}
                  dot={false}
                  connectNulls={false}
                  isAnimationActive={animate}
                  animationDuration={CHART_ANIMATION_MS}
                />
              ) : (
                <Line
                  key={s.dataKey}
                  type="monotone"
                  dataKey={s.dataKey}
                  name={s.label}
                  stroke={s.color}
                  strokeWidth={s.strokeWidth ?? 2}
                  dot={false}
                  connectNulls={false}
                  isAnimationActive={animate}
                  animationDuration={CHART_ANIMATION_MS}
                />
              ),
            )}
          </Chart>
        </ResponsiveContainer>
      </div>
    </figure>
  );
}
