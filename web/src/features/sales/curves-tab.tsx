// "Curvas A/B/C/E": the revenue concentration card, then every listing of the classification by
// its revenue of the last 90 days, filtered in the page.
import { useQuery } from "@tanstack/react-query";
import { useState } from "react";
import { useNavigate } from "react-router";
import { classificationFilterOptions, listingClassificationTags } from "@/domain/labels/classification";
import { ConcentrationCard } from "@/domain/sales/concentration-card";
import { analyseListings, listingColumn, listingRowKey, selectionColumn } from "@/domain/sales/listing-columns";
import type { ClassifiedListingRow, Concentration } from "@/domain/sales/records";
import { listingClassificationQuery } from "@/domain/sales/sales-queries";
import { SelectionBar } from "@/domain/sales/selection-bar";
import { useRowSelection } from "@/domain/sales/use-row-selection";
import { formatCount, formatMoney } from "@/ui/format/numbers";
import { DataTable, type Column } from "@/ui/table/data-table";
import { exportFileName, extractionStamp } from "@/ui/table/export-name";
import { Card, CardTitle, LoadErrorCard, LoadingCard } from "@/ui/widgets/card";
import { LeftOutNote } from "@/ui/widgets/left-out-note";
import { StatusBadge } from "@/ui/widgets/status-badge";
import { curvesRows, CURVES_PAGE_SIZE } from "./curves-rules";
import { useDebouncedText } from "./use-debounced";

const TAG_OPTIONS = classificationFilterOptions().map((tag) => ({ value: tag.value, label: tag.label }));

function CurvesTable({ accountId, accountLabel }: { accountId: string; accountLabel: string }) {
  const navigate = useNavigate();
  const classification = useQuery(listingClassificationQuery(accountId));
  const [searchText, setSearchText] = useState("");
  const [tag, setTag] = useState("");
  const [page, setPage] = useState(1);
  const search = useDebouncedText(searchText, () => setPage(1));
  const selection = useRowSelection("curves");

  if (classification.isPending) return <LoadingCard />;
  if (classification.isError) return <LoadErrorCard error={classification.error} />;

  const all = curvesRows(classification.data.rows, search, tag);
  const pageCount = Math.max(1, Math.ceil(all.length / CURVES_PAGE_SIZE));
  const current = Math.min(page, pageCount);
  const rows = all.slice((current - 1) * CURVES_PAGE_SIZE, current * CURVES_PAGE_SIZE);
  const filtering = search.trim() !== "" || tag !== "";

  const columns: Column<ClassifiedListingRow>[] = [
    selectionColumn(rows, selection),
    listingColumn(),
    { key: "revenue", header: "Receita 90d", align: "right", cell: (row) => formatMoney(row.revenue90d), sort: (row) => row.revenue90d },
    { key: "units", header: "Unidades 90d", align: "right", cell: (row) => formatCount(row.units90d), sort: (row) => row.units90d },
    {
      key: "tags",
      header: "Tags",
      cell: (row) => (
        <span className="flex flex-wrap gap-x-2 gap-y-1">
          {listingClassificationTags(row).map((t) => (
            <StatusBadge key={t.value} tone={t.tone}>
              {t.label}
            </StatusBadge>
          ))}
        </span>
      ),
      exportValue: (row) =>
        listingClassificationTags(row)
          .map((t) => t.label)
          .join(", "),
    },
  ];

  const analyse = () => analyseListings(selection, { label: accountLabel, id: accountId }, "Vendas · Curvas", navigate);

  return (
    <div className="space-y-3">
      <DataTable
        columns={columns}
        rows={rows}
        rowKey={listingRowKey}
        density="compact"
        filters={[
          { kind: "search", ariaLabel: "Buscar por MLB ou título", placeholder: "MLB ou título", value: searchText, onChange: setSearchText },
          {
            key: "tag",
            ariaLabel: "Filtrar por tag",
            value: tag,
            onChange: (value) => {
              setTag(value);
              setPage(1);
            },
            options: TAG_OPTIONS,
            allLabel: "Todas as tags",
          },
        ]}
        pagination={pageCount > 1 ? { page: current, pageCount, onPrevious: () => setPage(current - 1), onNext: () => setPage(current + 1) } : undefined}
        emptyState={{
          title: "Nenhum anúncio encontrado",
          description: filtering
            ? "Nenhum anúncio casa com os filtros ativos."
            : "Catálogo ainda sem classificação — verifique a sincronização de anúncios e pedidos da conta.",
        }}
        exportFilename={exportFileName(["curvas-abc", accountLabel, "ultimos-90-dias", extractionStamp()])}
      />
      <LeftOutNote count={classification.data.leftOut} />
      <SelectionBar selection={selection} nouns={{ singular: "anúncio", plural: "anúncios" }} onAnalyse={analyse} />
    </div>
  );
}

export function CurvesTab({ accountId, accountLabel, concentration }: { accountId: string; accountLabel: string; concentration: Concentration | null }) {
  return (
    <div className="space-y-4" data-curves-tab="">
      <ConcentrationCard concentration={concentration} />
      <Card kind="pagina">
        <CardTitle className="mb-3">Curvas A/B/C/E</CardTitle>
        <CurvesTable key={accountId} accountId={accountId} accountLabel={accountLabel} />
      </Card>
    </div>
  );
}
