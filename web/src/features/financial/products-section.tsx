// "Produtos": the account's listings fifty a page, joined with the period's sales and the stored
// cost, each with its cost editor, price simulation and description below its row.
import { useQuery } from "@tanstack/react-query";
import { useState } from "react";
import { useNavigate } from "react-router";
import { toApiError } from "@/api/errors";
import { saveText } from "@/api/files";
import { listingTags, pageRangeText } from "@/domain/labels/listings";
import { LISTING_STATUS_FILTERS } from "@/domain/listings/catalogue-filters";
import { PageFooter } from "@/domain/listings/page-footer";
import { productCostsQuery, type StoredCost } from "@/domain/listings/product-costs";
import { salesProductStatus } from "@/domain/labels/sales";
import { DescriptionPanel } from "@/domain/pricing/description-panel";
import { PricingPanel } from "@/domain/pricing/pricing-panel";
import { analyseListings, listingColumn, listingRowLabel } from "@/domain/sales/listing-columns";
import { selectableIds } from "@/domain/sales/row-selection";
import { HeaderCheck, RowCheck, SelectionBar } from "@/domain/sales/selection-bar";
import { useRowSelection } from "@/domain/sales/use-row-selection";
import type { ResolvedRange } from "@/ui/charts/period";
import { formatCount, formatMoney } from "@/ui/format/numbers";
import { csvText } from "@/ui/table/columns";
import { DataTable, type Column } from "@/ui/table/data-table";
import { exportFileName } from "@/ui/table/export-name";
import { Button } from "@/ui/widgets/button";
import { Card, CardDescription, CardTitle, LoadErrorCard } from "@/ui/widgets/card";
import { Input, Select } from "@/ui/widgets/fields";
import { LeftOutNote } from "@/ui/widgets/left-out-note";
import { SkeletonTable } from "@/ui/widgets/skeletons";
import { StatusBadge } from "@/ui/widgets/status-badge";
import { CostEditor } from "./cost-editor";
import { LISTINGS_PAGE_SIZE, NOT_APPLICABLE, nextSort, realisedFee, ZERO_FEE_WARNING, type Sort } from "./financial-rules";
import { listingsQuery, type ListingRecord, type OverviewProduct } from "./financial-queries";

type Panel = "pricing" | "cost" | "description";

interface Row extends ListingRecord {
  product: OverviewProduct | undefined;
  cost: StoredCost | undefined;
}

const hasCost = (row: Row) => row.cost !== undefined || row.product?.costKnown === true;
const unitCostOf = (row: Row) => (row.cost ? row.cost.unitCost : (row.product?.unitCost ?? null));
const natureText = (row: Row) => listingTags(row).map((tag) => tag.label).join(", ");
const feeText = (row: Row) => {
  const fee = realisedFee(row.product ?? undefined);
  return fee.kind === "realised" ? fee.amount : NOT_APPLICABLE;
};

const EXPORT_COLUMNS: Column<Row>[] = [
  { key: "listing", header: "Anúncio", cell: () => null, exportValue: (row) => row.itemId },
  { key: "status", header: "Status", cell: () => null, exportValue: (row) => salesProductStatus(row.status).label },
  { key: "nature", header: "Natureza", cell: () => null, exportValue: natureText },
  { key: "units", header: "Unidades", cell: () => null, exportValue: (row) => row.product?.units ?? NOT_APPLICABLE },
  { key: "revenue", header: "Receita", cell: () => null, exportValue: (row) => row.product?.recognizedRevenue ?? "" },
  { key: "fee", header: "Comissão MELI (realizada)", cell: () => null, exportValue: feeText },
  { key: "cost", header: "Custo/un.", cell: () => null, exportValue: (row) => (hasCost(row) ? (unitCostOf(row) ?? "") : "sem custo") },
  { key: "contribution", header: "Contribuição", cell: () => null, exportValue: (row) => row.product?.contributionBeforeAds ?? NOT_APPLICABLE },
];

function SortHeader({ label, by, sort, onSort }: { label: string; by: Sort["by"]; sort: Sort | null; onSort: (by: Sort["by"]) => void }) {
  const state = sort?.by === by ? (sort.direction === "asc" ? "ordem crescente" : "ordem decrescente") : "sem ordenação";
  return (
    <button type="button" onClick={() => onSort(by)} className="uppercase hover:text-ink" data-sort={sort?.by === by ? sort.direction : "none"}>
      {label}
      <span className="sr-only">, {state}</span>
      {sort?.by === by && <span aria-hidden="true"> {sort.direction === "asc" ? "▲" : "▼"}</span>}
    </button>
  );
}

export interface ProductsSectionProps {
  accountId: string;
  accountLabel: string;
  range: ResolvedRange;
  products: OverviewProduct[];
}

export function ProductsSection({ accountId, accountLabel, range, products }: ProductsSectionProps) {
  const navigate = useNavigate();
  const [status, setStatus] = useState("all");
  const [typed, setTyped] = useState("");
  const [search, setSearch] = useState("");
  const [offset, setOffset] = useState(0);
  const [sort, setSort] = useState<Sort | null>(null);
  const [open, setOpen] = useState<Record<string, Panel>>({});
  const [exportProblem, setExportProblem] = useState<string | null>(null);
  const selection = useRowSelection(accountId);
  const listings = useQuery(listingsQuery(accountId, status, search, offset, sort));
  const costs = useQuery(productCostsQuery(accountId));

  const productOf = new Map(products.map((p) => [p.itemId, p]));
  const costOf = new Map((costs.data ?? []).map((c) => [c.itemId, c]));
  const rows: Row[] = (listings.data?.rows ?? []).map((l) => ({
    ...l,
    product: productOf.get(l.itemId),
    cost: costOf.get(l.itemId),
  }));
  const matched = listings.data?.matched ?? 0;
  const toggle = (itemId: string, panel: Panel) =>
    setOpen((current) => {
      const next = { ...current };
      if (next[itemId] === panel) delete next[itemId];
      else next[itemId] = panel;
      return next;
    });
  const onSort = (by: Sort["by"]) => {
    setSort((current) => nextSort(current, by));
    setOffset(0);
  };
  const pageIds = selectableIds(rows.map((row) => ({ id: row.itemId, label: listingRowLabel(row) })));

  const toggleButton = (row: Row, panel: Panel, label: string) => (
    <Button size="sm" variant="ghost" aria-expanded={open[row.itemId] === panel} onClick={() => toggle(row.itemId, panel)}>
      {open[row.itemId] === panel ? "Fechar" : label}
    </Button>
  );

  const columns: Column<Row>[] = [
    {
      key: "select",
      header: <HeaderCheck pageIds={pageIds} selection={selection} label={`Selecionar os ${rows.length} anúncios desta página — a busca encontrou ${matched}`} />,
      cell: (row) => <RowCheck row={{ id: row.itemId, label: listingRowLabel(row) }} selection={selection} />,
    },
    { ...listingColumn<Row>(), header: <SortHeader label="Anúncio" by="title" sort={sort} onSort={onSort} /> },
    {
      key: "status",
      header: <SortHeader label="Status" by="status" sort={sort} onSort={onSort} />,
      cell: (row) => {
        const label = salesProductStatus(row.status);
        return <StatusBadge tone={label.tone}>{label.label}</StatusBadge>;
      },
    },
    {
      key: "nature",
      header: "Natureza",
      cell: (row) => (
        <div className="flex flex-wrap gap-1">
          {listingTags(row).map((tag) => (
            <span key={tag.label} title={tag.hint}>
              <StatusBadge tone={tag.tone}>{tag.label}</StatusBadge>
            </span>
          ))}
        </div>
      ),
    },
    { key: "units", header: "Unidades", align: "right", cell: (row) => (row.product ? formatCount(row.product.units) : NOT_APPLICABLE) },
    { key: "revenue", header: "Receita", align: "right", cell: (row) => formatMoney(row.product?.recognizedRevenue) },
    {
      key: "fee",
      header: "Comissão MELI",
      cell: (row) => {
        const fee = realisedFee(row.product);
        if (fee.kind === "none") {
          return (
            <div className="space-y-1">
              <span className="text-muted">{NOT_APPLICABLE}</span>
              <button type="button" className="block text-caption text-accent-ink underline" onClick={() => setOpen((o) => ({ ...o, [row.itemId]: "pricing" }))}>
                ver tarifa oficial
              </button>
            </div>
          );
        }
        return (
          <div className="space-y-0.5" title="Tarifa realizada nas vendas do período; a tarifa oficial de hoje aparece em Precificar.">
            <p className="font-mono">{fee.amount}</p>
            <p className="text-caption text-muted">{fee.percent}</p>
            {fee.zeroWarning && <p className="text-caption text-warning">{ZERO_FEE_WARNING}</p>}
          </div>
        );
      },
    },
    {
      key: "cost",
      header: "Custo/un.",
      align: "right",
      cell: (row) => (hasCost(row) ? formatMoney(unitCostOf(row)) : <StatusBadge tone="warning">sem custo</StatusBadge>),
    },
    {
      key: "contribution",
      header: "Contribuição",
      align: "right",
      cell: (row) => (row.product?.contributionBeforeAds == null ? NOT_APPLICABLE : formatMoney(row.product.contributionBeforeAds)),
    },
    {
      key: "actions",
      header: "Ações",
      cell: (row) => (
        <div className="flex flex-wrap gap-1">
          {toggleButton(row, "pricing", "Precificar")}
          {toggleButton(row, "cost", hasCost(row) ? "Editar custo" : "Definir custo")}
          {toggleButton(row, "description", "Descrição")}
        </div>
      ),
    },
  ];

  const detail = (row: Row) => {
    const itemId = row.itemId;
    const panel = open[itemId];
    if (panel === "pricing") return <PricingPanel accountId={accountId} itemId={itemId} onOpenCostEditor={() => setOpen((o) => ({ ...o, [itemId]: "cost" }))} />;
    if (panel === "description") return <DescriptionPanel accountId={accountId} itemId={itemId} />;
    return <CostEditor accountId={accountId} range={range} itemId={itemId} listingCurrency={row.currencyId} product={row.product} cost={row.cost} />;
  };

  const filtering = search.trim() !== "" || status !== "all";
  const range_ = listings.data ? pageRangeText({ offset, returned: rows.length, total: matched }) : undefined;
  const exportPage = () => {
    setExportProblem(null);
    saveText(exportFileName(["produtos-financeiro", accountLabel, range.dateFrom, "a", range.dateTo]), csvText(EXPORT_COLUMNS, rows)).catch((error) =>
      setExportProblem(toApiError(error).message),
    );
  };

  return (
    <Card kind="pagina" data-financial-products="">
      <CardTitle>Produtos</CardTitle>
      <CardDescription muted>
        Receita e unidades são do período; a comissão é a realizada nas vendas; o custo é o cadastrado; a contribuição desconta comissão, custo, embalagem, manuseio e imposto.
      </CardDescription>
      <div className="my-3 flex flex-wrap items-center gap-2">
        <Select
          aria-label="Filtrar por status"
          value={status}
          onChange={(event) => {
            setStatus(event.target.value);
            setOffset(0);
          }}
        >
          {LISTING_STATUS_FILTERS.map((o) => (
            <option key={o.value} value={o.value}>
              {o.label}
            </option>
          ))}
        </Select>
        <form
          className="flex items-center gap-2"
          onSubmit={(event) => {
            event.preventDefault();
            setSearch(typed.trim());
            setOffset(0);
          }}
        >
          <Input type="search" aria-label="Buscar por MLB, SKU ou título" placeholder="MLB, SKU ou título" value={typed} onChange={(event) => setTyped(event.target.value)} className="h-10 w-64" />
          <Button type="submit" variant="secondary">
            Buscar
          </Button>
        </form>
      </div>
      {listings.isPending ? (
        <SkeletonTable columns={10} />
      ) : listings.isError ? (
        <LoadErrorCard error={listings.error} bare />
      ) : (
        <div className="space-y-3">
          {costs.isError && <LoadErrorCard error={costs.error} bare />}
          <DataTable
            columns={columns}
            rows={rows}
            rowKey={(row) => row.itemId}
            minWidthClassName="min-w-[1180px]"
            density="compact"
            emptyState={{
              title: "Nenhum anúncio encontrado",
              description: filtering ? "Nenhum anúncio da conta casa com o filtro aplicado." : "Esta conta ainda não tem anúncios sincronizados.",
            }}
            renderRowDetail={detail}
            isRowExpanded={(row) => open[row.itemId] !== undefined}
          />
          <LeftOutNote count={listings.data.leftOut} />
          <div className="flex flex-wrap items-center justify-between gap-3">
            <PageFooter
              range={range_}
              canExport={rows.length > 0}
              onExport={exportPage}
              exportProblem={exportProblem}
              onPrevious={offset === 0 || listings.isFetching ? null : () => setOffset(Math.max(0, offset - LISTINGS_PAGE_SIZE))}
              onNext={listings.data.nextOffset === null || listings.isFetching ? null : () => setOffset(listings.data.nextOffset as number)}
            />
            <SelectionBar
              selection={selection}
              nouns={{ singular: "anúncio", plural: "anúncios", scope: "nesta página" }}
              onAnalyse={() => analyseListings(selection, { id: accountId, label: accountLabel }, "Financeiro · Produtos", navigate)}
            />
          </div>
        </div>
      )}
    </Card>
  );
}
