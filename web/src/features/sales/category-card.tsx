// "Categorias no período": the top categories' share of the revenue, the rest as "Outros".
import { useQuery } from "@tanstack/react-query";
import { CompositionChartFrame } from "@/ui/charts/composition-chart-frame";
import type { ResolvedRange } from "@/ui/charts/period";
import { formatMoney } from "@/ui/format/numbers";
import { Card, CardDescription, CardTitle } from "@/ui/widgets/card";
import { salesBreakdownCategoryQuery } from "./sales-queries";
import { categorySlices, classifiedNote } from "./sales-rules";

export function CategoryCard({ accountId, range }: { accountId: string; range: ResolvedRange }) {
  const breakdown = useQuery(salesBreakdownCategoryQuery(accountId, range));
  const data = breakdown.data;
  const note = data ? classifiedNote(data.classifiedPercent) : undefined;
  return (
    <Card kind="grade" data-category-card="">
      <CardTitle>Categorias no período</CardTitle>
      <CardDescription muted>Participação no faturamento por categoria do catálogo.</CardDescription>
      <div className="mt-3">
        <CompositionChartFrame
          slices={data ? categorySlices(data.rows, data.totalRevenue) : undefined}
          loading={breakdown.isPending}
          error={breakdown.error}
          ariaLabel="Faturamento por categoria"
          valueFormatter={formatMoney}
          emptyDescription="Nenhuma venda classificada por categoria no período selecionado."
          animation="once"
        />
      </div>
      {note && <p className="mt-3 text-caption text-muted">{note}</p>}
    </Card>
  );
}
