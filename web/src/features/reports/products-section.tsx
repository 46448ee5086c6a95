// "Produtos": cost coverage, the margin of each listing that sold and the stalled listings.
import { useQuery } from "@tanstack/react-query";
import { panelApi } from "@/api/panel";
import { useFileExport } from "@/domain/pricing/use-file-export";
import { StalledProductsTable } from "@/domain/sales/stalled-products-table";
import type { ResolvedRange } from "@/ui/charts/period";
import { formatCount, formatMoney, formatPercent } from "@/ui/format/numbers";
import { DataTable, type Column } from "@/ui/table/data-table";
import { Card, CardDescription, CardMetric, CardTitle, EmptyState, LoadErrorCard } from "@/ui/widgets/card";
import { SkeletonTable } from "@/ui/widgets/skeletons";
import { LeftOutNote } from "@/ui/widgets/left-out-note";
import { StatusBadge } from "@/ui/widgets/status-badge";
import { productsQuery, type ReportProduct } from "./reports-queries";
import { costCoverageBadge } from "./reports-rules";
import { ExportHeader, Limitations } from "./section-parts";

const COLUMNS: Column<ReportProduct>[] = [
  {
    key: "listing",
    header: "Anúncio",
    cell: (row) =>
      row.title ? (
        <div>
          <p className="text-ink">{row.title}</p>
          {row.sellerSku && <p className="font-mono text-caption text-muted">{row.sellerSku}</p>}
        </div>
      ) : (
        <span className="font-mono">{row.itemId ?? "—"}</span>
      ),
  },
  { key: "units", header: "Unidades", align: "right", cell: (row) => formatCount(row.units) },
  { key: "revenue", header: "Receita", align: "right", cell: (row) => formatMoney(row.recognizedRevenue) },
  {
    key: "cost",
    header: "Custo do produto",
    align: "right",
    cell: (row) => (row.costKnown ? formatMoney(row.productCost) : <StatusBadge tone="warning">sem custo</StatusBadge>),
  },
  {
    key: "contribution",
    header: "Contribuição",
    align: "right",
    cell: (row) => (row.contributionBeforeAds === null ? "não se aplica" : formatMoney(row.contributionBeforeAds)),
  },
];

export function ProductsSection({ accountId, range }: { accountId: string; range: ResolvedRange }) {
  const report = useQuery(productsQuery(accountId, range));
  const exporter = useFileExport(() => panelApi.reportProductsExport(accountId, range), "produtos.xlsx");
  return (
    <section className="space-y-4" data-report-section="products">
      <ExportHeader
        title="Produtos"
        description="Margem por anúncio e anúncios que pararam de vender no período — a análise por produto."
        exporter={exporter}
        ready={report.isSuccess}
      />
      {report.isPending ? (
        <SkeletonTable columns={5} />
      ) : report.isError ? (
        <LoadErrorCard error={report.error} />
      ) : (
        <>
          <Card kind="grade" data-cost-coverage="">
            <div className="flex flex-wrap items-center gap-2">
              <CardTitle>Cobertura de custo cadastrado</CardTitle>
              {(() => {
                const badge = costCoverageBadge(report.data.costCoverage);
                return <StatusBadge tone={badge.tone}>{badge.label}</StatusBadge>;
              })()}
            </div>
            <CardMetric value={formatPercent(report.data.costCoverage.costCoveragePercent, 0)} />
            <CardDescription muted>
              {`${formatCount(report.data.costCoverage.unitsWithCost)} de ${formatCount(report.data.costCoverage.units)} unidades vendidas no período têm custo cadastrado. Sem custo, o produto não recebe margem estimada — nunca é tratado como margem zero.`}
            </CardDescription>
          </Card>
          <Card kind="pagina" data-report-margins="">
            <CardTitle>Margem por anúncio</CardTitle>
            <CardDescription muted>Anúncios com venda no período, ordenados por receita — mesma definição do Financeiro.</CardDescription>
            <div className="mt-3">
              {!report.data.coverage.orders.covered ? (
                <EmptyState
                  title="Sem cobertura de pedidos"
                  description="A sincronização de pedidos desta conta ainda não fechou com sucesso; nenhuma margem foi calculada."
                />
              ) : (
                <>
                  <DataTable
                    columns={COLUMNS}
                    rows={report.data.products.rows}
                    rowKey={(row) => row.itemId ?? row.title ?? ""}
                    minWidthClassName="min-w-[720px]"
                    density="compact"
                    emptyState={{ title: "Nenhum anúncio vendeu no período", description: "Sem venda, não há margem a mostrar." }}
                  />
                  <LeftOutNote count={report.data.products.leftOut} />
                </>
              )}
            </div>
          </Card>
          {/* No account is handed over, so the chat button stays off. */}
          <StalledProductsTable rows={report.data.stalled.rows} total={report.data.stalled.total} account={null} />
          <Limitations lines={report.data.limitations} />
        </>
      )}
    </section>
  );
}
