// A small line inside text, never animated.
import { Line, LineChart } from "recharts";
import { LoadErrorCard } from "@/ui/widgets/card";
import { chartState } from "./chart-state";

export interface SparklineProps {
  rows: Record<string, unknown>[] | null | undefined;
  loading?: boolean;
  error?: unknown;
  dataKey: string;
  color?: string;
  ariaLabel: string;
  emptyLabel?: string;
}

const WIDTH = 96;
const HEIGHT = 24;

export function Sparkline({ rows, loading, error, dataKey, color = "var(--muted)", ariaLabel, emptyLabel = "Sem dado" }: SparklineProps) {
  const state = chartState(loading, error, rows);
  if (state === "loading") return <span className="text-caption text-muted">…</span>;
  if (state === "error") {
    return (
      <span className="inline-block">
        <LoadErrorCard error={error} bare />
      </span>
    );
  }
  if (state === "empty") return <span className="text-caption text-muted">{emptyLabel}</span>;
  return (
    <span role="img" aria-label={ariaLabel} data-chart="sparkline" className="inline-block align-middle" style={{ width: WIDTH, height: HEIGHT }}>
      <LineChart width={WIDTH} height={HEIGHT} data={rows!} margin={{ top: 2, right: 2, bottom: 2, left: 2 }} accessibilityLayer={false}>
        <Line type="monotone" dataKey={dataKey} stroke={color} strokeWidth={1.5} dot={false} isAnimationActive={false} connectNulls={false} />
      </LineChart>
    </span>
  );
}
