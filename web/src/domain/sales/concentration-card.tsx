// "Concentração de faturamento": how few listings make most of the period's revenue.
import { Area, AreaChart, CartesianGrid, ReferenceLine, ResponsiveContainer, Tooltip, XAxis, YAxis } from "recharts";
import { StatusBadge } from "@/ui/widgets/status-badge";
import { AXIS_TICK, CHART_ANIMATION_MS, CHART_MARGIN, ChartLabel, TOOLTIP_CONTENT_STYLE, useChartAnimation } from "@/ui/charts/chart-state";
import { Card, CardDescription, CardTitle, EmptyState } from "@/ui/widgets/card";
import { formatNumber } from "@/ui/format/numbers";
import { concentrationFooter, curveBadge, revenueConcentrationSentence } from "./concentration-rules";
import type { Concentration } from "./records";

const SHARE_TICKS = [0, 25, 50, 75, 100];

function CumulativeCurve({ points }: { points: Concentration["cumulative"] }) {
  const animate = useChartAnimation("once", points.length > 0);
  if (points.length === 0) return <EmptyState title="Sem anúncio com venda no período" />;
  const last = points[points.length - 1].position;
  return (
    <figure data-chart="concentration" className="w-full">
      <ChartLabel>Faturamento acumulado pelos anúncios de maior receita</ChartLabel>
      <div aria-hidden="true" style={{ height: 220 }}>
        <ResponsiveContainer width="100%" height={220}>
          <AreaChart data={points} margin={CHART_MARGIN} accessibilityLayer={false}>
            <CartesianGrid stroke="var(--line)" vertical={false} />
            <XAxis
              dataKey="position"
              type="number"
              domain={[1, last]}
              allowDecimals={false}
              tick={AXIS_TICK}
              tickLine={false}
              axisLine={{ stroke: "var(--line)" }}
            />
            <YAxis width={44} domain={[0, 100]} ticks={SHARE_TICKS} tickFormatter={(v: number) => `${v}%`} tick={AXIS_TICK} tickLine={false} axisLine={false} />
            {[50, 80].map((y) => (
              <ReferenceLine key={y} y={y} stroke="var(--muted)" strokeDasharray="4 4" label={{ value: `${y}%`, position: "right", fill: "var(--muted)", fontSize: 11 }} />
            ))}
            <Tooltip
              contentStyle={TOOLTIP_CONTENT_STYLE}
              labelFormatter={(label) => `Top ${label} anúncios`}
              formatter={(value) => [`${formatNumber(Number(value), 1)}% do faturamento`, "Acumulado"]}
            />
            <Area
              type="monotone"
              dataKey="sharePercent"
              name="Acumulado"
              stroke="var(--accent)"
              fill="var(--accent)"
              fillOpacity={0.15}
              strokeWidth={2}
              dot={false}
              isAnimationActive={animate}
              animationDuration={CHART_ANIMATION_MS}
            />
          </AreaChart>
        </ResponsiveContainer>
      </div>
    </figure>
  );
}

export function ConcentrationCard({ concentration }: { concentration: Concentration | null }) {
  return (
    <Card kind="grade" data-concentration-card="">
      <CardTitle>Concentração de faturamento</CardTitle>
      <CardDescription muted>Quais anúncios fazem a maior parte da receita do período.</CardDescription>
      {concentration === null ? (
        <EmptyState title="Nenhum anúncio vendeu no período" description="Sem venda, não há o que concentrar." />
      ) : (
        <div className="mt-3 space-y-3">
          {(() => {
            const sentence = revenueConcentrationSentence(concentration.itemsForHalfRevenue, concentration.totalItems);
            return sentence ? <p className="text-body text-ink">{sentence}</p> : null;
          })()}
          <div className="flex flex-wrap gap-3">
            {concentration.curves.map((curve) => {
              const badge = curveBadge(curve);
              return badge ? (
                <StatusBadge key={curve.curve} tone={badge.tone}>
                  {badge.text}
                </StatusBadge>
              ) : null;
            })}
          </div>
          <CumulativeCurve points={concentration.cumulative} />
          <p className="text-caption text-muted" data-concentration-footer="">
            {concentrationFooter(concentration)}
          </p>
        </div>
      )}
    </Card>
  );
}
