// Bars per category: standing on a category axis ("vertical") or lying along it ("horizontal").
import type { ReactNode } from "react";
import { Bar, BarChart, CartesianGrid, Legend, ResponsiveContainer, Tooltip, XAxis, YAxis } from "recharts";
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
import type { ChartSeries } from "./line-chart-frame";

export interface BarChartFrameProps {
  data: Record<string, unknown>[] | null | undefined;
  loading?: boolean;
  error?: unknown;
  categoryKey: string;
  series: ChartSeries[];
  layout?: "vertical" | "horizontal";
  categoryTickFormatter?: (value: string) => string;
  valueTickFormatter?: (value: number) => string;
  tooltipValueFormatter?: (value: number) => string;
  height?: number;
  // Draw every category's label; the chart library otherwise drops those that would crowd.
  labelEveryCategory?: boolean;
  ariaLabel: string;
  emptyTitle?: string;
  emptyDescription?: ReactNode;
  animation?: AnimationPolicy;
}

export function BarChartFrame({
  data,
  loading,
  error,
  categoryKey,
  series,
  layout = "vertical",
  categoryTickFormatter,
  valueTickFormatter,
  tooltipValueFormatter,
  height = 256,
  labelEveryCategory = false,
  ariaLabel,
  emptyTitle = "Sem dado para comparar",
  emptyDescription,
  animation = "always",
}: BarChartFrameProps) {
  const state = chartState(loading, error, data);
  const animate = useChartAnimation(animation, state === "ready");
  if (state !== "ready") return <QueryStatePlaceholder state={state} error={error} emptyTitle={emptyTitle} emptyDescription={emptyDescription} />;

  const lying = layout === "horizontal";
  const categoryAxis = {
    tick: AXIS_TICK,
    tickLine: false,
    axisLine: { stroke: "var(--line)" },
    tickFormatter: categoryTickFormatter,
    ...(labelEveryCategory ? { interval: 0 as const } : {}),
  };
  const valueAxis = { tick: AXIS_TICK, tickLine: false, axisLine: false, tickFormatter: valueTickFormatter };
  return (
    <figure data-chart="bar" data-layout={layout} data-animated={animate} className="w-full">
      <ChartLabel>{ariaLabel}</ChartLabel>
      <div aria-hidden="true" style={{ height }}>
        <ResponsiveContainer width="100%" height={height}>
          {/* The chart library names layouts by the direction its bars line up in. */}
          <BarChart data={data!} margin={CHART_MARGIN} layout={lying ? "vertical" : "horizontal"} accessibilityLayer={false}>
            <CartesianGrid stroke="var(--line)" vertical={lying} horizontal={!lying} />
            {lying ? (
              <>
                <YAxis type="category" dataKey={categoryKey} width={96} {...categoryAxis} />
                <XAxis type="number" {...valueAxis} />
              </>
            ) : (
              <>
                <XAxis type="category" dataKey={categoryKey} {...categoryAxis} />
                <YAxis type="number" width={56} {...valueAxis} />
              </>
            )}
            <Tooltip
              contentStyle={TOOLTIP_CONTENT_STYLE}
              cursor={{ fill: "var(--surface-2)" }}
              labelFormatter={categoryTickFormatter ? (label) => categoryTickFormatter(String(label)) : undefined}
              formatter={(value) => tooltipValue(value, tooltipValueFormatter)}
            />
            <Legend wrapperStyle={LEGEND_STYLE} itemSorter={null} formatter={legendText} />
            {series.map((s) => (
              <Bar
                key={s.dataKey}
                dataKey={s.dataKey}
                name={s.label}
                fill={s.color}
                radius={0}
                isAnimationActive={animate}
                animationDuration={CHART_ANIMATION_MS}
              />
            ))}
          </BarChart>
        </ResponsiveContainer>
      </div>
    </figure>
  );
}
