// The orders list's pure rules: paging, the texts of each cell and of its export, the coverage
// notes and the row detail's lines.
import { isText, type Label } from "@/domain/labels/tone";
import { listingTypeLabel, orderModalityLabel, orderQuestionText, orderStatus, shippingMethodLabel } from "@/domain/labels/orders";
import { formatDateTime } from "@/ui/format/dates";
import { isFiniteNumber } from "@/ui/format/numbers";
import type { OrderEconomics, OrderMeasures, OrderRow } from "./orders-answers";

export const ORDERS_PAGE_SIZE = 25;

export interface OrdersPaging {
  page: number;
  pageCount: number;
  previousOffset: number | null;
  nextOffset: number | null;
}

export function ordersPaging(matched: number, offset: number, nextOffset: number | null): OrdersPaging {
  const pageCount = Math.max(1, Math.ceil(matched / ORDERS_PAGE_SIZE));
  return {
    pageCount,
    page: Math.min(pageCount, Math.floor(offset / ORDERS_PAGE_SIZE) + 1),
    previousOffset: offset > 0 ? Math.max(0, offset - ORDERS_PAGE_SIZE) : null,
    nextOffset,
  };
}

export interface OrdersControls {
  status: string;
  shippingMethod: string;
  modality: string;
  favoritesOnly: boolean;
}

export const NO_CONTROLS: OrdersControls = { status: "", shippingMethod: "", modality: "", favoritesOnly: false };

export const anyControlOn = (c: OrdersControls) => c.status !== "" || c.shippingMethod !== "" || c.modality !== "" || c.favoritesOnly;

export const ordersEmptyState = (c: OrdersControls) => ({
  title: "Nenhum pedido encontrado",
  description: anyControlOn(c) ? "Nenhuma venda do período casa com os filtros ativos." : "Nenhuma venda registrada no período selecionado.",
});

// "Produto": the primary item's title, with the count of the other items.
export function productTitle(row: OrderRow): string {
  const title = row.primaryItem?.title?.trim() ?? "";
  return row.itemCount !== undefined && row.itemCount > 1 ? `${title} (+${row.itemCount - 1})`.trim() : title;
}

export const productId = (row: OrderRow) => (isText(row.primaryItem?.itemId) ? row.primaryItem.itemId : "—");

// A status that did not come reads as a dash; another code shows itself.
export const orderStatusLabel = (status: string | undefined): Label => (isText(status) ? orderStatus(status) : { label: "—", tone: "neutral" });

export const orderCellText = (row: OrderRow) => `#${row.orderId} — ${orderStatusLabel(row.status).label}`;

// The raw text when it is not a date.
export function orderDateTimeText(value: string | null | undefined): string {
  if (!isText(value)) return "—";
  return Number.isNaN(new Date(value).getTime()) ? value : formatDateTime(value);
}

interface PaymentFields {
  known?: boolean | null;
  paymentType?: string | null;
  installments?: number | null;
}

export function paymentText(payment: PaymentFields | null | undefined): string {
  const type = payment?.known === true && isText(payment.paymentType) ? payment.paymentType : "não informado";
  const installments = payment?.installments;
  return isFiniteNumber(installments) && installments > 1 ? `${type} · ${installments}x` : type;
}

export const shippingText = (row: OrderRow) => shippingMethodLabel(row.primaryItem?.logisticType);

export const modalityLine = (item: { modality?: string | null; listingTypeId?: string | null } | null | undefined) =>
  `${orderModalityLabel(item?.modality)} · ${listingTypeLabel(item?.listingTypeId)}`;

export const shippingExportText = (row: OrderRow) => `${shippingText(row)} | ${modalityLine(row.primaryItem)}`;

// A money figure of a row and the coverage note that goes with it.
export interface CoveredFigure {
  value: number | null;
  note?: string;
}

const figure = (value: number | null | undefined, note?: string): CoveredFigure => ({
  value: isFiniteNumber(value) ? value : null,
  ...(note !== undefined ? { note } : {}),
});

const complete = (coverage: string | null | undefined) => coverage === "complete";
const text = (value: string | null | undefined) => (isText(value) ? value : undefined);

export const FREIGHT_PENDING_NOTE =
  "Frete do vendedor ainda não conciliado para este pedido — o Quorvane busca no Mercado Livre e o valor aparece assim que chegar.";

export function freightFigure(row: OrderRow): CoveredFigure {
  const e = row.economics;
  if (e?.sellerShippingCoverage === "missing") return { value: null, note: FREIGHT_PENDING_NOTE };
  return figure(e?.sellerShippingCost);
}

export const commissionFigure = (row: OrderRow) => figure(row.economics?.commission);

export function taxFigure(row: OrderRow): CoveredFigure {
  const e = row.economics;
  if (!e) return figure(null);
  return figure(e.taxes, complete(e.taxCoverage) ? undefined : (text(e.taxCoverageNote) ?? "Alíquota incompleta para este pedido."));
}

export function grossProfitFigure(row: OrderRow): CoveredFigure {
  const e = row.economics;
  if (e && !complete(e.costCoverage)) return figure(e.grossProfit, text(e.costCoverageNote) ?? "custo não cadastrado");
  return figure(e?.grossProfit, text(row.economicsNote));
}

export function marginFigure(row: OrderRow): CoveredFigure {
  const e = row.economics;
  if (!e) return figure(null);
  return figure(e.marginAfterAdsPercent, complete(e.adsCoverage) ? undefined : (text(e.adsCoverageNote) ?? "Sem Ads sincronizado para este pedido."));
}

export function netProfitFigure(row: OrderRow): CoveredFigure {
  const e = row.economics;
  if (e && (!complete(e.costCoverage) || !complete(e.adsCoverage))) {
    return figure(e.netProfit, text(e.costCoverageNote) ?? text(e.adsCoverageNote) ?? "Cobertura incompleta.");
  }
  return figure(e?.netProfit, text(row.economicsNote));
}

// A profit figure shown while the product cost is not fully known carries this mark under it, so
// the number is not read as final without pointing at it.
export const COST_INCOMPLETE_MARK = "custo incompleto";

export function costIncomplete(row: OrderRow, shown: CoveredFigure): boolean {
  return shown.value !== null && !!row.economics && !complete(row.economics.costCoverage);
}

export const favoriteLabel = (orderId: string, favorited: boolean) =>
  favorited ? `Remover pedido ${orderId} dos favoritos` : `Favoritar pedido ${orderId}`;

export const favoriteErrorSubject = (orderId: string) => `Favorito do pedido ${orderId}`;

export function orderHandoverText(row: OrderRow, accountLabel: string | null | undefined): string {
  return orderQuestionText({
    orderId: row.orderId,
    itemCount: row.itemCount ?? 0,
    primaryItemId: productId(row),
    accountLabel,
    screen: "Vendas · Pedidos",
  });
}

export const NOT_IN_DISPATCH_QUEUE = "Este pedido ainda não passou pela fila de expedição — sem forma de envio real registrada aqui.";

interface ShipmentFields {
  available?: boolean | null;
  logisticType?: string | null;
  trackingNumber?: string | null;
}

export function shipmentText(shipment: ShipmentFields | null | undefined): string {
  if (shipment?.available !== true) return NOT_IN_DISPATCH_QUEUE;
  const label = shippingMethodLabel(shipment.logisticType);
  return isText(shipment.trackingNumber) ? `${label} · rastreio ${shipment.trackingNumber}` : label;
}

// The listings screen opened on one item; the id travels encoded in the query.
export const listingAddress = (itemId: string) => ({ pathname: "/anuncios", search: `?${new URLSearchParams({ itemId }).toString()}` });

export const variationText = (variationId: number | null | undefined) =>
  isFiniteNumber(variationId) && variationId > 0 ? `Variação: ${variationId}` : "sem variação";

const dimensionText = (value: unknown) => (typeof value === "number" ? String(value) : typeof value === "string" ? value.trim() : "");

export function measuresText(measures: OrderMeasures | null | undefined): string {
  const dimensions = measures?.available === true ? Object.entries(measures.dimensions ?? {}) : [];
  if (dimensions.length === 0) return "Medidas não disponíveis (só existem para pedidos já processados na fila de expedição).";
  const filled = dimensions.filter(([, value]) => dimensionText(value) !== "");
  if (filled.length === 0) return "Medidas não disponíveis.";
  return filled.map(([name, value]) => `${name}: ${dimensionText(value)}`).join(" · ");
}

export const NO_ITEMS = "Pedido sem item registrado em order_items.";

export interface EconomicsLine {
  label: string;
  value: number | null;
  // Shown instead of the value.
  missing?: string;
}

export function economicsLines(e: OrderEconomics): EconomicsLine[] {
  const money = (value: number | null | undefined) => (isFiniteNumber(value) ? value : null);
  return [
    { label: "Receita", value: money(e.revenue) },
    { label: "Comissão", value: money(e.commission) },
    e.sellerShippingCoverage === "missing"
      ? { label: "Frete (vendedor)", value: null, missing: "ainda não conciliado" }
      : { label: "Frete (vendedor)", value: money(e.sellerShippingCost) },
    { label: "Imposto", value: money(e.taxes) },
    complete(e.costCoverage)
      ? { label: "Custo do produto", value: money(e.productCost) }
      : { label: "Custo do produto", value: null, missing: "custo não cadastrado" },
    { label: "Embalagem/manuseio", value: money(e.packagingAndHandling) },
    complete(e.adsCoverage) ? { label: "Ads rateado", value: money(e.adsAllocated) } : { label: "Ads rateado", value: null, missing: "sem Ads sincronizado" },
  ];
}
