// The dispatch queue's answer as this screen reads it: a record whose shipments are a list, or the
// request fails. A summary figure of another type reads as absent (a dash, never a zero); a
// shipment that is not a record is left out and counted. The screen acts on no shipment, so one
// without its id is still drawn, keyed by its place.
import { flag, id, listOf, num, object, rowsOf, text, v, type Read } from "@/api/answer";
import { DISPATCH_QUEUE_LIMIT } from "./shipping-rules";

// Marketplace numbers (shipments, orders) may come as whole numbers rather than texts.
const number = () => v.union([id(), v.pipe(v.number(), v.safeInteger(), v.transform(String))]);

const SummaryShape = object({
  total: num(),
  readyToShip: num(),
  awaitingInvoice: num(),
  withoutInvoice: num(),
  invoiceUnknown: num(),
  newestFetchedAt: text(),
  oldestFetchedAt: text(),
});
export type DispatchSummary = Read<typeof SummaryShape>;

const ShipmentItemShape = object({
  itemId: text(),
  description: text(),
  thumbnailUrl: text(),
  listingSynced: flag(),
  quantity: num(),
  orderId: text(),
});
export type ShipmentItem = Read<typeof ShipmentItemShape>;

const ShipmentShape = object({
  shipmentId: v.fallback(v.optional(number()), undefined),
  items: listOf(ShipmentItemShape),
  status: text(),
  substatus: text(),
  invoiceStatus: text(),
  invoiceNumber: text(),
  invoiceSeries: text(),
  logisticType: text(),
  trackingMethod: text(),
  orderIds: listOf(number()),
  fetchedAt: text(),
});

export const DispatchQueueAnswer = v.pipe(
  object({
    // A summary that is not a record reads as one with every figure absent.
    summary: v.fallback(SummaryShape, {}),
    shipments: rowsOf(ShipmentShape),
    count: num(),
    total: num(),
    limit: num(),
  }),
  v.transform(({ summary, shipments, count, total, limit }) => {
    const rows = shipments.rows.map((shipment, index) => ({ ...shipment, shipmentId: shipment.shipmentId ?? `envio-${index}` }));
    return {
      summary,
      shipments: rows,
      leftOut: shipments.leftOut,
      count: count ?? rows.length,
      total: total ?? rows.length,
      limit: limit ?? DISPATCH_QUEUE_LIMIT,
    };
  }),
);
export type DispatchQueue = Read<typeof DispatchQueueAnswer>;
export type Shipment = DispatchQueue["shipments"][number];
