// "Produtos": a server page of 50 listings that sold in the period, filtered on the page by status
// and tag, with their margins and the way to a listing's cost.
import { useQuery } from "@tanstack/react-query";
import { useState } from "react";
import { useNavigate } from "react-router";
import { classificationFilterOptions, listingClassificationTags, type ClassificationTag } from "@/domain/labels/classification";
import { LISTING_STATUS } from "@/domain/labels/listings";
import { salesProductStatus, salesTrend } from "@/domain/labels/sales";
import { CostEntry } from "@/domain/sales/cost-entry";
import { analyseListings, listingColumn, listingRowKey, listingRowLabel, selectionColumn } from "@/domain/sales/listing-columns";
import { salesKeys } from "@/domain/sales/keys";
import type { ClassifiedListingRow, FinancialProduct } from "@/domain/sales/records";
import { financialOverviewQuery, listingClassificationQuery } from "@/domain/sales/sales-queries";
import { SelectionBar } from "@/domain/sales/selection-bar";
import { useRowSelection } from "@/domain/sales/use-row-selection";
import type { ResolvedRange } from "@/ui/charts/period";
import { Sparkline } from "@/ui/charts/sparkline";
import { SectionBoundary } from "@/ui/error-boundary";
import { formatCount, formatMoney, formatPercent } from "@/ui/format/numbers";
import { DataTable, FiltersBar, PageNavigation, type Column, type TableFilter } from "@/ui/table/data-table";
import { exportFileName } from "@/ui/table/export-name";
import { Card, CardDescription, CardTitle, LoadErrorCard } from "@/ui/widgets/card";
import { HoverCard } from "@/ui/widgets/hover-card";
import { LeftOutNote } from "@/ui/widgets/left-out-note";
import { SkeletonTable } from "@/ui/widgets/skeletons";
import { StatusBadge } from "@/ui/widgets/status-badge";
import { salesProductsQuery, type SalesProductRow } from "./sales-queries";
import { marginPercent, marginText, pageControls, pageFilterNotice, productsEmptyText, serverPaging } from "./sales-rules";
import { useDebouncedText } from "./use-debounced";

export interface SalesTabProps {
  accountId: string;
  accountLabel: string;
  range: ResolvedRange;
}

const STATUS_OPTIONS = Object.entries(LISTING_STATUS).map(([value, label]) => ({ value, label: label.label }));
const TAG_OPTIONS = classificationFilterOptions().map((tag) => ({ value: tag.value, label: tag.label }));

const rowLabel = listingRowLabel;

function Tags({ tags }: { tags: ClassificationTag[] | undefined }) {
  if (!tags || tags.length === 0) return <span className="text-caption text-muted">sem classificação</span>;
  return (
    <span className="flex flex-wrap gap-x-2 gap-y-1">
      {tags.map((tag) => (
        <StatusBadge key={tag.value} tone={tag.tone}>
          {tag.label}
        </StatusBadge>
      ))}
    </span>
  );
}

function UnitsCell({ row }: { row: SalesProductRow }) {
  const stock = row.availableQuantity === null ? "estoque não informado" : `${formatCount(row.availableQuantity)} em estoque`;
  return (
    <HoverCard
      title={`Dias de venda (últimos 14) — ${rowLabel(row)}`}
      figures={[
        { label: "Unidades vendidas no período", value: formatCount(row.units) },
        { label: "Estoque hoje", value: row.availableQuantity === null ? "não informado" : formatCount(row.availableQuantity) },
      ]}
      chart={
        <Sparkline
          rows={row.recentDaily}
          dataKey="units"
          color="var(--accent)"
          ariaLabel="Unidades vendidas por dia"
          emptyLabel="Sem venda nos últimos 14 dias"
        />
      }
    >
      <span tabIndex={0} className="block cursor-help">
        <span className="block font-mono text-ink tabular-nums">{formatCount(row.units)} vendidas</span>
        <span className="block text-caption text-muted">{stock}</span>
      </span>
    </HoverCard>
  );
}

function TrendCell({ row }: { row: SalesProductRow }) {
  const trend = salesTrend(row.trend ?? "unknown");
  const orNoData = (text: string, value: number | null) => (value === null ? "sem dado" : text);
  return (
    <HoverCard
      title={`Tendência — ${rowLabel(row)}`}
      figures={[
        { label: "Unidades (período anterior)", value: orNoData(formatCount(row.previousUnits), row.previousUnits) },
        { label: "Receita (período anterior)", value: orNoData(formatMoney(row.previousRevenue), row.previousRevenue) },
        { label: "Variação", value: row.changePercent === null ? "sem comparação" : formatPercent(row.changePercent, 0) },
      ]}
    >
      <span tabIndex={0} className="cursor-help">
        <StatusBadge tone={trend.tone}>{trend.label}</StatusBadge>
      </span>
    </HoverCard>
  );
}

interface MarginCellProps {
  row: SalesProductRow;
  product: FinancialProduct | undefined;
  financial: { ready: boolean };
  editing: boolean;
  onEdit: (on: boolean) => void;
  accountId: string;
}

function MarginCell({ row, product, financial, editing, onEdit, accountId }: MarginCellProps) {
  if (!financial.ready || row.itemId === null) return <span className="text-muted">—</span>;
  if (editing) {
    return (
      <CostEntry
        accountId={accountId}
        itemId={row.itemId}
        refreshKeys={[salesKeys.productsOf(accountId), salesKeys.financialOverviewOf(accountId)]}
        onSaved={() => onEdit(false)}
      />
    );
  }
  const margin = marginPercent(product);
  if (margin === null) {
    return (
      <span className="flex flex-col items-start gap-1" data-margin="unknown">
        <StatusBadge tone="warning">sem custo</StatusBadge>
        <button
          type="button"
          className="text-caption text-accent-ink underline"
          onClick={() => onEdit(true)}
          aria-label={`cadastrar custo de ${row.itemId}`}
        >
          cadastrar custo
        </button>
      </span>
    );
  }
  return (
    <span className="flex flex-col items-end" data-margin={marginText(margin)}>
      <span className="font-mono text-ink tabular-nums">{marginText(margin)}</span>
      <span className="text-caption text-muted">margem realizada no período</span>
    </span>
  );
}

export function ProductsTab({ accountId, accountLabel, range }: SalesTabProps) {
  const navigate = useNavigate();
  const [searchText, setSearchText] = useState("");
  const [offset, setOffset] = useState(0);
  const search = useDebouncedText(searchText, () => setOffset(0));
  const [status, setStatus] = useState("");
  const [tag, setTag] = useState("");
  const [editing, setEditing] = useState<ReadonlySet<string>>(new Set());
  const selection = useRowSelection("products");

  const products = useQuery(salesProductsQuery(accountId, range, search, offset));
  const financial = useQuery(financialOverviewQuery(accountId, range));
  const classification = useQuery(listingClassificationQuery(accountId));

  const byItem = new Map<string, ClassifiedListingRow>();
  for (const listing of classification.data?.rows ?? []) byItem.set(listing.itemId, listing);
  const tagsOf = (row: SalesProductRow) => {
    const listing = row.itemId ? byItem.get(row.itemId) : undefined;
    return listing ? listingClassificationTags(listing) : undefined;
  };
  const financialByItem = new Map((financial.data ?? []).map((product) => [product.itemId, product]));

  const loaded = products.data?.rows ?? [];
  const visible = loaded.filter(
    (row) => (status === "" || row.status === status) && (tag === "" || (tagsOf(row) ?? []).some((t) => t.value === tag)),
  );
  const paging = serverPaging(offset, products.data?.matched, products.data?.nextOffset);
  const notice = pageFilterNotice({ statusOn: status !== "", tagOn: tag !== "", hidden: loaded.length - visible.length, visible: visible.length, ...paging });
  const filtering = search.trim() !== "" || status !== "" || tag !== "";
  const setEditingOf = (itemId: string, on: boolean) =>
    setEditing((current) => {
      const next = new Set(current);
      if (on) next.add(itemId);
      else next.delete(itemId);
      return next;
    });

  const columns: Column<SalesProductRow>[] = [
    selectionColumn(visible, selection),
    listingColumn(),
    {
      key: "status",
      header: "Status",
      cell: (row) => {
        const label = salesProductStatus(row.status);
        return <StatusBadge tone={label.tone}>{label.label}</StatusBadge>;
      },
      exportValue: (row) => salesProductStatus(row.status).label,
    },
    {
      key: "tags",
      header: "Tags",
      cell: (row) => <Tags tags={tagsOf(row)} />,
      exportValue: (row) => (tagsOf(row) ?? []).map((t) => t.label).join(", ") || "sem classificação",
    },
    { key: "units", header: "Unidades / estoque", cell: (row) => <UnitsCell row={row} />, sort: (row) => row.units },
    { key: "revenue", header: "Receita", align: "right", cell: (row) => formatMoney(row.revenue), sort: (row) => row.revenue },
    {
      key: "cancelled",
      header: "Canceladas",
      align: "right",
      cell: (row) => (
        <span className="block">
          <span className="block">{formatCount(row.cancelledUnits)} un.</span>
          <span className="block text-caption text-muted">{formatMoney(row.cancelledRevenue)}</span>
        </span>
      ),
      sort: (row) => row.cancelledUnits,
    },
    { key: "ticket", header: "Ticket médio", align: "right", cell: (row) => formatMoney(row.averageTicket), sort: (row) => row.averageTicket },
    { key: "share", header: "Participação", align: "right", cell: (row) => formatPercent(row.revenueSharePercent, 0), sort: (row) => row.revenueSharePercent },
    { key: "trend", header: "Tendência", cell: (row) => <TrendCell row={row} />, exportValue: (row) => salesTrend(row.trend ?? "unknown").label },
    {
      key: "margin",
      header: "Margem",
      align: "right",
      cell: (row) => (
        <MarginCell
          row={row}
          product={row.itemId ? financialByItem.get(row.itemId) : undefined}
          financial={{ ready: financial.isSuccess }}
          editing={row.itemId !== null && editing.has(row.itemId)}
          onEdit={(on) => row.itemId && setEditingOf(row.itemId, on)}
          accountId={accountId}
        />
      ),
      exportValue: (row) => {
        const margin = marginPercent(row.itemId ? financialByItem.get(row.itemId) : undefined);
        return margin === null ? "sem custo" : marginText(margin);
      },
    },
  ];

  const pagination = pageControls(paging, setOffset, products.isFetching);
  const filters: TableFilter[] = [
    { kind: "search", ariaLabel: "Buscar anúncio", placeholder: "MLB, título ou SKU", value: searchText, onChange: setSearchText },
    { key: "status", ariaLabel: "Filtrar por status", value: status, onChange: setStatus, options: STATUS_OPTIONS, allLabel: "Todos os status" },
    { key: "tag", ariaLabel: "Filtrar por tag", value: tag, onChange: setTag, options: TAG_OPTIONS, allLabel: "Todas as tags" },
  ];

  const analyse = () => analyseListings(selection, { label: accountLabel, id: accountId }, "Vendas · Produtos", navigate);

  return (
    <Card kind="pagina" data-products-tab="">
      <CardTitle>Produtos</CardTitle>
      <CardDescription muted>Anúncios que venderam no período, por receita. Participação é sobre o faturamento do recorte filtrado.</CardDescription>
      <div className="mt-3 space-y-3">
        {financial.isError && <LoadErrorCard error={financial.error} />}
        {products.isPending ? (
          <SkeletonTable rows={5} columns={11} />
        ) : products.isError ? (
          <>
            {/* The search or filter whose page failed can still be changed or cleared. */}
            <FiltersBar filters={filters} />
            <LoadErrorCard error={products.error} />
          </>
        ) : (
          <SectionBoundary>
            {notice?.kind === "status" && (
              <p role="status" className="text-caption text-warning" data-page-filter-notice="">
                {notice.text}
              </p>
            )}
            <DataTable
              columns={columns}
              rows={visible}
              rowKey={listingRowKey}
              minWidthClassName="min-w-[1080px]"
              density="compact"
              filters={filters}
              pagination={pagination}
              emptyState={{ title: "Nenhum produto encontrado", description: notice?.kind === "empty" ? notice.text : productsEmptyText(filtering) }}
              exportFilename={exportFileName(["produtos", accountLabel, range.dateFrom, "a", range.dateTo])}
            />
            {/* An empty page still leads to the others. */}
            {visible.length === 0 && paging.pageCount > 1 && (
              <div className="flex justify-end">
                <PageNavigation {...pagination} />
              </div>
            )}
            <LeftOutNote count={products.data.leftOut} />
          </SectionBoundary>
        )}
        <SelectionBar selection={selection} nouns={{ singular: "anúncio", plural: "anúncios" }} onAnalyse={analyse} />
      </div>
    </Card>
  );
}
