// The daily charts of both screens: the flow of investment and attributed revenue, the ROAS (with
// gaps on days without investment) and, for the whole account, the TACOS.
import type { ReactNode } from "react";
import { LineChartFrame } from "@/ui/charts/line-chart-frame";
import { shortDayLabel } from "@/ui/format/dates";
import { formatMoney, formatNumber, formatPercent, formatRatio } from "@/ui/format/numbers";
import { Card, CardDescription } from "@/ui/widgets/card";
import { withRoasGaps } from "./ads-rules";
import type { AdsDailyRow } from "./ads-types";

type Rows = Record<string, unknown>[];
const asRows = (rows: readonly object[]) => rows as unknown as Rows;
const wholeNumber = (value: number) => formatNumber(value, 0);

export function FlowChart({ rows, seriesLabel, action }: { rows: readonly AdsDailyRow[]; seriesLabel: string; action?: ReactNode }) {
  return (
    <Card kind="grade" data-ads-chart="flow" className="space-y-3">
      <div className="flex flex-wrap items-start justify-between gap-3">
        <div>
          <h2 className="text-heading text-ink">Investimento × receita atribuída</h2>
          <CardDescription muted>{`série diária — ${seriesLabel}`}</CardDescription>
        </div>
        {action}
      </div>
      <LineChartFrame
        data={asRows(rows)}
        xKey="date"
        series={[
          { dataKey: "investment", label: "Investimento", color: "var(--data-2)" },
          { dataKey: "attributedRevenue", label: "Receita atribuída", color: "var(--data-1)" },
        ]}
        height={256}
        xTickFormatter={shortDayLabel}
        yTickFormatter={wholeNumber}
        tooltipValueFormatter={formatMoney}
        ariaLabel={`Investimento e receita atribuída por dia — ${seriesLabel}`}
        emptyDescription="Esta campanha não tem investimento registrado no período selecionado."
      />
    </Card>
  );
}

export function RoasChart({ rows, seriesLabel }: { rows: readonly AdsDailyRow[]; seriesLabel: string }) {
  return (
    <Card kind="grade" data-ads-chart="roas" className="space-y-3">
      <div>
        <h2 className="text-heading text-ink">ROAS</h2>
        <CardDescription muted>{`${seriesLabel} — mesmo período`}</CardDescription>
      </div>
      <LineChartFrame
        data={asRows(withRoasGaps(rows))}
        xKey="date"
        series={[{ dataKey: "roas", label: "ROAS", color: "var(--accent)" }]}
        hideLegend
        height={180}
        xTickFormatter={shortDayLabel}
        yTickFormatter={formatRatio}
        tooltipValueFormatter={formatRatio}
        ariaLabel={`ROAS por dia — ${seriesLabel}`}
        emptyDescription="Sem investimento no período — ROAS não se aplica."
      />
    </Card>
  );
}

export function TacosChart({ rows }: { rows: readonly AdsDailyRow[] }) {
  return (
    <Card kind="grade" data-ads-chart="tacos" className="space-y-3">
      <h2 className="text-heading text-ink">TACOS</h2>
      <LineChartFrame
        data={asRows(rows)}
        xKey="date"
        series={[{ dataKey: "tacosPercent", label: "TACOS", color: "var(--muted)" }]}
        hideLegend
        height={180}
        xTickFormatter={shortDayLabel}
        yTickFormatter={(v) => formatPercent(v, 0)}
        tooltipValueFormatter={(v) => formatPercent(v)}
        ariaLabel="TACOS por dia — Visão geral"
        emptyDescription="Sem receita líquida registrada no período — TACOS não se aplica."
      />
    </Card>
  );
}

export function TacosNote() {
  return (
    <Card kind="grade" data-ads-chart="tacos" className="space-y-2">
      <h2 className="text-heading text-ink">TACOS</h2>
      <p className="text-body text-muted">
        O TACOS depende da receita líquida da conta inteira e não pode ser rateado entre campanhas. Veja o TACOS em “Visão geral”.
      </p>
    </Card>
  );
}
