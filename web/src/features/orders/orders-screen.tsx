// "Pedidos": every sale of the selected account in a period, one order a row, with its economics,
// a favourite mark and a detail that can be handed to the assistant chat.
import { useQuery } from "@tanstack/react-query";
import { Star } from "lucide-react";
import { useState } from "react";
import { Link, useNavigate } from "react-router";
import type { OrdersFilter } from "@/api/panel/query";
import { useSelectedAccount } from "@/core/selected-account";
import { AccountPicker } from "@/domain/accounts/account-picker";
import { accountDisplayName, accountPickerName, freshnessLabel, type Account } from "@/domain/accounts/vocabulary";
import { startConversationWith } from "@/domain/labels/chat-drafts";
import { classificationFilterOptions } from "@/domain/labels/classification";
import { listingTypeLabel, orderModalityLabel, ORDER_STATUSES, shippingMethodLabel } from "@/domain/labels/orders";
import { PERIOD_STORAGE_KEYS, PeriodBar, usePeriodSelection, type ResolvedRange } from "@/ui/charts";
import { SectionBoundary } from "@/ui/error-boundary";
import { formatMoney, formatPercent } from "@/ui/format/numbers";
import { QueryState } from "@/ui/query-state";
import { DataTable, FiltersBar, type Column } from "@/ui/table/data-table";
import { exportFileName } from "@/ui/table/export-name";
import { ListingIdentityCell } from "@/ui/table/value-cells";
import { Button } from "@/ui/widgets/button";
import { EmptyState, LoadErrorCard } from "@/ui/widgets/card";
import { cx } from "@/ui/widgets/class-names";
import { HoverCard } from "@/ui/widgets/hover-card";
import { LeftOutNote } from "@/ui/widgets/left-out-note";
import { PageHeader } from "@/ui/widgets/page-header";
import { SkeletonTable } from "@/ui/widgets/skeletons";
import { StatusBadge } from "@/ui/widgets/status-badge";
import type { OrderRow } from "./orders-answers";
import { useOrderFavorite, ordersPanelQuery } from "./orders-queries";
import {
  commissionFigure,
  COST_INCOMPLETE_MARK,
  costIncomplete,
  economicsLines,
  favoriteLabel,
  freightFigure,
  grossProfitFigure,
  marginFigure,
  measuresText,
  modalityLine,
  netProfitFigure,
  NO_CONTROLS,
  NO_ITEMS,
  orderCellText,
  orderDateTimeText,
  listingAddress,
  orderHandoverText,
  ORDERS_PAGE_SIZE,
  ordersEmptyState,
  ordersPaging,
  orderStatusLabel,
  paymentText,
  productId,
  productTitle,
  shipmentText,
  shippingExportText,
  shippingText,
  taxFigure,
  variationText,
  type CoveredFigure,
  type OrdersControls,
} from "./orders-rules";

const SHIPPING_METHODS = ["fulfillment", "self_service", "cross_docking", "xd_drop_off", "drop_off", "not_specified"];
const MODALITIES = classificationFilterOptions(["modality"]).map((tag) => tag.code);

// A figure with its coverage note: underlined, the note on hover or focus.
function NotedValue({ text, note }: { text: string; note?: string }) {
  if (note === undefined) return <span className="font-mono tabular-nums">{text}</span>;
  return (
    <HoverCard title="Cobertura" figures={[{ label: "Nota", value: note }]}>
      <button type="button" data-note={note} className="font-mono tabular-nums underline decoration-dotted underline-offset-2">
        {text}
      </button>
    </HoverCard>
  );
}

function MoneyCell({ shown, marked = false }: { shown: CoveredFigure; marked?: boolean }) {
  return (
    <span className="inline-flex flex-col items-end">
      <NotedValue text={formatMoney(shown.value)} note={shown.note} />
      {marked && (
        <span data-cost-incomplete="" className="text-caption font-semibold text-warning">
          {COST_INCOMPLETE_MARK}
        </span>
      )}
    </span>
  );
}

function FavoriteStar({ accountId, row }: { accountId: string; row: OrderRow }) {
  const favorite = useOrderFavorite(accountId, row.orderId);
  const shown = favorite.isPending && favorite.variables !== undefined ? favorite.variables : row.favorited;
  return (
    <button
      type="button"
      aria-pressed={shown}
      aria-label={favoriteLabel(row.orderId, shown)}
      disabled={favorite.isPending}
      onClick={() => favorite.mutate(!row.favorited)}
      className="grid size-8 place-items-center rounded-sm text-muted hover:text-warning focus-visible:outline-2 focus-visible:outline-accent"
    >
      <Star aria-hidden="true" className={cx("size-4", shown && "fill-current text-warning")} />
    </button>
  );
}

function OrderDetail({ row, account }: { row: OrderRow; account: Account }) {
  const navigate = useNavigate();
  const items = row.items;
  return (
    <div data-order-detail={row.orderId} className="grid gap-4 md:grid-cols-2">
      <section className="space-y-2">
        <h3 className="text-label text-muted uppercase">Comprador</h3>
        {row.buyer?.note ? <p className="text-body text-ink">{row.buyer.note}</p> : null}
        <Button size="sm" variant="secondary" onClick={() => navigate(startConversationWith(orderHandoverText(row, accountPickerName(account))))}>
          Analisar esta venda no chat
        </Button>
      </section>
      <section className="space-y-2">
        <h3 className="text-label text-muted uppercase">Envio</h3>
        <p className="text-body text-ink">{shipmentText(row.shipment)}</p>
      </section>
      <section className="space-y-3 md:col-span-2">
        {row.itemCount === 0 ? (
          <p className="text-body text-muted">{NO_ITEMS}</p>
        ) : (
          items.map((item, index) => (
            <div key={`${item.itemId ?? ""}-${item.variationId ?? 0}-${index}`} data-order-item={item.itemId ?? ""} className="space-y-1">
              <ListingIdentityCell itemId={item.itemId ?? "—"} title={item.title} sellerSku={item.sellerSku} thumbnailUrl={item.thumbnailUrl} />
              {item.itemId ? (
                <Link to={listingAddress(item.itemId)} className="text-caption font-semibold text-ink underline hover:text-accent-ink">
                  Abrir este anúncio
                </Link>
              ) : null}
              <p className="text-caption text-ink">
                {[
                  `Quantidade: ${item.quantity ?? "—"}`,
                  variationText(item.variationId),
                  `Modalidade: ${orderModalityLabel(item.modality)}`,
                  `Tipo de anúncio: ${listingTypeLabel(item.listingTypeId)}`,
                ].join(" · ")}
              </p>
              <p className="text-caption text-muted">{measuresText(item.measures)}</p>
            </div>
          ))
        )}
      </section>
      <section className="md:col-span-2">
        {row.economics ? (
          <dl className="grid grid-cols-[auto_auto] gap-x-6 gap-y-1 text-caption sm:grid-cols-4">
            {economicsLines(row.economics).map((line) => (
              <div key={line.label} className="contents">
                <dt className="text-muted">{line.label}</dt>
                <dd className="font-mono text-ink tabular-nums">{line.missing ?? formatMoney(line.value)}</dd>
              </div>
            ))}
          </dl>
        ) : row.economicsNote ? (
          <p className="text-body text-muted">{row.economicsNote}</p>
        ) : null}
      </section>
    </div>
  );
}

function orderColumns(accountId: string, openId: string | null, onToggle: (orderId: string) => void): Column<OrderRow>[] {
  const money = (key: string, header: string, figureOf: (row: OrderRow) => CoveredFigure, markCost = false): Column<OrderRow> => ({
    key,
    header,
    align: "right",
    cell: (row) => {
      const shown = figureOf(row);
      return <MoneyCell shown={shown} marked={markCost && costIncomplete(row, shown)} />;
    },
    exportValue: (row) => figureOf(row).value,
  });
  return [
    { key: "favorite", header: "Favorito", cell: (row) => <FavoriteStar accountId={accountId} row={row} /> },
    {
      key: "product",
      header: "Produto",
      cell: (row) => (
        <ListingIdentityCell
          itemId={productId(row)}
          title={productTitle(row)}
          sellerSku={row.primaryItem?.sellerSku}
          thumbnailUrl={row.primaryItem?.thumbnailUrl}
        />
      ),
      exportValue: productTitle,
    },
    {
      key: "order",
      header: "Pedido",
      cell: (row) => {
        const status = orderStatusLabel(row.status);
        return (
          <span className="flex flex-col gap-1">
            <span className="font-mono text-caption text-ink">#{row.orderId}</span>
            <StatusBadge tone={status.tone}>{status.label}</StatusBadge>
          </span>
        );
      },
      exportValue: orderCellText,
    },
    {
      key: "dateTime",
      header: "Data/hora",
      cell: (row) => <span className="font-mono text-caption whitespace-nowrap">{orderDateTimeText(row.dateTime)}</span>,
      exportValue: (row) => orderDateTimeText(row.dateTime),
    },
    { key: "payment", header: "Pagamento", cell: (row) => paymentText(row.payment), exportValue: (row) => paymentText(row.payment) },
    {
      key: "shipping",
      header: "Envio/modalidade",
      cell: (row) => (
        <span className="flex flex-col">
          <span>{shippingText(row)}</span>
          <span className="text-caption text-muted">{modalityLine(row.primaryItem)}</span>
        </span>
      ),
      exportValue: shippingExportText,
    },
    money("freight", "Frete", freightFigure),
    money("commission", "Comissão", commissionFigure),
    money("taxes", "Imposto", taxFigure),
    money("grossProfit", "Lucro bruto", grossProfitFigure, true),
    {
      key: "margin",
      header: "Margem após ads",
      align: "right",
      cell: (row) => {
        const shown = marginFigure(row);
        return <NotedValue text={formatPercent(shown.value)} note={shown.note} />;
      },
      exportValue: (row) => marginFigure(row).value,
    },
    money("netProfit", "Lucro líquido", netProfitFigure, true),
    {
      key: "detail",
      header: "Detalhe",
      cell: (row) => (
        <Button size="sm" variant="secondary" aria-expanded={openId === row.orderId} onClick={() => onToggle(row.orderId)}>
          {openId === row.orderId ? "Fechar" : "Detalhe"}
        </Button>
      ),
    },
  ];
}

interface ListView {
  rangeKey: string;
  offset: number;
  openId: string | null;
}

function OrdersTable({ account, range }: { account: Account; range: ResolvedRange }) {
  const rangeKey = `${range.dateFrom}|${range.dateTo}`;
  const [controls, setControls] = useState<OrdersControls>(NO_CONTROLS);
  const [view, setView] = useState<ListView>({ rangeKey, offset: 0, openId: null });
  // A new period starts again on the first page with nothing open.
  if (view.rangeKey !== rangeKey) setView({ rangeKey, offset: 0, openId: null });
  const offset = view.rangeKey === rangeKey ? view.offset : 0;
  const openId = view.rangeKey === rangeKey ? view.openId : null;

  const filter: OrdersFilter = {
    dateFrom: range.dateFrom,
    dateTo: range.dateTo,
    ...(controls.status ? { status: controls.status } : {}),
    ...(controls.shippingMethod ? { shippingMethod: controls.shippingMethod } : {}),
    ...(controls.modality ? { modality: controls.modality } : {}),
    ...(controls.favoritesOnly ? { favoritesOnly: true } : {}),
    limit: ORDERS_PAGE_SIZE,
    offset,
  };
  const orders = useQuery(ordersPanelQuery(account.id, filter));

  const change = (next: Partial<OrdersControls>) => {
    setControls((current) => ({ ...current, ...next }));
    setView({ rangeKey, offset: 0, openId: null });
  };
  const goTo = (nextOffset: number | null) => {
    if (nextOffset !== null) setView({ rangeKey, offset: nextOffset, openId: null });
  };
  const toggle = (orderId: string) => setView((current) => ({ ...current, openId: current.openId === orderId ? null : orderId }));

  return (
    <div className="space-y-3" data-orders-table="">
      <div className="flex flex-wrap items-center gap-4" data-orders-controls="">
        <label className="flex items-center gap-2 text-body text-ink">
          <input type="checkbox" checked={controls.favoritesOnly} onChange={(event) => change({ favoritesOnly: event.target.checked })} />
          Só favoritas
        </label>
        <FiltersBar
          filters={[
            {
              key: "status",
              ariaLabel: "Filtrar por status",
              allLabel: "Todos os status",
              value: controls.status,
              onChange: (status) => change({ status }),
              options: ORDER_STATUSES.map((s) => ({ value: s.code, label: s.label })),
            },
            {
              key: "shippingMethod",
              ariaLabel: "Filtrar por forma de envio",
              allLabel: "Toda forma de envio",
              value: controls.shippingMethod,
              onChange: (shippingMethod) => change({ shippingMethod }),
              options: SHIPPING_METHODS.map((code) => ({ value: code, label: shippingMethodLabel(code) })),
            },
            {
              key: "modality",
              ariaLabel: "Filtrar por modalidade",
              allLabel: "Toda modalidade",
              value: controls.modality,
              onChange: (modality) => change({ modality }),
              options: MODALITIES.map((code) => ({ value: code, label: orderModalityLabel(code) })),
            },
          ]}
        />
      </div>
      {orders.isPending ? (
        <SkeletonTable rows={5} columns={13} />
      ) : (
        <QueryState query={orders} isEmpty={() => false} emptyTitle="Nenhum pedido encontrado">
          {(page) => {
            const paging = ordersPaging(page.matched, offset, page.nextOffset);
            return (
              <>
                <DataTable
                  columns={orderColumns(account.id, openId, toggle)}
                  rows={page.rows}
                  rowKey={(row) => row.orderId}
                  minWidthClassName="min-w-[1120px]"
                  density="compact"
                  emptyState={ordersEmptyState(controls)}
                  renderRowDetail={(row) => (
                    <SectionBoundary>
                      <OrderDetail row={row} account={account} />
                    </SectionBoundary>
                  )}
                  isRowExpanded={(row) => row.orderId === openId}
                  pagination={{
                    page: paging.page,
                    pageCount: paging.pageCount,
                    onPrevious: () => goTo(paging.previousOffset),
                    onNext: () => goTo(paging.nextOffset),
                    disabled: orders.isFetching,
                  }}
                  exportFilename={exportFileName(["pedidos", accountDisplayName(account), range.dateFrom, "a", range.dateTo])}
                />
                <LeftOutNote count={page.leftOut} />
              </>
            );
          }}
        </QueryState>
      )}
    </div>
  );
}

export function OrdersScreen() {
  const { accounts, isLoading, isError, error, selectedAccount, selectAccount } = useSelectedAccount();
  const period = usePeriodSelection(PERIOD_STORAGE_KEYS.vendasPedidos);
  const freshness = selectedAccount ? freshnessLabel(selectedAccount) : undefined;
  return (
    <div className="flex flex-col gap-6" data-screen="vendas-pedidos">
      <PageHeader
        title="Pedidos"
        description="Cada venda, uma a uma: produto, cliente (quando disponível), envio, financeiro completo e favoritos."
        freshness={freshness ? { text: freshness.text, tone: freshness.tone === "warning" ? "warning" : "neutral" } : undefined}
        accountSelector={accounts.length > 0 ? <AccountPicker accounts={accounts} selectedId={selectedAccount?.id} onChange={selectAccount} /> : undefined}
        helpTopic="vendas"
      />
      {isLoading ? (
        <SkeletonTable rows={5} columns={13} />
      ) : isError ? (
        <LoadErrorCard error={error} />
      ) : !selectedAccount ? (
        <EmptyState title="Nenhuma conta conectada ainda" description="Conecte uma conta do Mercado Livre para ver os pedidos." />
      ) : (
        <>
          <PeriodBar selection={period.selection} onChoosePreset={period.onChoosePreset} onChangeRange={period.onChangeRange} />
          <OrdersTable key={selectedAccount.id} account={selectedAccount} range={period.range} />
        </>
      )}
    </div>
  );
}
