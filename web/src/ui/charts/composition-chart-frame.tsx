// A donut of parts of a whole, with a list of the parts and their shares beside it.
import type { ReactNode } from "react";
import { Cell, Pie, PieChart } from "recharts";
import { formatNumber } from "@/ui/format/numbers";
import { QueryStatePlaceholder } from "@/ui/query-state";
import { CHART_ANIMATION_MS, ChartLabel, chartState, useChartAnimation, type AnimationPolicy } from "./chart-state";

export interface CompositionSlice {
  key: string;
  label: string;
  value: number;
}

export interface CompositionChartFrameProps {
  slices: CompositionSlice[] | null | undefined;
  loading?: boolean;
  error?: unknown;
  size?: number;
  ariaLabel: string;
  emptyTitle?: string;
  emptyDescription?: ReactNode;
  valueFormatter?: (value: number) => string;
  animation?: AnimationPolicy;
}

// Shares in percent with one decimal; negative parts count as nothing.
export function compositionShares(values: number[]): number[] {
  const parts = values.map((value) => Math.max(0, Number.isFinite(value) ? value : 0));
  const total = parts.reduce((sum, part) => sum + part, 0);
  return parts.map((part) => (total === 0 ? 0 : Math.round((part / total) * 1000) / 10));
}

export const sliceColor = (index: number) => `var(--data-${(index % 8) + 1})`;

export function CompositionChartFrame({
  slices,
  loading,
  error,
  size = 220,
  ariaLabel,
  emptyTitle = "Sem dado para compor",
  emptyDescription,
  valueFormatter = (value) => formatNumber(value),
  animation = "always",
}: CompositionChartFrameProps) {
  const state = chartState(loading, error, slices);
  const animate = useChartAnimation(animation, state === "ready");
  if (state !== "ready") return <QueryStatePlaceholder state={state} error={error} emptyTitle={emptyTitle} emptyDescription={emptyDescription} />;

  const shares = compositionShares(slices!.map((slice) => slice.value));
  const drawn = slices!.map((slice) => ({ ...slice, value: Math.max(0, slice.value) }));
  return (
    <figure data-chart="composition" data-animated={animate} className="flex flex-wrap items-center gap-6">
      <ChartLabel>{ariaLabel}</ChartLabel>
      <div aria-hidden="true" style={{ width: size, height: size }}>
        <PieChart width={size} height={size} accessibilityLayer={false}>
          <Pie
            rootTabIndex={-1}
            data={drawn}
            dataKey="value"
            nameKey="label"
            innerRadius="55%"
            outerRadius="100%"
            paddingAngle={1}
            stroke="var(--surface)"
            strokeWidth={2}
            isAnimationActive={animate}
            animationDuration={CHART_ANIMATION_MS}
          >
            {drawn.map((slice, i) => (
              <Cell key={slice.key} fill={sliceColor(i)} />
            ))}
          </Pie>
        </PieChart>
      </div>
      <ul className="space-y-1 text-body">
        {slices!.map((slice, i) => (
          <li key={slice.key} className="flex items-center gap-2" data-slice={slice.key}>
            <span aria-hidden="true" className="size-2.5 shrink-0 rounded-full" style={{ backgroundColor: sliceColor(i) }} />
            <span className="text-ink">{slice.label}</span>
            <span className="font-mono text-caption text-muted tabular-nums">
              {valueFormatter(slice.value)} · {formatNumber(shares[i], 1)}%
            </span>
          </li>
        ))}
      </ul>
    </figure>
  );
}
