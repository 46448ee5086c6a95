// The orders list's answer as this screen reads it: a record whose rows are a list, or the request
// fails. A row without its order number cannot be starred or opened: it is left out and counted.
// Any other field of another type reads as absent, and its cell shows the absent value.
import { flag, id, isRecord, listOf, num, object, record, rowsOf, text, v, type Read } from "@/api/answer";

// The marketplace's order numbers may come as whole numbers rather than texts.
const orderNumber = () => v.union([id(), v.pipe(v.number(), v.safeInteger(), v.transform(String))]);

const MeasuresShape = record({
  available: flag(),
  // Name → value, each value read by the measures text.
  dimensions: v.fallback(v.optional(v.custom<Record<string, unknown>>(isRecord)), undefined),
});
export type OrderMeasures = NonNullable<Read<typeof MeasuresShape>>;

const OrderItemShape = object({
  itemId: text(),
  variationId: num(),
  title: text(),
  sellerSku: text(),
  thumbnailUrl: text(),
  quantity: num(),
  modality: text(),
  listingTypeId: text(),
  measures: MeasuresShape,
});
export type OrderItem = Read<typeof OrderItemShape>;

const EconomicsShape = record({
  revenue: num(),
  commission: num(),
  sellerShippingCost: num(),
  sellerShippingCoverage: text(),
  taxes: num(),
  taxCoverage: text(),
  taxCoverageNote: text(),
  productCost: num(),
  costCoverage: text(),
  costCoverageNote: text(),
  packagingAndHandling: num(),
  adsAllocated: num(),
  adsCoverage: text(),
  adsCoverageNote: text(),
  grossProfit: num(),
  netProfit: num(),
  marginAfterAdsPercent: num(),
});
export type OrderEconomics = NonNullable<Read<typeof EconomicsShape>>;

const OrderRowShape = object({
  orderId: orderNumber(),
  status: text(),
  dateTime: text(),
  favorited: v.fallback(v.boolean(), false),
  itemCount: num(),
  primaryItem: record({
    itemId: text(),
    title: text(),
    sellerSku: text(),
    thumbnailUrl: text(),
    logisticType: text(),
    modality: text(),
    listingTypeId: text(),
  }),
  items: listOf(OrderItemShape),
  payment: record({ known: flag(), paymentType: text(), installments: num() }),
  buyer: record({ note: text() }),
  shipment: record({ available: flag(), logisticType: text(), trackingNumber: text() }),
  economics: EconomicsShape,
  economicsNote: text(),
});
export type OrderRow = Read<typeof OrderRowShape>;

export const OrdersAnswer = v.pipe(
  object({ rows: rowsOf(OrderRowShape), pagination: record({ matched: num(), nextOffset: num() }) }),
  v.transform(({ rows, pagination }) => ({
    rows: rows.rows,
    leftOut: rows.leftOut,
    matched: pagination?.matched ?? rows.rows.length,
    nextOffset: pagination?.nextOffset ?? null,
  })),
);
export type OrdersPage = Read<typeof OrdersAnswer>;
