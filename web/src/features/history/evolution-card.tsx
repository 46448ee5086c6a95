// "Evolução do catálogo": the account's daily active listings, stock and weighted price over the
// period. A day without capture is a gap in the lines, never a zero.
import { useQuery } from "@tanstack/react-query";
import { motion } from "motion/react";
import { useState } from "react";
import { toApiError } from "@/api/errors";
import { coverageSentence, hasCoveredDay } from "@/domain/listings/coverage";
import type { ResolvedRange } from "@/ui/charts/period";
import { LineChartFrame, type ChartSeries } from "@/ui/charts/line-chart-frame";
import { longDayLabel, shortDayLabel } from "@/ui/format/dates";
import { formatCount, formatMoney } from "@/ui/format/numbers";
import { pulse } from "@/ui/motion";
import { exportFileName } from "@/ui/table/export-name";
import { saveCsv } from "@/ui/table/save-csv";
import { Button } from "@/ui/widgets/button";
import { Card, CardDescription, CardTitle, LoadErrorCard, UnmeasuredState } from "@/ui/widgets/card";
import { LeftOutNote } from "@/ui/widgets/left-out-note";
import { chartRows, EVOLUTION_CSV_COLUMNS, type AccountHistory } from "./evolution-rules";
import { accountHistoryQuery } from "./history-queries";

// The axis has room for whole reais only; the tooltip shows the cents.
const wholeMoney = new Intl.NumberFormat("pt-BR", { style: "currency", currency: "BRL", maximumFractionDigits: 0 });
const moneyTick = (value: number) => wholeMoney.format(value);

const CHARTS: readonly { title: string; series: ChartSeries; tick: (value: number) => string; format: (value: number) => string }[] = [
  { title: "Anúncios ativos", series: { dataKey: "activeListings", label: "Anúncios ativos", color: "var(--data-1)" }, tick: formatCount, format: formatCount },
  { title: "Estoque total", series: { dataKey: "totalAvailableQty", label: "Estoque total", color: "var(--data-2)" }, tick: formatCount, format: formatCount },
  {
    title: "Preço médio ponderado",
    series: { dataKey: "weightedAvgPrice", label: "Preço médio", color: "var(--accent)" },
    tick: moneyTick,
    format: formatMoney,
  },
];

function Evolution({ history, accountLabel }: { history: AccountHistory; accountLabel: string }) {
  const [problem, setProblem] = useState<string | null>(null);
  const sentence = coverageSentence(history);
  if (!hasCoveredDay(history.series)) return <UnmeasuredState title="Sem captura diária neste período" reason={sentence} />;
  const rows = chartRows(history.series);
  const exportRows = () => {
    setProblem(null);
    const name = exportFileName(["evolucao-catalogo", history.accountName ?? accountLabel, history.dateFrom, "a", history.dateTo]);
    saveCsv(name, EVOLUTION_CSV_COLUMNS, rows).catch((e) => setProblem(toApiError(e).message));
  };
  return (
    <div className="space-y-4">
      <div className="flex flex-wrap items-start justify-between gap-3">
        <p className="max-w-[90ch] text-body text-ink" data-coverage-line="">
          {`${longDayLabel(history.dateFrom)} a ${longDayLabel(history.dateTo)} — ${sentence}`}
        </p>
        <Button size="sm" variant="secondary" onClick={exportRows}>
          Exportar CSV
        </Button>
      </div>
      {problem && (
        <p role="alert" className="text-caption text-negative">
          {problem}
        </p>
      )}
      <div className="grid gap-4 xl:grid-cols-3">
        {CHARTS.map((chart) => (
          <div key={chart.title} data-evolution-chart={chart.series.dataKey}>
            <h3 className="text-label text-muted uppercase">{chart.title}</h3>
            <LineChartFrame
              data={rows as unknown as Record<string, unknown>[]}
              xKey="date"
              series={[chart.series]}
              xTickFormatter={shortDayLabel}
              yTickFormatter={chart.tick}
              tooltipValueFormatter={chart.format}
              height={180}
              hideLegend
              animation="once"
              ariaLabel={`${chart.title} por dia`}
            />
          </div>
        ))}
      </div>
    </div>
  );
}

export function EvolutionCard({ meliUserId, range, accountLabel }: { meliUserId: string | null; range: ResolvedRange; accountLabel: string }) {
  const history = useQuery({ ...accountHistoryQuery(meliUserId ?? "", range), enabled: meliUserId !== null });
  return (
    <Card kind="pagina" className="space-y-3" data-evolution="">
      <CardTitle>Evolução do catálogo</CardTitle>
      <CardDescription muted>Dias sem captura aparecem como falha na linha, nunca como zero.</CardDescription>
      {meliUserId === null ? (
        <UnmeasuredState
          title="Histórico indisponível para esta conta"
          reason="O identificador da conta no Mercado Livre não veio na lista de contas, e a série diária é consultada por ele."
        />
      ) : history.isPending ? (
        <motion.div role="status" aria-label="Carregando…" {...pulse()} data-skeleton-bar="" className="h-[200px] rounded-sm bg-line" />
      ) : history.isError ? (
        <LoadErrorCard error={history.error} bare />
      ) : (
        <>
          <Evolution history={history.data} accountLabel={accountLabel} />
          <LeftOutNote count={history.data.leftOut} />
        </>
      )}
    </Card>
  );
}
