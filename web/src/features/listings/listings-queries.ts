// The catalogue's requests and the readers that turn their answers into records. A field of the
// wrong type is absent, never zero.
import { queryOptions } from "@tanstack/react-query";
import { panelApi } from "@/api/panel";
import { asList, asRecord, numberOrNull, recordAnswer, textOrNull, type UnknownRecord } from "@/domain/sales/records";
import { listingsKeys, type ListingsFilter } from "./keys";
import { feePairKey, LISTINGS_PAGE_SIZE, type CategoryFee, type ChannelGroup, type LogisticGroups } from "./listings-rules";

const boolOrNull = (value: unknown): boolean | null => (typeof value === "boolean" ? value : null);
const text = (value: unknown): string => (typeof value === "string" ? value : "");
const texts = (value: unknown): string[] => (Array.isArray(value) ? value.filter((v): v is string => typeof v === "string") : []);

export interface ListingRecord {
  itemId: string;
  title: string | null;
  sellerSku: string | null;
  thumbnailUrl: string | null;
  status: string | null;
  price: number | null;
  availableQuantity: number | null;
  fulfillment: boolean | null;
  logisticType: string | null;
  catalogListing: boolean | null;
  catalogProductId: string | null;
  categoryId: string | null;
  listingTypeId: string | null;
  variationsCount: number | null;
  currency: string | null;
}

const readListing = (row: UnknownRecord): ListingRecord => ({
  itemId: text(row.itemId),
  title: textOrNull(row.title),
  sellerSku: textOrNull(row.sellerSku),
  thumbnailUrl: textOrNull(row.thumbnailUrl),
  status: textOrNull(row.status),
  price: numberOrNull(row.price),
  availableQuantity: numberOrNull(row.availableQuantity),
  fulfillment: boolOrNull(row.fulfillment),
  logisticType: textOrNull(row.logisticType),
  catalogListing: boolOrNull(row.catalogListing),
  catalogProductId: textOrNull(row.catalogProductId),
  categoryId: textOrNull(row.categoryId),
  listingTypeId: textOrNull(row.listingTypeId),
  variationsCount: numberOrNull(row.variationsCount),
  currency: textOrNull(row.currency),
});

const GROUP_KEYS: readonly ChannelGroup[] = ["full", "flex", "coleta", "nao_informado"];

export function readLogisticGroups(value: unknown): LogisticGroups | null {
  if (typeof value !== "object" || value === null) return null;
  const v = asRecord(value);
  const groups: LogisticGroups["groups"] = {};
  for (const key of GROUP_KEYS) {
    const g = asRecord(asRecord(v.groups)[key]);
    groups[key] = { label: textOrNull(g.label), count: numberOrNull(g.count) ?? 0 };
  }
  const raw: Record<string, number> = {};
  for (const [type, count] of Object.entries(asRecord(v.raw))) if (typeof count === "number" && Number.isFinite(count)) raw[type] = count;
  return { groups, raw, note: textOrNull(v.note) };
}

export interface ListingsPage {
  rows: ListingRecord[];
  offset: number;
  returned: number;
  matched: number;
  nextOffset: number | null;
  byLogisticGroup: LogisticGroups | null;
}

export function readListingsPage(answer: unknown, offset: number): ListingsPage {
  const a = recordAnswer(answer);
  const pagination = asRecord(a.pagination);
  const totals = asRecord(a.totals);
  const rows = asList(a.listings).map(readListing).filter((row) => row.itemId !== "");
  return {
    rows,
    offset: numberOrNull(pagination.offset) ?? offset,
    returned: numberOrNull(pagination.returned) ?? rows.length,
    matched: numberOrNull(totals.matched) ?? rows.length,
    nextOffset: numberOrNull(pagination.nextOffset),
    byLogisticGroup: readLogisticGroups(totals.byLogisticGroup),
  };
}

export const listingsQuery = (accountId: string, f: ListingsFilter) =>
  queryOptions({
    queryKey: listingsKeys.listings(accountId, f),
    queryFn: async () =>
      readListingsPage(
        await panelApi.accountListings(
          accountId,
          { status: f.status, search: f.search, limit: LISTINGS_PAGE_SIZE, offset: f.offset },
          f.sortBy && f.sortDir ? { by: f.sortBy, direction: f.sortDir } : undefined,
        ),
        f.offset,
      ),
    placeholderData: (previous, previousQuery) => (previousQuery?.queryKey[1] === accountId ? previous : undefined),
  });

export interface FeeCoverage {
  listingsWithFee: number;
  listingsTotal: number;
  fees: Map<string, CategoryFee>;
}

export function readFeeCoverage(answer: unknown): FeeCoverage {
  const a = recordAnswer(answer);
  const coverage = asRecord(a.coverage);
  const fees = new Map<string, CategoryFee>();
  for (const pair of asList(a.pairs)) {
    const fee = asRecord(pair.fee);
    const record: CategoryFee = {
      categoryId: text(pair.categoryId),
      listingTypeId: text(pair.listingTypeId),
      percentageFee: numberOrNull(fee.percentageFee),
      fixedFee: numberOrNull(fee.fixedFee),
      priceProbed: numberOrNull(fee.priceProbed),
      fetchedAt: textOrNull(fee.fetchedAt),
    };
    fees.set(feePairKey(record.categoryId, record.listingTypeId), record);
  }
  return { listingsWithFee: numberOrNull(coverage.listingsWithFee) ?? 0, listingsTotal: numberOrNull(coverage.listingsTotal) ?? 0, fees };
}

export const feeCoverageQuery = (accountId: string) =>
  queryOptions({
    queryKey: listingsKeys.feeCoverage(accountId),
    queryFn: async () => readFeeCoverage(await panelApi.categoryFeeCoverage(accountId)),
  });

export interface PendingProposal {
  id: string;
  operationType: string;
  riskLevel: string | null;
  expiresAt: string | null;
}

export function readPendingByItem(answer: unknown): Map<string, PendingProposal[]> {
  const byItem = new Map<string, PendingProposal[]>();
  for (const [itemId, list] of Object.entries(asRecord(recordAnswer(answer).byItem))) {
    byItem.set(
      itemId,
      asList(list).map((p) => ({ id: text(p.id), operationType: text(p.operationType), riskLevel: textOrNull(p.riskLevel), expiresAt: textOrNull(p.expiresAt) })),
    );
  }
  return byItem;
}

export const pagePendingQuery = (accountId: string, f: ListingsFilter, itemIds: string[]) =>
  queryOptions({
    queryKey: [...listingsKeys.pagePendingProposals(accountId, f), itemIds.join(",")] as const,
    queryFn: async () => readPendingByItem(await panelApi.pendingProposalsForItems(accountId, itemIds)),
    enabled: itemIds.length > 0,
  });

export const detailPendingQuery = (accountId: string, itemId: string) =>
  queryOptions({
    queryKey: listingsKeys.detailPendingProposals(accountId, itemId),
    queryFn: async () => readPendingByItem(await panelApi.pendingProposalsForItems(accountId, [itemId])).get(itemId) ?? [],
  });

export interface SiblingListing {
  itemId: string;
  title: string | null;
  price: number | null;
  visits: number | null;
  visitsMeasured: boolean;
  orders: number | null;
  conversionRate: number | null;
}

export interface ActivePromotion {
  label: string;
  name: string | null;
  organizedBy: string | null;
  funding: string | null;
}

export interface ListingDetail {
  traffic: {
    visits: number | null;
    visitsMeasured: boolean;
    orders: number | null;
    grossRevenue: number | null;
    conversionRate: number | null;
    accountMedianConversionRate: number | null;
    accountMedianItemsMeasured: number | null;
  };
  ads: { dataAvailable: boolean; spend: number | null; attributedRevenue: number | null; roas: number | null; attributedUnits: number | null; unavailableReason: string | null };
  channel: { groupLabel: string | null; logisticType: string | null };
  siblings: { note: string | null; items: SiblingListing[] };
  promotions: { items: ActivePromotion[]; collectionNote: string | null };
}

export function readListingDetail(answer: unknown): ListingDetail {
  const a = recordAnswer(answer);
  const traffic = asRecord(a.traffic);
  const ads = asRecord(a.ads);
  const channel = asRecord(a.channel);
  const siblings = asRecord(a.siblings);
  const promotions = asRecord(a.promotions);
  return {
    traffic: {
      visits: numberOrNull(traffic.visits),
      visitsMeasured: traffic.visitsMeasured !== false,
      orders: numberOrNull(traffic.orders),
      grossRevenue: numberOrNull(traffic.grossRevenue),
      conversionRate: numberOrNull(traffic.conversionRate),
      accountMedianConversionRate: numberOrNull(traffic.accountMedianConversionRate),
      accountMedianItemsMeasured: numberOrNull(traffic.accountMedianItemsMeasured),
    },
    ads: {
      dataAvailable: ads.dataAvailable === true,
      spend: numberOrNull(ads.spend),
      attributedRevenue: numberOrNull(ads.attributedRevenue),
      roas: numberOrNull(ads.roas),
      attributedUnits: numberOrNull(ads.attributedUnits),
      unavailableReason: textOrNull(ads.unavailableReason),
    },
    channel: { groupLabel: textOrNull(channel.groupLabel), logisticType: textOrNull(channel.logisticType) },
    siblings: {
      note: textOrNull(siblings.note),
      items: asList(siblings.items).map((s) => ({
        itemId: text(s.itemId),
        title: textOrNull(s.title),
        price: numberOrNull(s.price),
        visits: numberOrNull(s.visits),
        visitsMeasured: s.visitsMeasured !== false,
        orders: numberOrNull(s.orders),
        conversionRate: numberOrNull(s.conversionRate),
      })),
    },
    promotions: {
      items: asList(promotions.items).map((p) => ({ label: text(p.label), name: textOrNull(p.name), organizedBy: textOrNull(p.organizedBy), funding: textOrNull(p.funding) })),
      collectionNote: textOrNull(promotions.collectionNote),
    },
  };
}

// No period: the detail reads the listing as it stands.
export const detailQuery = (accountId: string, itemId: string) =>
  queryOptions({
    queryKey: listingsKeys.detail(accountId, itemId),
    queryFn: async () => readListingDetail(await panelApi.accountListingDetail(accountId, itemId)),
  });

export interface HistoryDay {
  date: string;
  covered: boolean;
  price: number | null;
  availableQty: number | null;
  soldQtyTotal: number | null;
}

export interface ListingHistory {
  dateFrom: string;
  dateTo: string;
  coverageStartDate: string | null;
  series: HistoryDay[];
}

export function readListingHistory(answer: unknown): ListingHistory {
  const a = recordAnswer(answer);
  return {
    dateFrom: text(a.dateFrom),
    dateTo: text(a.dateTo),
    coverageStartDate: textOrNull(a.coverageStartDate),
    series: asList(a.series).map((d) => {
      const covered = d.covered === true;
      // An uncovered day has no reading: null, so the line breaks instead of dropping to zero.
      const reading = (value: unknown) => (covered ? numberOrNull(value) : null);
      return { date: text(d.date), covered, price: reading(d.price), availableQty: reading(d.availableQty), soldQtyTotal: reading(d.soldQtyTotal) };
    }),
  };
}

export const historyQuery = (meliUserId: string, itemId: string) =>
  queryOptions({
    queryKey: listingsKeys.history(meliUserId, itemId),
    queryFn: async () => readListingHistory(await panelApi.listingHistory({ meliUserId, mlb: itemId })),
  });

export interface BuyBoxPoint {
  capturedAt: string;
  status: string | null;
  currentPrice: number | null;
  priceToWin: number | null;
  competitorsSharingFirstPlace: number | null;
}

export interface BuyBoxHistory {
  coverage: string | null;
  points: BuyBoxPoint[];
}

export function readBuyBox(answer: unknown): BuyBoxHistory {
  const a = recordAnswer(answer);
  return {
    coverage: textOrNull(a.coverage),
    points: asList(a.points).map((p) => ({
      capturedAt: text(p.capturedAt),
      status: textOrNull(p.status),
      currentPrice: numberOrNull(p.currentPrice),
      priceToWin: numberOrNull(p.priceToWin),
      competitorsSharingFirstPlace: numberOrNull(p.competitorsSharingFirstPlace),
    })),
  };
}

export const buyBoxQuery = (meliUserId: string, itemId: string) =>
  queryOptions({
    queryKey: listingsKeys.buyBox(meliUserId, itemId),
    queryFn: async () => readBuyBox(await panelApi.catalogBuyboxHistory({ meliUserId, mlb: itemId })),
  });

export interface StockLocation {
  type: string;
  quantity: number | null;
  storeId: string | null;
  networkNodeId: string | null;
}

export interface ListingOperations {
  writable: boolean;
  mode: string | null;
  reason: string | null;
  locations: StockLocation[];
  blockers: string[];
  status: string | null;
  availableQuantity: number | null;
  lastUpdated: string | null;
  supportedOperations: string[];
}

const idText = (value: unknown) => (typeof value === "number" ? String(value) : textOrNull(value));

export function readOperations(answer: unknown): ListingOperations {
  const a = recordAnswer(answer);
  const inventory = asRecord(a.inventory);
  const item = asRecord(a.item);
  return {
    writable: inventory.writable === true,
    mode: textOrNull(inventory.mode),
    reason: textOrNull(inventory.reason),
    locations: asList(inventory.locations).map((l) => ({
      type: text(l.type),
      quantity: numberOrNull(l.quantity),
      storeId: idText(l.storeId),
      networkNodeId: idText(l.networkNodeId),
    })),
    blockers: texts(a.blockers),
    status: textOrNull(item.status),
    availableQuantity: numberOrNull(item.availableQuantity),
    lastUpdated: textOrNull(item.lastUpdated),
    supportedOperations: texts(a.supportedOperations),
  };
}

export const OPERATIONS_STALE_MS = 300_000;

export const operationsQuery = (accountId: string, itemId: string, enabled: boolean) =>
  queryOptions({
    queryKey: listingsKeys.operations(accountId, itemId),
    queryFn: async () => readOperations(await panelApi.listingOperations(accountId, { itemId })),
    staleTime: OPERATIONS_STALE_MS,
    enabled,
  });
