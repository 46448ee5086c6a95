// "Expedição": the dispatch queue of the selected account as the marketplace has notified it, read
// only: nothing here dispatches, prints labels or issues invoices.
import { useQuery } from "@tanstack/react-query";
import { useState, type ReactNode } from "react";
import { AccountGate } from "@/domain/accounts/account-gate";
import type { Account } from "@/domain/accounts/vocabulary";
import { LinhaDeKpis } from "@/ui/charts/kpi-row";
import { SectionBoundary } from "@/ui/error-boundary";
import { formatCount } from "@/ui/format/numbers";
import { QueryState } from "@/ui/query-state";
import { DataTable, FiltersBar, type Column, type TableFilter } from "@/ui/table/data-table";
import { ListingIdentityCell } from "@/ui/table/value-cells";
import { UnmeasuredState } from "@/ui/widgets/card";
import { LeftOutNote } from "@/ui/widgets/left-out-note";
import { PageHeader } from "@/ui/widgets/page-header";
import { SkeletonTable } from "@/ui/widgets/skeletons";
import { StatusBadge } from "@/ui/widgets/status-badge";
import type { Shipment } from "./shipping-answers";
import { dispatchQueueQuery } from "./shipping-queries";
import {
  fetchedAtText,
  INVOICE_STATES,
  INVOICE_UNCHECKED,
  INVOICE_UNCHECKED_HINT,
  invoiceNumberText,
  invoiceState,
  linksToListing,
  OUTSIDE_CATALOGUE,
  queueEmptyState,
  queueFigures,
  queueFreshness,
  SHIPMENT_STATES,
  shipmentState,
  shippingMethodText,
  substateText,
  trackingMethodText,
  truncationNote,
  unitsText,
} from "./shipping-rules";

const DESCRIPTION =
  "Os envios que o Mercado Livre já avisou para esta conta, com situação, nota fiscal e forma de envio. Só leitura: nada aqui despacha, imprime etiqueta ou emite nota.";

function Header({ accountSelector, freshness }: { accountSelector?: ReactNode; freshness?: { text: string; tone: "neutral" | "warning" } }) {
  return <PageHeader title="Expedição" description={DESCRIPTION} freshness={freshness} accountSelector={accountSelector} helpTopic="expedicao" />;
}

const Unread = ({ children }: { children: ReactNode }) => <span className="text-caption text-unmeasured-ink italic">{children}</span>;

const COLUMNS: Column<Shipment>[] = [
  {
    key: "items",
    header: "O que vai no pacote",
    cell: (shipment) => {
      const items = shipment.items;
      if (items.length === 0) return <Unread>Itens deste envio não foram lidos</Unread>;
      return (
        <ul className="flex flex-col gap-2">
          {items.map((item, index) => (
            <li key={`${item.itemId ?? ""}-${index}`} data-shipment-item={item.itemId ?? ""} className="space-y-1">
              <ListingIdentityCell
                itemId={item.itemId?.trim() || "Anúncio não identificado"}
                title={item.description}
                thumbnailUrl={item.thumbnailUrl}
                linkToListing={linksToListing(item)}
              />
              {item.listingSynced === false && <Unread>{OUTSIDE_CATALOGUE}</Unread>}
              {unitsText(item.quantity) && <p className="text-caption text-ink">{unitsText(item.quantity)}</p>}
            </li>
          ))}
        </ul>
      );
    },
  },
  {
    key: "state",
    header: "Situação do envio",
    cell: (shipment) => {
      const state = shipmentState(shipment.status);
      const detail = substateText(shipment.substatus);
      return (
        <span className="flex flex-col gap-1">
          <StatusBadge tone={state.tone}>{state.label}</StatusBadge>
          {detail && <span className="text-caption text-muted">{detail}</span>}
        </span>
      );
    },
  },
  {
    key: "invoice",
    header: "Nota fiscal",
    cell: (shipment) => {
      const invoice = invoiceState(shipment.invoiceStatus);
      if (!invoice) {
        return (
          <span title={INVOICE_UNCHECKED_HINT} data-invoice="unchecked" className="text-caption text-unmeasured-ink italic">
            {INVOICE_UNCHECKED}
          </span>
        );
      }
      const number = invoiceNumberText(shipment);
      return (
        <span className="flex flex-col gap-1">
          <StatusBadge tone={invoice.tone}>{invoice.label}</StatusBadge>
          {number && <span className="font-mono text-caption text-muted">{number}</span>}
        </span>
      );
    },
  },
  {
    key: "method",
    header: "Como vai ser enviado",
    cell: (shipment) => {
      const tracking = trackingMethodText(shipment.trackingMethod);
      return (
        <span className="flex flex-col">
          <span>{shippingMethodText(shipment.logisticType)}</span>
          {tracking && <span className="text-caption text-muted">{tracking}</span>}
        </span>
      );
    },
  },
  {
    key: "orders",
    header: "Pedidos neste envio",
    cell: (shipment) => {
      const ids = shipment.orderIds;
      if (ids.length === 0) return <Unread>pedido não identificado</Unread>;
      return (
        <span className="flex flex-col font-mono text-caption">
          {ids.map((id) => (
            <span key={id}>{id}</span>
          ))}
        </span>
      );
    },
  },
  {
    key: "fetchedAt",
    header: "Lido em",
    cell: (shipment) => <span className="font-mono text-caption whitespace-nowrap">{fetchedAtText(shipment.fetchedAt)}</span>,
  },
];

function QueueView({ account, accountSelector }: { account: Account; accountSelector: ReactNode }) {
  const [status, setStatus] = useState("");
  const [invoiceStatus, setInvoiceStatus] = useState("");
  const queue = useQuery(dispatchQueueQuery(account.id, status, invoiceStatus));
  const freshness = queue.data ? queueFreshness(queue.data.summary) : undefined;
  const filters: TableFilter[] = [
    {
      key: "status",
      ariaLabel: "Filtrar por situação do envio",
      allLabel: "Todas as situações",
      value: status,
      onChange: setStatus,
      options: SHIPMENT_STATES.map((s) => ({ value: s.code, label: s.label })),
    },
    {
      key: "invoiceStatus",
      ariaLabel: "Filtrar por situação da nota fiscal",
      allLabel: "Qualquer situação de nota",
      value: invoiceStatus,
      onChange: setInvoiceStatus,
      options: INVOICE_STATES.map((s) => ({ value: s.code, label: s.label })),
    },
  ];
  return (
    <>
      <Header accountSelector={accountSelector} freshness={freshness} />
      {/* A cut that failed can still be changed or cleared. */}
      {queue.isError && <FiltersBar filters={filters} />}
      {queue.isPending ? (
        <SkeletonTable rows={5} columns={6} />
      ) : (
        <QueryState query={queue} isEmpty={() => false} emptyTitle="Nenhum envio na fila">
          {(data) =>
            data.summary.total === 0 ? (
              <UnmeasuredState
                title="Nenhum envio sincronizado nesta conta"
                reason="A fila é alimentada pelos avisos de envio do Mercado Livre, um a um, e nenhum chegou ainda para esta conta. Isso não quer dizer que não haja nada pendente."
              />
            ) : (
              <div className="space-y-4">
                <SectionBoundary>
                  <LinhaDeKpis
                    items={queueFigures(data.summary).map((figure) => ({
                      id: figure.id,
                      label: figure.label,
                      value: formatCount(figure.value),
                      description: figure.caption,
                    }))}
                  />
                </SectionBoundary>
                {truncationNote(data) && (
                  <p data-truncation="" className="rounded-md border border-warning p-3 text-body text-warning">
                    {truncationNote(data)}
                  </p>
                )}
                <SectionBoundary>
                  <DataTable
                    columns={COLUMNS}
                    rows={data.shipments}
                    rowKey={(shipment) => shipment.shipmentId}
                    minWidthClassName="min-w-[960px]"
                    emptyState={queueEmptyState(status !== "" || invoiceStatus !== "")}
                    filters={filters}
                  />
                  <LeftOutNote count={data.leftOut} />
                </SectionBoundary>
              </div>
            )
          }
        </QueryState>
      )}
    </>
  );
}

export function ShippingScreen() {
  return (
    <AccountGate
      screen="expedicao"
      skeleton={<SkeletonTable rows={5} columns={6} />}
      header={<Header />}
      noAccount={{ title: "Nenhuma conta conectada ainda", description: "Conecte uma conta do Mercado Livre para ver a fila de expedição." }}
    >
      {(account, accountSelector) => <QueueView key={account.id} account={account} accountSelector={accountSelector} />}
    </AccountGate>
  );
}
