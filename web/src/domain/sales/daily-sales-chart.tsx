// "Vendas no período": one metric a day over the period, or the chosen period against the
// comparison period day by day.
import { useState } from "react";
import { LineChartFrame } from "@/ui/charts/line-chart-frame";
import { shortDayLabel } from "@/ui/format/dates";
import { Button } from "@/ui/widgets/button";
import { Card, CardDescription, CardTitle } from "@/ui/widgets/card";
import { alignByPosition, DAILY_METRICS, dailyMetric, positionTick, type DailyMetric } from "./daily-chart-rules";
import type { DailySalesRow } from "./records";

export interface DailySalesChartProps {
  daily: DailySalesRow[];
  dailyCompare?: DailySalesRow[] | null;
  className?: string;
}

export function DailySalesChart({ daily, dailyCompare, className }: DailySalesChartProps) {
  const [metric, setMetric] = useState<DailyMetric>("revenue");
  const info = dailyMetric(metric);
  const comparing = Array.isArray(dailyCompare);
  return (
    <Card kind="grade" className={className} data-daily-sales-chart={comparing ? "comparison" : "single"}>
      <CardTitle>Vendas no período</CardTitle>
      <CardDescription muted>
        {comparing
          ? "Comparação entre o período escolhido e o período de referência, dia a dia (alinhados por posição)."
          : "Faturamento (inclui vendas canceladas), unidades, pedidos e conversão, dia a dia."}
      </CardDescription>
      <div className="my-3 flex flex-wrap gap-2" role="group" aria-label="Métrica do gráfico">
        {DAILY_METRICS.map((m) => (
          <Button
            key={m.key}
            size="sm"
            variant={m.key === metric ? "selected" : "unselected"}
            aria-pressed={m.key === metric}
            onClick={() => setMetric(m.key)}
          >
            {m.label}
          </Button>
        ))}
      </div>
      {comparing ? (
        <LineChartFrame
          data={alignByPosition(daily, dailyCompare!, metric)}
          xKey="day"
          xTickFormatter={positionTick}
          series={[
            { dataKey: "chosen", label: "Período escolhido", color: info.color },
            { dataKey: "comparison", label: "Período de comparação", color: "var(--data-2)" },
          ]}
          yTickFormatter={info.format}
          tooltipValueFormatter={info.format}
          ariaLabel={`${info.label} por dia: período escolhido e período de comparação`}
          emptyDescription="Nenhuma venda (paga ou cancelada) em nenhum dos dois períodos comparados."
          animation="once"
        />
      ) : (
        <LineChartFrame
          data={daily as unknown as Record<string, unknown>[]}
          xKey="date"
          xTickFormatter={shortDayLabel}
          variant="area"
          series={[{ dataKey: info.field, label: info.label, color: info.color }]}
          yTickFormatter={info.format}
          tooltipValueFormatter={info.format}
          ariaLabel={`${info.label} por dia no período`}
          emptyDescription="Nenhuma venda (paga ou cancelada) no intervalo coberto pela sincronização."
          animation="once"
          hideLegend
        />
      )}
    </Card>
  );
}
