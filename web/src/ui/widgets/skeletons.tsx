// Grey pulsing bars standing in for content that is still loading.
import { motion } from "motion/react";
import type { CSSProperties, ReactNode } from "react";
import { pulse } from "@/ui/motion";
import { Card } from "./card";
import { PageHeader } from "./page-header";

export type TextStyleName = "display" | "numeric-lg" | "title" | "heading" | "body" | "numeric" | "label" | "caption";

// A line of text is size × line height of its style.
const lineHeight = (style: TextStyleName): CSSProperties => ({
  height: `calc(var(--text-${style}-size) * var(--text-${style}-line-height))`,
});

function Loading({ children, className }: { children: ReactNode; className?: string }) {
  return (
    <motion.div role="status" aria-label="Carregando…" {...pulse()} className={className}>
      {children}
    </motion.div>
  );
}

function Bar({ style = "body", width = "100%" }: { style?: TextStyleName; width?: string }) {
  return <div data-skeleton-bar="" className="rounded-sm bg-line" style={{ ...lineHeight(style), width }} />;
}

export function SkeletonLine({ style = "body", width }: { style?: TextStyleName; width?: string }) {
  return (
    <Loading>
      <Bar style={style} width={width} />
    </Loading>
  );
}

// Two columns, three from the medium width, five from the extra-large width.
export const KPI_GRID = "grid gap-3 grid-cols-2 md:grid-cols-3 xl:grid-cols-5";

function KpiCards({ count }: { count: number }) {
  return (
    <div className={KPI_GRID}>
      {Array.from({ length: count }, (_, i) => (
        <Card key={i} kind="grade" density="compact" className="space-y-2">
          <Bar style="label" width="60%" />
          <Bar style="numeric-lg" width="80%" />
        </Card>
      ))}
    </div>
  );
}

export function SkeletonKpiRow({ count = 5 }: { count?: number }) {
  return (
    <Loading>
      <KpiCards count={count} />
    </Loading>
  );
}

export function SkeletonTable({ rows = 5, columns = 4 }: { rows?: number; columns?: number }) {
  return (
    <Loading className="space-y-3">
      <Bar style="heading" width="30%" />
      {Array.from({ length: rows + 1 }, (_, r) => (
        <div key={r} className="grid gap-4" style={{ gridTemplateColumns: `repeat(${columns}, minmax(0, 1fr))` }}>
          {Array.from({ length: columns }, (_, c) => (
            <Bar key={c} style={r === 0 ? "label" : "body"} />
          ))}
        </div>
      ))}
    </Loading>
  );
}

function ChartBlock() {
  return (
    <div className="space-y-3">
      <Bar style="heading" width="30%" />
      <div data-skeleton-bar="" className="h-64 rounded-sm bg-line" />
    </div>
  );
}

export function SkeletonChart() {
  return (
    <Loading>
      <ChartBlock />
    </Loading>
  );
}

function CardLines({ lines }: { lines: number }) {
  return (
    <Card kind="pagina" className="space-y-2">
      <Bar style="heading" width="40%" />
      {Array.from({ length: lines }, (_, i) => (
        <Bar key={i} width={i === lines - 1 ? "60%" : "100%"} />
      ))}
    </Card>
  );
}

export function SkeletonCard() {
  return (
    <Loading>
      <CardLines lines={3} />
    </Loading>
  );
}

export function SkeletonCardStack({ cards = 3, lines = 2 }: { cards?: number; lines?: number }) {
  return (
    <Loading className="space-y-4">
      {Array.from({ length: cards }, (_, i) => (
        <CardLines key={i} lines={lines} />
      ))}
    </Loading>
  );
}

export function SkeletonKpisWithChart({ count = 5 }: { count?: number }) {
  return (
    <Loading className="space-y-4">
      <KpiCards count={count} />
      <ChartBlock />
    </Loading>
  );
}

// What a screen shows inside the shell while its data is not there yet: its header and two cards.
export function ScreenPlaceholder({ title }: { title: ReactNode }) {
  return (
    <div data-screen-placeholder="">
      <PageHeader title={title} />
      <SkeletonCardStack cards={2} />
    </div>
  );
}
