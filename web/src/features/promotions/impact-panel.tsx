// A campaign's impact: units and revenue before and during it, and how each item's place in the
// buy box moved. Shared by the campaigns list and the campaign's own screen.
import { useQuery } from "@tanstack/react-query";
import { BarChartFrame } from "@/ui/charts/bar-chart-frame";
import { formatCount, formatMoney, formatNumber } from "@/ui/format/numbers";
import type { Column } from "@/ui/table/columns";
import { DataTable } from "@/ui/table/data-table";
import { exportFileName } from "@/ui/table/export-name";
import { SectionBoundary } from "@/ui/error-boundary";
import { Card, CardTitle, LoadErrorCard, LoadingCard, UnmeasuredState } from "@/ui/widgets/card";
import { cx } from "@/ui/widgets/class-names";
import { LeftOutNote } from "@/ui/widgets/left-out-note";
import { impactQuery } from "./promotions-queries";
import { buyBoxChange, buyBoxSortValue, buyBoxSummary, changeText, relativeChange, toneClass } from "./promotions-rules";
import type { Impact, ImpactItem } from "./promotions-types";

function ChangeCell({ percent }: { percent: number | null }) {
  const change = changeText(percent);
  return (
    <span data-change={change.tone} className={cx("font-mono", toneClass[change.tone])}>
      {change.text}
    </span>
  );
}

const unitsChange = (i: ImpactItem) => relativeChange(i.unitsBefore, i.unitsDuring);
const revenueChange = (i: ImpactItem) => relativeChange(i.revenueBefore, i.revenueDuring);
const buyBox = (i: ImpactItem) => buyBoxChange(i.buyboxStatusBefore, i.buyboxStatusDuring);

const ITEM_COLUMNS: Column<ImpactItem>[] = [
  { key: "item", header: "Item", cell: (i) => <span className="font-mono">{i.itemId}</span>, sort: (i) => i.itemId },
  { key: "unitsBefore", header: "Unid. antes", cell: (i) => formatCount(i.unitsBefore), sort: (i) => i.unitsBefore, align: "right" },
  { key: "unitsDuring", header: "Unid. durante", cell: (i) => formatCount(i.unitsDuring), sort: (i) => i.unitsDuring, align: "right" },
  { key: "unitsChange", header: "Var. unidades", cell: (i) => <ChangeCell percent={unitsChange(i)} />, sort: unitsChange, exportValue: (i) => changeText(unitsChange(i)).text, align: "right" },
  { key: "revenueBefore", header: "Receita antes", cell: (i) => formatMoney(i.revenueBefore), sort: (i) => i.revenueBefore, align: "right" },
  { key: "revenueDuring", header: "Receita durante", cell: (i) => formatMoney(i.revenueDuring), sort: (i) => i.revenueDuring, align: "right" },
  {
    key: "revenueChange",
    header: "Var. receita",
    cell: (i) => <ChangeCell percent={revenueChange(i)} />,
    sort: revenueChange,
    exportValue: (i) => changeText(revenueChange(i)).text,
    align: "right",
  },
  {
    key: "buybox",
    header: "Buybox",
    cell: (i) => {
      const change = buyBox(i);
      return (
        <span data-buybox={change.group} className={toneClass[change.tone]}>
          {change.label}
        </span>
      );
    },
    sort: (i) => buyBoxSortValue(buyBox(i)),
    exportValue: (i) => buyBox(i).label,
  },
];

function BeforeDuringBars({ label, before, during, format }: { label: string; before: number | null; during: number | null; format: (value: number | null) => string }) {
  return (
    <BarChartFrame
      data={[
        { category: "Antes", value: before },
        { category: "Durante", value: during },
      ]}
      categoryKey="category"
      series={[{ dataKey: "value", label, color: "var(--accent)" }]}
      valueTickFormatter={(value) => formatNumber(value, 0)}
      tooltipValueFormatter={format}
      height={160}
      ariaLabel={label}
      animation="once"
    />
  );
}

const windowText = (w: Impact["windowBefore"]) => `${w.from ?? "—"} – ${w.to ?? "—"}`;

function Measured({ impact, promotionId }: { impact: Impact; promotionId: string }) {
  const t = impact.totals;
  const rows = [
    { metric: "Unidades vendidas", before: formatCount(t.unitsBefore), during: formatCount(t.unitsDuring), change: t.unitsChangePercent },
    { metric: "Receita reconhecida", before: formatMoney(t.revenueBefore), during: formatMoney(t.revenueDuring), change: t.revenueChangePercent },
  ];
  return (
    <div className="space-y-4" data-impact="measured">
      <p className="font-mono text-caption text-muted" data-impact-windows="">
        Antes: {windowText(impact.windowBefore)} · Durante: {windowText(impact.windowDuring)}
      </p>
      <div className="grid gap-4 lg:grid-cols-2">
        <BeforeDuringBars label="Unidades vendidas" before={t.unitsBefore} during={t.unitsDuring} format={formatCount} />
        <BeforeDuringBars label="Receita reconhecida" before={t.revenueBefore} during={t.revenueDuring} format={formatMoney} />
      </div>
      <table className="w-full border-collapse text-body" data-impact-totals="">
        <thead>
          <tr className="border-b border-line text-left text-label text-muted uppercase">
            <th scope="col" className="px-3 py-2">
              Métrica
            </th>
            <th scope="col" className="px-3 py-2 text-right">
              Antes
            </th>
            <th scope="col" className="px-3 py-2 text-right">
              Durante
            </th>
            <th scope="col" className="px-3 py-2 text-right">
              Variação
            </th>
          </tr>
        </thead>
        <tbody>
          {rows.map((row) => (
            <tr key={row.metric} className="border-b border-line last:border-b-0">
              <th scope="row" className="px-3 py-2 text-left font-normal text-ink">
                {row.metric}
              </th>
              <td className="px-3 py-2 text-right font-mono">{row.before}</td>
              <td className="px-3 py-2 text-right font-mono">{row.during}</td>
              <td className="px-3 py-2 text-right">
                <ChangeCell percent={row.change} />
              </td>
            </tr>
          ))}
        </tbody>
      </table>
      <p className="text-body text-ink" data-buybox-summary="">
        {buyBoxSummary(impact.items)}
      </p>
      <DataTable
        columns={ITEM_COLUMNS}
        rows={impact.items}
        rowKey={(i) => i.itemId}
        minWidthClassName="min-w-[900px]"
        density="compact"
        initialSort={{ key: "buybox", direction: "asc" }}
        emptyState={{ title: "Nenhum item nesta campanha", description: "Sem itens na campanha não há o que comparar entre as janelas." }}
        exportFilename={exportFileName(["impacto-por-item", promotionId])}
      />
      <LeftOutNote count={impact.leftOut} />
      {impact.note !== null && (
        <Card kind="grade" density="compact" data-impact-note="">
          <CardTitle>Sobre esta análise</CardTitle>
          <p className="text-body text-muted">{impact.note}</p>
        </Card>
      )}
    </div>
  );
}

export function ImpactPanel({ accountId, promotionId }: { accountId: string; promotionId: string }) {
  const query = useQuery(impactQuery(accountId, promotionId));
  if (query.isPending) return <LoadingCard label="Carregando impacto…" />;
  if (query.error) return <LoadErrorCard error={query.error} />;
  const impact = query.data;
  if (impact.realizedDays === 0) return <UnmeasuredState title="Impacto ainda não medido" reason={impact.note ?? undefined} />;
  return (
    <SectionBoundary>
      <Measured impact={impact} promotionId={promotionId} />
    </SectionBoundary>
  );
}
