// The sales answers as the screens read them. The server's records reach the page as `unknown`;
// these readers keep only what has the expected type, so a missing field is absent, never zero.

export type UnknownRecord = Record<string, unknown>;

export const asRecord = (value: unknown): UnknownRecord =>
  typeof value === "object" && value !== null && !Array.isArray(value) ? (value as UnknownRecord) : {};

export const asList = (value: unknown): UnknownRecord[] => (Array.isArray(value) ? value.map(asRecord) : []);

export const numberOrNull = (value: unknown): number | null => (typeof value === "number" && Number.isFinite(value) ? value : null);

export const textOrNull = (value: unknown): string | null => (typeof value === "string" && value.trim() !== "" ? value : null);

// The non-blank texts of a list; anything else in it is dropped.
export const textList = (value: unknown): string[] =>
  Array.isArray(value) ? value.filter((v): v is string => typeof v === "string" && v.trim() !== "") : [];

export interface DailySalesRow {
  date: string;
  revenue: number | null;
  units: number | null;
  orders: number | null;
  conversionRate: number | null;
}

export function readDailyRows(value: unknown): DailySalesRow[] {
  return asList(value).map((row) => ({
    date: typeof row.date === "string" ? row.date : "",
    revenue: numberOrNull(row.revenue),
    units: numberOrNull(row.units),
    orders: numberOrNull(row.orders),
    conversionRate: numberOrNull(row.conversionRate),
  }));
}

export interface ConcentrationCurve {
  curve: string;
  items: number | null;
  revenueSharePercent: number | null;
}

export interface Concentration {
  totalItems: number | null;
  itemsForHalfRevenue: number | null;
  curves: ConcentrationCurve[];
  cumulative: { position: number; sharePercent: number | null }[];
  topItemSharePercent: number | null;
  truncated: boolean;
}

export function readConcentration(value: unknown): Concentration | null {
  if (typeof value !== "object" || value === null) return null;
  const c = asRecord(value);
  return {
    totalItems: numberOrNull(c.totalItems),
    itemsForHalfRevenue: numberOrNull(c.itemsForHalfRevenue),
    curves: asList(c.curves).map((curve) => ({
      curve: typeof curve.curve === "string" ? curve.curve : "",
      items: numberOrNull(curve.items),
      revenueSharePercent: numberOrNull(curve.revenueSharePercent),
    })),
    cumulative: asList(c.cumulative)
      .filter((point) => numberOrNull(point.position) !== null)
      .map((point) => ({ position: point.position as number, sharePercent: numberOrNull(point.sharePercent) })),
    topItemSharePercent: numberOrNull(c.topItemSharePercent),
    truncated: c.truncated === true,
  };
}

export interface StalledProduct {
  itemId: string | null;
  title: string | null;
  sellerSku: string | null;
  thumbnailUrl: string | null;
  reason: string;
  availableQuantity: number | null;
  previousUnits: number | null;
  previousRevenue: number | null;
  previousCancelledUnits: number | null;
  previousCancelledRevenue: number | null;
  previousRefundedRevenue: number | null;
  lastSaleDate: string | null;
}

export function readStalled(value: unknown): { rows: StalledProduct[]; total: number | null } {
  const stalled = asRecord(value);
  return {
    rows: asList(stalled.rows).map((row) => ({
      itemId: textOrNull(row.itemId),
      title: textOrNull(row.title),
      sellerSku: textOrNull(row.sellerSku),
      thumbnailUrl: textOrNull(row.thumbnailUrl),
      reason: typeof row.reason === "string" ? row.reason : "",
      availableQuantity: numberOrNull(row.availableQuantity),
      previousUnits: numberOrNull(row.previousUnits),
      previousRevenue: numberOrNull(row.previousRevenue),
      previousCancelledUnits: numberOrNull(row.previousCancelledUnits),
      previousCancelledRevenue: numberOrNull(row.previousCancelledRevenue),
      previousRefundedRevenue: numberOrNull(row.previousRefundedRevenue),
      lastSaleDate: textOrNull(row.lastSaleDate),
    })),
    total: numberOrNull(stalled.total),
  };
}

// A listing of the classification, behind the products and curves tables.
export interface ClassifiedListingRow {
  itemId: string | null;
  title: string | null;
  thumbnailUrl: string | null;
  revenue90d: number | null;
  units90d: number | null;
  curve: string | null;
  modality: string | null;
  tags: { campeaoDeVendas?: boolean; maisVendido?: boolean; vendeuEParou?: boolean; nuncaVendeu?: boolean };
}

export function readClassification(answer: unknown): ClassifiedListingRow[] {
  return asList(asRecord(answer).listings).map((row) => {
    const tags = asRecord(row.tags);
    return {
      itemId: textOrNull(row.itemId),
      title: textOrNull(row.title),
      thumbnailUrl: textOrNull(row.thumbnailUrl),
      revenue90d: numberOrNull(row.revenue90d),
      units90d: numberOrNull(row.units90d),
      curve: textOrNull(row.curve),
      modality: textOrNull(row.modality),
      tags: {
        campeaoDeVendas: tags.campeaoDeVendas === true,
        maisVendido: tags.maisVendido === true,
        vendeuEParou: tags.vendeuEParou === true,
        nuncaVendeu: tags.nuncaVendeu === true,
      },
    };
  });
}

// A product of the financial overview, for the margin of a listing.
export interface FinancialProduct {
  itemId: string;
  recognizedRevenue: number | null;
  costKnown: boolean;
  contributionBeforeAds: number | null;
}

export function readFinancialProducts(answer: unknown): FinancialProduct[] {
  return asList(asRecord(answer).products)
    .filter((row) => textOrNull(row.itemId) !== null)
    .map((row) => ({
      itemId: row.itemId as string,
      recognizedRevenue: numberOrNull(row.recognizedRevenue),
      costKnown: row.costKnown === true,
      contributionBeforeAds: numberOrNull(row.contributionBeforeAds),
    }));
}
