// "Desempenho": the period's sales beside the period before, and its DRE.
import { useQuery } from "@tanstack/react-query";
import { panelApi } from "@/api/panel";
import { salesState } from "@/domain/sales/change-text";
import { ConcentrationCard } from "@/domain/sales/concentration-card";
import { DailySalesChart } from "@/domain/sales/daily-sales-chart";
import { DreLinesTable } from "@/domain/pricing/dre-lines-table";
import { useFileExport } from "@/domain/pricing/use-file-export";
import { LinhaDeKpis } from "@/ui/charts/kpi-row";
import type { ResolvedRange } from "@/ui/charts/period";
import { Card, CardDescription, CardTitle, EmptyState, LoadErrorCard } from "@/ui/widgets/card";
import { SkeletonKpisWithChart } from "@/ui/widgets/skeletons";
import { LeftOutNote } from "@/ui/widgets/left-out-note";
import { StatusBadge } from "@/ui/widgets/status-badge";
import { TONE_TEXT } from "@/ui/widgets/tone";
import { performanceQuery } from "./reports-queries";
import { performanceFigures } from "./reports-rules";
import { ExportHeader, Limitations } from "./section-parts";

export function PerformanceSection({ accountId, range }: { accountId: string; range: ResolvedRange }) {
  const report = useQuery(performanceQuery(accountId, range));
  const exporter = useFileExport(() => panelApi.reportPerformanceExport(accountId, range), "desempenho.xlsx");
  return (
    <section className="space-y-4" data-report-section="performance">
      <ExportHeader
        title="Desempenho"
        description="Vendas e resultado do período, lado a lado com o anterior — pronto para mostrar ao cliente."
        exporter={exporter}
        ready={report.isSuccess}
      />
      {report.isPending ? (
        <SkeletonKpisWithChart count={4} />
      ) : report.isError ? (
        <LoadErrorCard error={report.error} />
      ) : (
        (() => {
          const data = report.data;
          const state = salesState(data.state);
          const p = data.period;
          return (
            <>
              <div className="flex flex-wrap items-center gap-2">
                <p className="font-mono text-caption text-muted" data-report-period="">
                  {`${p.from ?? "—"} a ${p.to ?? "—"} · anterior: ${p.previousFrom ?? "—"} a ${p.previousTo ?? "—"}`}
                </p>
                {state.badge && <StatusBadge tone={state.badge.tone}>{state.badge.label}</StatusBadge>}
              </div>
              {data.stateNote && <p className="text-caption text-muted">{data.stateNote}</p>}
              <LinhaDeKpis
                items={performanceFigures(data.state, data.totals).map((f) => ({
                  id: f.id,
                  label: f.label,
                  value: f.value,
                  description: <span className={TONE_TEXT[f.change.tone]}>{f.change.text}</span>,
                }))}
              />
              <div className="grid gap-4 xl:grid-cols-2">
                <DailySalesChart daily={data.daily} />
                <ConcentrationCard concentration={data.concentration} />
              </div>
              <Card kind="pagina" data-report-dre="">
                <div className="flex flex-wrap items-center gap-2">
                  <CardTitle>Resultado (DRE)</CardTitle>
                  {data.dre && <StatusBadge tone={data.dre.complete ? "positive" : "warning"}>{data.dre.complete ? "DRE completo" : "Cobertura parcial"}</StatusBadge>}
                </div>
                <CardDescription muted>Receita reconhecida, sem cancelada — definição do Financeiro, não a de Vendas acima.</CardDescription>
                {data.dre === null ? (
                  <EmptyState
                    title="Sem cobertura de pedidos"
                    description="A sincronização de pedidos desta conta ainda não fechou com sucesso; nenhum número de DRE foi calculado."
                  />
                ) : data.dre.lines.rows.length === 0 ? (
                  <EmptyState title="Nenhuma linha no DRE deste período" />
                ) : (
                  <DreLinesTable lines={data.dre.lines.rows} />
                )}
                <LeftOutNote count={data.dre?.lines.leftOut ?? 0} />
              </Card>
              <Limitations lines={data.limitations} />
            </>
          );
        })()
      )}
    </section>
  );
}
