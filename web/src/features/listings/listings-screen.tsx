// "Anúncios": the account's catalogue fifty a page with channel, status, pending proposals, price,
// listing type, stock and an estimated margin, and under an open row its detail. The open listing
// is mirrored in the address, so other screens link here with `?itemId=`.
import { useQuery } from "@tanstack/react-query";
import { ChevronDown, ChevronRight } from "lucide-react";
import { useEffect, useState, type ReactNode } from "react";
import { useNavigate, useSearchParams } from "react-router";
import { toApiError } from "@/api/errors";
import { saveText } from "@/api/files";
import { useSelectedAccount } from "@/core/selected-account";
import { AccountPicker } from "@/domain/accounts/account-picker";
import { accountDisplayName, firstText, freshnessLabel } from "@/domain/accounts/vocabulary";
import { pageRangeText } from "@/domain/labels/listings";
import { CatalogueFilters } from "@/domain/listings/catalogue-filters";
import { PageFooter } from "@/domain/listings/page-footer";
import { productCostsQuery } from "@/domain/listings/product-costs";
import { salesProductStatus } from "@/domain/labels/sales";
import { useSetAgentFocus } from "@/frame";
import { formatCount, formatMoney, formatPercent } from "@/ui/format/numbers";
import { csvText, type Column } from "@/ui/table/columns";
import { DataTable } from "@/ui/table/data-table";
import { exportFileName, extractionStamp } from "@/ui/table/export-name";
import { ListingIdentityCell } from "@/ui/table/value-cells";
import { Button } from "@/ui/widgets/button";
import { Card, EmptyState, LoadErrorCard } from "@/ui/widgets/card";
import { LeftOutNote } from "@/ui/widgets/left-out-note";
import { PageHeader, type PageHeaderProps } from "@/ui/widgets/page-header";
import { SkeletonTable } from "@/ui/widgets/skeletons";
import { StatusBadge } from "@/ui/widgets/status-badge";
import type { ListingsFilter } from "./keys";
import { FeeWarmUpCard, OccupancyCard } from "./catalogue-cards";
import { ListingDetail } from "./listing-detail";
import { NamedText } from "./untranslated-text";
import {
  agentFocusText,
  estimatedMargin,
  linkedItemId,
  listingAddress,
  listingTypeLabel,
  LISTINGS_PAGE_SIZE,
  logisticName,
  MARGIN_BADGES,
  marginBadges,
  marginExportText,
  pendingBadgeText,
  pendingExportText,
  stockExportText,
  type EstimatedMargin,
} from "./listings-rules";
import { feeCoverageQuery, listingsQuery, pagePendingQuery, type ListingRecord } from "./listings-queries";

const TITLE = "Anúncios";
const DESCRIPTION = "O catálogo de anúncios da conta: canal, preço, tipo de anúncio e margem.";
const PENDING_HINT = "A IA já propôs uma mudança neste anúncio, esperando aprovação em Aprovações.";

type SortBy = "title" | "status" | "price";
interface Sort {
  by: SortBy;
  direction: "asc" | "desc";
}

const nextSort = (current: Sort | null, by: SortBy): Sort =>
  current?.by === by ? { by, direction: current.direction === "asc" ? "desc" : "asc" } : { by, direction: "asc" };

interface Row extends ListingRecord {
  margin: EstimatedMargin;
  // Undefined while the page's pending proposals load.
  pending: number | undefined;
}

const rowName = (row: Row) => row.title?.trim() || row.itemId;

function SortHeader({ label, by, sort, onSort }: { label: string; by: SortBy; sort: Sort | null; onSort: (by: SortBy) => void }) {
  const active = sort?.by === by;
  const state = active ? (sort.direction === "asc" ? "ordem crescente" : "ordem decrescente") : "sem ordenação";
  return (
    <button type="button" onClick={() => onSort(by)} className="uppercase hover:text-ink" data-sort={active ? sort.direction : "none"}>
      {label}
      <span className="sr-only">, {state}</span>
      {active && <span aria-hidden="true"> {sort.direction === "asc" ? "▲" : "▼"}</span>}
    </button>
  );
}

function Badge({ label, tone, hint }: { label: string; tone: Parameters<typeof StatusBadge>[0]["tone"]; hint?: string }) {
  return (
    <span title={hint}>
      <StatusBadge tone={tone}>{label}</StatusBadge>
    </span>
  );
}

function MarginCell({ margin }: { margin: EstimatedMargin }) {
  const badges = marginBadges(margin).map((flag) => <Badge key={flag} {...MARGIN_BADGES[flag]} />);
  if (margin.kind === "missing") return <div className="flex flex-col items-start gap-1">{badges}</div>;
  return (
    <div className="flex flex-col items-end gap-1" data-margin={margin.margin}>
      <span className={`font-mono ${margin.margin < 0 ? "text-negative" : "text-ink"}`}>{formatMoney(margin.margin)}</span>
      <span className="text-caption text-muted">{formatPercent(margin.marginPercent, 1)}</span>
      {badges}
    </div>
  );
}

function StockCell({ row }: { row: Row }) {
  return (
    <div className="flex flex-col items-start gap-1">
      <span className="font-mono">{formatCount(row.availableQuantity)}</span>
      <div className="flex flex-wrap gap-1">
        {row.fulfillment === true && <Badge label="Full" tone="accent" hint={row.logisticType ?? undefined} />}
        {row.catalogListing === true && <Badge label="Catálogo" tone="accent" hint={row.catalogProductId ?? undefined} />}
        {row.catalogListing === false && <Badge label="Tradicional" tone="neutral" />}
      </div>
      {row.fulfillment !== true && (
        <span className="text-caption text-muted">
          <NamedText name={logisticName(row.logisticType)} />
        </span>
      )}
    </div>
  );
}

const EXPORT_COLUMNS: Column<Row>[] = [
  { key: "listing", header: "Anúncio", cell: () => null, exportValue: (row) => row.itemId },
  { key: "channel", header: "Canal", cell: () => null, exportValue: () => "Mercado Livre" },
  { key: "status", header: "Status", cell: () => null, exportValue: (row) => salesProductStatus(row.status).label },
  { key: "proposal", header: "Proposta", cell: () => null, exportValue: (row) => pendingExportText(row.pending) },
  { key: "price", header: "Preço", cell: () => null, exportValue: (row) => row.price ?? "" },
  { key: "type", header: "Tipo de anúncio", cell: () => null, exportValue: (row) => listingTypeLabel(row.listingTypeId) },
  { key: "stock", header: "Estoque", cell: () => null, exportValue: stockExportText },
  { key: "margin", header: "Margem", cell: () => null, exportValue: (row) => marginExportText(row.margin) },
];

interface CatalogueProps {
  accountId: string;
  accountLabel: string;
  meliUserId: string | null;
}

function Catalogue({ accountId, accountLabel, meliUserId }: CatalogueProps) {
  const navigate = useNavigate();
  const [params] = useSearchParams();
  const param = linkedItemId(params.get("itemId"));
  const [status, setStatus] = useState("all");
  const [typed, setTyped] = useState(param ?? "");
  const [search, setSearch] = useState(param ?? "");
  const [offset, setOffset] = useState(0);
  const [sort, setSort] = useState<Sort | null>(null);
  const [open, setOpen] = useState<string | null>(param);
  // The id a link brought here, for the not-found block.
  const [linked, setLinked] = useState<string | null>(param);
  const [exportProblem, setExportProblem] = useState<string | null>(null);

  // A later link to another listing opens it the same way; the address this screen writes itself
  // names the listing already open, so it changes nothing.
  useEffect(() => {
    if (param === null || param === open) return;
    setTyped(param);
    setSearch(param);
    setOffset(0);
    setOpen(param);
    setLinked(param);
  }, [param]);

  const filter: ListingsFilter = { status, search, offset, sortBy: sort?.by ?? null, sortDir: sort?.direction ?? null };
  const listings = useQuery(listingsQuery(accountId, filter));
  const costs = useQuery(productCostsQuery(accountId));
  const fees = useQuery(feeCoverageQuery(accountId));
  const pageIds = (listings.data?.rows ?? []).map((row) => row.itemId);
  const pending = useQuery(pagePendingQuery(accountId, filter, pageIds));

  const openTitle = listings.data?.rows.find((row) => row.itemId === open)?.title ?? null;
  useSetAgentFocus(open === null ? null : agentFocusText(open, openTitle));

  const openRow = (itemId: string | null) => {
    setOpen(itemId);
    navigate(listingAddress(itemId), { replace: true });
  };
  const onSort = (by: SortBy) => {
    setSort((current) => nextSort(current, by));
    setOffset(0);
  };
  const seeWholeCatalogue = () => {
    setLinked(null);
    setTyped("");
    setSearch("");
    setOffset(0);
    openRow(null);
  };

  const now = Date.now();
  const costOf = new Map((costs.data ?? []).map((c) => [c.itemId, c]));
  const feeMap = fees.data?.fees ?? new Map();
  const rows: Row[] = (listings.data?.rows ?? []).map((listing) => ({
    ...listing,
    margin: estimatedMargin(listing, costOf.get(listing.itemId), feeMap, now),
    pending: pending.isSuccess ? (pending.data.get(listing.itemId)?.rows.length ?? 0) : undefined,
  }));

  const columns: Column<Row>[] = [
    {
      key: "toggle",
      header: <span className="sr-only">Detalhe</span>,
      cell: (row) => {
        const expanded = open === row.itemId;
        const Icon = expanded ? ChevronDown : ChevronRight;
        return (
          <Button
            size="sm"
            variant="ghost"
            aria-expanded={expanded}
            aria-label={`${expanded ? "Recolher" : "Expandir"} detalhe de ${rowName(row)}`}
            onClick={() => openRow(expanded ? null : row.itemId)}
          >
            <Icon aria-hidden="true" className="size-4" />
          </Button>
        );
      },
    },
    {
      key: "listing",
      header: <SortHeader label="Anúncio" by="title" sort={sort} onSort={onSort} />,
      cell: (row) => <ListingIdentityCell itemId={row.itemId} title={row.title} sellerSku={row.sellerSku} thumbnailUrl={row.thumbnailUrl} />,
    },
    { key: "channel", header: "Canal", cell: () => <StatusBadge tone="neutral">Mercado Livre</StatusBadge> },
    {
      key: "status",
      header: <SortHeader label="Status" by="status" sort={sort} onSort={onSort} />,
      cell: (row) => {
        const label = salesProductStatus(row.status);
        return <StatusBadge tone={label.tone}>{label.label}</StatusBadge>;
      },
    },
    {
      key: "proposal",
      header: "Proposta",
      cell: (row) =>
        row.pending ? (
          <button type="button" title={PENDING_HINT} onClick={() => openRow(row.itemId)} data-pending={row.pending}>
            <StatusBadge tone="accent">{pendingBadgeText(row.pending)}</StatusBadge>
          </button>
        ) : (
          <span className="text-muted">—</span>
        ),
    },
    { key: "price", header: <SortHeader label="Preço" by="price" sort={sort} onSort={onSort} />, align: "right", cell: (row) => formatMoney(row.price) },
    { key: "type", header: "Tipo de anúncio", cell: (row) => listingTypeLabel(row.listingTypeId) },
    { key: "stock", header: "Estoque", cell: (row) => <StockCell row={row} /> },
    { key: "margin", header: "Margem", align: "right", cell: (row) => <MarginCell margin={row.margin} /> },
  ];

  const filtering = search.trim() !== "" || status !== "all";
  const loaded = listings.data && !listings.isPlaceholderData;
  const notFound = linked !== null && search === linked && loaded && !rows.some((row) => row.itemId === linked);
  const page = listings.data;
  const range = page ? pageRangeText({ offset: page.offset, returned: page.returned, total: page.matched }) : undefined;
  const exportPage = () => {
    setExportProblem(null);
    saveText(exportFileName(["catalogo-anuncios", accountLabel, extractionStamp()]), csvText(EXPORT_COLUMNS, rows)).catch((error) =>
      setExportProblem(toApiError(error).message),
    );
  };

  return (
    <div className="flex flex-col gap-4">
      {fees.data && <FeeWarmUpCard accountId={accountId} coverage={fees.data} />}
      {/* Without the fees every margin would read "Falta tarifa": say the read failed instead. */}
      {fees.isError && <LoadErrorCard error={fees.error} />}
      {page?.byLogisticGroup && <OccupancyCard groups={page.byLogisticGroup} />}
      <Card kind="pagina" data-catalogue="">
        <CatalogueFilters
          status={status}
          onStatus={(next) => {
            setStatus(next);
            setOffset(0);
          }}
          typed={typed}
          onTyped={setTyped}
          onSearch={(next) => {
            setSearch(next);
            setOffset(0);
          }}
        />
        {listings.isPending || costs.isPending || fees.isPending ? (
          <SkeletonTable columns={9} />
        ) : listings.isError ? (
          <LoadErrorCard error={listings.error} bare />
        ) : costs.isError ? (
          <LoadErrorCard error={costs.error} bare />
        ) : notFound ? (
          <EmptyState
            title={`Anúncio ${linked} não encontrado nesta conta`}
            description="Ele pode ter sido excluído, ou pertencer a outra conta."
            action={
              <Button size="sm" variant="secondary" onClick={seeWholeCatalogue}>
                Ver o catálogo inteiro
              </Button>
            }
          />
        ) : (
          <div className="space-y-3">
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
              renderRowDetail={(row) => <ListingDetail key={row.itemId} accountId={accountId} itemId={row.itemId} meliUserId={meliUserId} catalogListing={row.catalogListing} />}
              isRowExpanded={(row) => row.itemId === open}
            />
            <LeftOutNote count={page?.leftOut ?? 0} />
            <PageFooter
              range={range}
              canExport={rows.length > 0}
              onExport={exportPage}
              exportProblem={exportProblem}
              onPrevious={offset === 0 || listings.isFetching ? null : () => setOffset(Math.max(0, offset - LISTINGS_PAGE_SIZE))}
              onNext={page?.nextOffset == null || listings.isFetching ? null : () => setOffset(page.nextOffset as number)}
            />
          </div>
        )}
      </Card>
    </div>
  );
}

export function ListingsScreen() {
  const { accounts, isLoading, isError, error, selectedAccountId, selectedAccount, selectAccount } = useSelectedAccount();
  const header = (extra: Partial<PageHeaderProps> = {}) => <PageHeader title={TITLE} description={DESCRIPTION} helpTopic="anuncios" {...extra} />;
  const frame = (body: ReactNode) => (
    <div className="flex flex-col gap-6" data-screen="anuncios">
      {body}
    </div>
  );
  if (isLoading) {
    return frame(
      <>
        {header()}
        <SkeletonTable rows={4} columns={9} />
      </>,
    );
  }
  if (isError && accounts.length === 0) {
    return frame(
      <>
        {header()}
        <LoadErrorCard error={error} />
      </>,
    );
  }
  if (accounts.length === 0 || selectedAccountId === null || selectedAccount === null) {
    return frame(
      <>
        {header()}
        <EmptyState title="Nenhuma conta conectada ainda" description="Conecte uma conta do Mercado Livre para ver o catálogo de anúncios." />
      </>,
    );
  }
  const freshness = freshnessLabel(selectedAccount);
  const meliUserId = firstText(selectedAccount.meliUserId, selectedAccount.meli_user_id) ?? null;
  return frame(
    <>
      {header({
        freshness: freshness && { text: freshness.text, tone: freshness.tone === "warning" ? "warning" : "neutral" },
        accountSelector: <AccountPicker accounts={accounts} selectedId={selectedAccountId} onChange={selectAccount} />,
      })}
      <Catalogue key={selectedAccountId} accountId={selectedAccountId} accountLabel={accountDisplayName(selectedAccount)} meliUserId={meliUserId} />
    </>,
  );
}
