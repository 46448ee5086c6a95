// The catalogue's answers, each read by its declared shape where it arrives. A field of the wrong
// type is absent (null), never zero; a row without what identifies it is left out and counted; an
// answer that is not the record the screen reads fails as its request.
import { amount, id, idText, isRecord, isTrue, label, num, object, part, rowsField, rowsOf, texts, v, word, type Read, type Rows } from "@/api/answer";
import { feePairKey, type CategoryFee, type ChannelGroup, type LogisticGroups } from "./listings-rules";

// A yes or no the screen tells apart from "not said".
const yesNo = () => v.fallback(v.nullable(v.boolean()), null);
// A record of lists keyed by an id; anything else reads as no entries.
const keyed = <T extends v.GenericSchema>(value: T) =>
  v.optional(
    v.pipe(
      v.unknown(),
      v.transform((input) => (isRecord(input) ? input : {})),
      v.record(v.string(), value),
    ),
    {},
  );

const Listing = object({
  // The row opens its detail and is counted by its item id.
  itemId: id(),
  title: label(),
  sellerSku: label(),
  thumbnailUrl: label(),
  status: label(),
  price: amount(),
  availableQuantity: amount(),
  fulfillment: yesNo(),
  logisticType: label(),
  catalogListing: yesNo(),
  catalogProductId: label(),
  categoryId: label(),
  listingTypeId: label(),
  variationsCount: amount(),
  currency: label(),
});
export type ListingRecord = Read<typeof Listing>;

const GROUP_KEYS: readonly ChannelGroup[] = ["full", "flex", "coleta", "nao_informado"];
const Group = part({ label: label(), count: num() });

const LogisticGroupsShape = v.fallback(
  v.nullable(
    v.pipe(
      object({
        groups: part({ full: Group, flex: Group, coleta: Group, nao_informado: Group }),
        raw: keyed(v.unknown()),
        note: label(),
      }),
      v.transform((g): LogisticGroups => {
        const groups: LogisticGroups["groups"] = {};
        for (const key of GROUP_KEYS) groups[key] = { label: g.groups[key].label, count: g.groups[key].count ?? 0 };
        const raw: Record<string, number> = {};
        for (const [type, count] of Object.entries(g.raw)) if (typeof count === "number" && Number.isFinite(count)) raw[type] = count;
        return { groups, raw, note: g.note };
      }),
    ),
  ),
  null,
);

export const ListingsPageAnswer = object({
  listings: rowsOf(Listing),
  pagination: part({ offset: num(), returned: num(), nextOffset: amount() }),
  totals: part({ matched: num(), byLogisticGroup: LogisticGroupsShape }),
});

export interface ListingsPage extends Rows<ListingRecord> {
  offset: number;
  returned: number;
  matched: number;
  nextOffset: number | null;
  byLogisticGroup: LogisticGroups | null;
}

// The page as drawn: a figure the server left out comes from the page asked for and the rows read.
export function listingsPage(a: Read<typeof ListingsPageAnswer>, offset: number): ListingsPage {
  const { rows, leftOut } = a.listings;
  return {
    rows,
    leftOut,
    offset: a.pagination.offset ?? offset,
    returned: a.pagination.returned ?? rows.length,
    matched: a.totals.matched ?? rows.length,
    nextOffset: a.pagination.nextOffset,
    byLogisticGroup: a.totals.byLogisticGroup ?? null,
  };
}

// A fee is found by its category and listing type: a pair without both cannot price a margin.
const FeePair = v.pipe(
  object({
    categoryId: id(),
    listingTypeId: id(),
    fee: part({ percentageFee: amount(), fixedFee: amount(), priceProbed: amount(), fetchedAt: label() }),
  }),
  v.transform((pair): CategoryFee => ({ categoryId: pair.categoryId, listingTypeId: pair.listingTypeId, ...pair.fee })),
);

export const FeeCoverageAnswer = v.pipe(
  object({ coverage: part({ listingsWithFee: num(), listingsTotal: num() }), pairs: rowsField(FeePair) }),
  v.transform((a) => ({
    listingsWithFee: a.coverage.listingsWithFee ?? 0,
    listingsTotal: a.coverage.listingsTotal ?? 0,
    fees: new Map(a.pairs.rows.map((fee) => [feePairKey(fee.categoryId, fee.listingTypeId), fee])),
  })),
);
export type FeeCoverage = Read<typeof FeeCoverageAnswer>;

export const WarmUpAnswer = v.pipe(
  object({ pairsFetchedLive: num(), pairsAlreadyCached: num(), pairsFailed: num() }),
  v.transform((a) => ({ fetchedLive: a.pairsFetchedLive ?? 0, alreadyCached: a.pairsAlreadyCached ?? 0, failed: a.pairsFailed ?? 0 })),
);

const PendingProposal = object({ id: id(), operationType: word(), riskLevel: label(), expiresAt: label() });
export type PendingProposal = Read<typeof PendingProposal>;

export const PendingByItemAnswer = v.pipe(
  object({ byItem: keyed(rowsField(PendingProposal)) }),
  v.transform((a) => new Map(Object.entries(a.byItem))),
);

// No visits reading is said as visitsMeasured false; a missing flag is a measured count.
const measured = () => v.optional(v.pipe(v.unknown(), v.transform((m) => m !== false)), true);

const Sibling = object({
  // The row names the sibling by its item id.
  itemId: id(),
  title: label(),
  price: amount(),
  visits: amount(),
  visitsMeasured: measured(),
  orders: amount(),
  conversionRate: amount(),
});
export type SiblingListing = Read<typeof Sibling>;

const Promotion = object({ label: word(), name: label(), organizedBy: label(), funding: label() });
export type ActivePromotion = Read<typeof Promotion>;

export const ListingDetailAnswer = object({
  traffic: part({
    visits: amount(),
    visitsMeasured: measured(),
    orders: amount(),
    grossRevenue: amount(),
    conversionRate: amount(),
    accountMedianConversionRate: amount(),
    accountMedianItemsMeasured: amount(),
  }),
  ads: part({ dataAvailable: isTrue(), spend: amount(), attributedRevenue: amount(), roas: amount(), attributedUnits: amount(), unavailableReason: label() }),
  channel: part({ groupLabel: label(), logisticType: label() }),
  siblings: part({ note: label(), items: rowsField(Sibling) }),
  promotions: part({ items: rowsField(Promotion), collectionNote: label() }),
});
export type ListingDetail = Read<typeof ListingDetailAnswer>;

// An uncovered day has no reading: null, so the line breaks instead of dropping to zero.
const HistoryDay = v.pipe(
  object({ date: id(), covered: isTrue(), price: amount(), availableQty: amount(), soldQtyTotal: amount() }),
  v.transform((d) => ({
    date: d.date,
    covered: d.covered,
    price: d.covered ? d.price : null,
    availableQty: d.covered ? d.availableQty : null,
    soldQtyTotal: d.covered ? d.soldQtyTotal : null,
  })),
);
export type HistoryDay = Read<typeof HistoryDay>;

export const ListingHistoryAnswer = v.pipe(
  object({ dateFrom: word(), dateTo: word(), coverageStartDate: label(), series: rowsField(HistoryDay) }),
  v.transform((a) => ({ dateFrom: a.dateFrom, dateTo: a.dateTo, coverageStartDate: a.coverageStartDate, series: a.series.rows, leftOut: a.series.leftOut })),
);
export type ListingHistory = Read<typeof ListingHistoryAnswer>;

// A capture is placed by its time: without one it cannot be the latest nor go on the line.
const BuyBoxPoint = object({ capturedAt: id(), status: label(), currentPrice: amount(), priceToWin: amount(), competitorsSharingFirstPlace: amount() });
export type BuyBoxPoint = Read<typeof BuyBoxPoint>;

export const BuyBoxAnswer = object({ coverage: label(), points: rowsField(BuyBoxPoint) });
export type BuyBoxHistory = Read<typeof BuyBoxAnswer>;

const StockLocation = object({ type: word(), quantity: amount(), storeId: idText(), networkNodeId: idText() });

export const OperationsAnswer = v.pipe(
  object({
    inventory: part({ writable: isTrue(), mode: label(), reason: label(), locations: rowsField(StockLocation) }),
    blockers: texts(),
    item: part({ status: label(), availableQuantity: amount(), lastUpdated: label() }),
    supportedOperations: texts(),
  }),
  v.transform((a) => ({
    writable: a.inventory.writable,
    mode: a.inventory.mode,
    reason: a.inventory.reason,
    locations: a.inventory.locations.rows,
    blockers: a.blockers,
    status: a.item.status,
    availableQuantity: a.item.availableQuantity,
    lastUpdated: a.item.lastUpdated,
    supportedOperations: a.supportedOperations,
  })),
);
export type ListingOperations = Read<typeof OperationsAnswer>;
