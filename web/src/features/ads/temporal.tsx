// "Padrões temporais" by weekday and the best days, then "Projeção do mês".
import { useQuery } from "@tanstack/react-query";
import type { Rows } from "@/api/answer";
import { BarChartFrame } from "@/ui/charts/bar-chart-frame";
import type { ResolvedRange } from "@/ui/charts/period";
import { longDayLabel } from "@/ui/format/dates";
import { formatMoney, formatNumber, formatRatio } from "@/ui/format/numbers";
import { QueryState } from "@/ui/query-state";
import type { Column } from "@/ui/table/columns";
import { DataTable } from "@/ui/table/data-table";
import { exportFileName } from "@/ui/table/export-name";
import { Card, CardLabel, CardMetric } from "@/ui/widgets/card";
import { LeftOutNote } from "@/ui/widgets/left-out-note";
import { StatusBadge } from "@/ui/widgets/status-badge";
import { bestWeekday, isObserved, projectionInsufficient, projectionMonthSentence, sortWeekdays, unobservedSentence } from "./analyses-rules";
import { adsProjectionQuery, adsTemporalQuery } from "./ads-queries";
import type { BestDay, ProjectedMetric, WeekdayRow } from "./ads-types";

const BEST_DAY_COLUMNS: Column<BestDay>[] = [
  { key: "date", header: "Data", cell: (r) => longDayLabel(r.date), sort: (r) => r.date },
  { key: "investment", header: "Investimento", cell: (r) => formatMoney(r.investment), sort: (r) => r.investment, align: "right" },
  { key: "revenue", header: "Receita atribuída", cell: (r) => formatMoney(r.attributedRevenue), sort: (r) => r.attributedRevenue, align: "right" },
  { key: "roas", header: "ROAS", cell: (r) => formatRatio(r.roas), sort: (r) => r.roas, align: "right" },
];

function Weekdays({ weekdays: { rows, leftOut } }: { weekdays: Rows<WeekdayRow> }) {
  const observed = sortWeekdays(rows).filter(isObserved);
  const best = bestWeekday(rows);
  const unobserved = unobservedSentence(rows);
  return (
    <div className="space-y-3" data-weekdays="">
      <h3 className="text-body font-semibold text-ink">Por dia da semana</h3>
      {best && (
        <p className="text-body text-ink" data-best-weekday="">
          {`Melhor dia por receita atribuída média: ${best.weekdayLabel} (${formatMoney(best.avgAttributedRevenue)} em média, ROAS ${formatRatio(best.avgRoas)}).`}
        </p>
      )}
      <BarChartFrame
        data={observed as unknown as Record<string, unknown>[]}
        categoryKey="weekdayLabel"
        categoryTickFormatter={(label) => label.slice(0, 3)}
        series={[
          { dataKey: "avgInvestment", label: "Investimento médio", color: "var(--data-2)" },
          { dataKey: "avgAttributedRevenue", label: "Receita atribuída média", color: "var(--data-1)" },
        ]}
        height={220}
        animation="once"
        valueTickFormatter={(v) => formatNumber(v, 0)}
        tooltipValueFormatter={formatMoney}
        ariaLabel="Investimento e receita atribuída médios por dia da semana"
        emptyTitle="Nenhum dia da semana com dado no período"
        emptyDescription="Não houve nenhum dia com métrica de Product Ads sincronizada neste intervalo."
      />
      {observed.length > 0 && (
        <ul className="flex flex-wrap gap-4 font-mono text-caption">
          {observed.map((row) => (
            <li key={row.isoWeekday}>
              <span className="text-ink">{row.weekdayLabel}</span> <span className="text-muted">{`ROAS ${formatRatio(row.avgRoas)} · ${row.daysObserved}d`}</span>
            </li>
          ))}
        </ul>
      )}
      {unobserved && <p className="text-caption text-muted">{unobserved}</p>}
      <LeftOutNote count={leftOut} />
    </div>
  );
}

export function TemporalPatterns({ accountId, range }: { accountId: string; range: ResolvedRange }) {
  const query = useQuery(adsTemporalQuery(accountId, range));
  return (
    <section aria-labelledby="padroes-temporais" className="space-y-3" data-temporal="">
      <h2 id="padroes-temporais" className="text-heading text-ink">
        Padrões temporais
      </h2>
      <QueryState query={query} loadingLabel="Carregando padrões temporais…" emptyTitle="Sem dado no período">
        {(answer) => {
          const note = answer.dataQuality?.note;
          const bestDays = answer.bestDaysByRevenue;
          return (
            <>
              <Card kind="grade" density="compact" className="space-y-1">
                <StatusBadge tone="neutral">Limitação de dados</StatusBadge>
                {note !== undefined && <p className="text-body text-ink">{note}</p>}
              </Card>
              <Weekdays weekdays={answer.byWeekday} />
              <div className="space-y-2" data-best-days="">
                <h3 className="text-body font-semibold text-ink">Melhores dias por receita atribuída</h3>
                <DataTable
                  columns={BEST_DAY_COLUMNS}
                  rows={bestDays.rows}
                  rowKey={(r) => r.date}
                  emptyState={{ title: "Nenhum dia com receita atribuída" }}
                  exportFilename={exportFileName(["melhores-dias-ads", accountId, range.dateFrom, "a", range.dateTo])}
                />
                <LeftOutNote count={bestDays.leftOut} />
              </div>
            </>
          );
        }}
      </QueryState>
    </section>
  );
}

function ProjectedCard({ title, metric }: { title: string; metric: ProjectedMetric }) {
  return (
    <Card kind="grade" className="space-y-1" data-projected={title}>
      <CardLabel>{title}</CardLabel>
      <CardMetric value={formatMoney(metric.projectedMonthTotal)} />
      <p className="font-mono text-caption text-muted">{`faixa aproximada: ${formatMoney(metric.rangeLow)} – ${formatMoney(metric.rangeHigh)}`}</p>
      <p className="text-caption text-muted">{`Observado até agora: ${formatMoney(metric.observedTotal)} · projeção pro restante do mês: ${formatMoney(metric.projectedRemaining)}`}</p>
    </Card>
  );
}

const assumptionsText = (value: unknown) =>
  Array.isArray(value) ? value.filter((v) => typeof v === "string") : typeof value === "string" && value.trim() !== "" ? [value] : [];

export function MonthProjection({ accountId }: { accountId: string }) {
  const query = useQuery(adsProjectionQuery(accountId));
  return (
    <section aria-labelledby="projecao-do-mes" className="space-y-3" data-projection="">
      <h2 id="projecao-do-mes" className="text-heading text-ink">
        Projeção do mês
      </h2>
      <QueryState query={query} loadingLabel="Carregando projeção…" emptyTitle="Sem projeção">
        {(p) => (
          <>
            <p className="text-body text-ink">{projectionMonthSentence(p)}</p>
            {projectionInsufficient(p) ? (
              <Card kind="grade" density="compact" className="space-y-1" data-projection-insufficient="">
                <StatusBadge tone="neutral">Dado insuficiente</StatusBadge>
                {p.insufficientData && <p className="text-body text-ink">{p.insufficientData}</p>}
              </Card>
            ) : (
              <div className="grid gap-3 md:grid-cols-2">
                <ProjectedCard title="Investimento projetado" metric={p.investment!} />
                <ProjectedCard title="Receita atribuída projetada" metric={p.attributedRevenue!} />
              </div>
            )}
            <Card kind="grade" density="compact" className="space-y-1">
              <h3 className="text-body font-semibold text-ink">Metodologia</h3>
              {assumptionsText(p.assumptions).map((line) => (
                <p key={line} className="text-caption text-muted">
                  {line}
                </p>
              ))}
            </Card>
          </>
        )}
      </QueryState>
    </section>
  );
}
