// The sales answers as the screens read them, each by a declared shape checked where it arrives. An
// answer that is not the record a screen reads fails as its request; inside it a field of the wrong
// type is absent (null), never zero, and a row without what identifies it is left out and counted.
import { amount, id, isRecord, isTrue, label, listOf, object, readAnswer, rowsField, word, NO_ROWS, v, type Read, type Shape } from "@/api/answer";

// A part read field by field: missing or not a record, every field is absent.
export const part = <E extends v.ObjectEntries>(entries: E) => {
  const shape = v.object(entries);
  return v.fallback(v.pipe(v.unknown(), v.transform((value) => (isRecord(value) ? value : {})), shape), () => v.parse(shape, {}));
};
// A part the screen draws only when it came: missing or not a record, it is null.
export const partOrNull = <E extends v.ObjectEntries>(entries: E) => v.fallback(v.nullable(object(entries)), null);
// A list of rows beside other parts of an answer: missing or not a list, it has no rows.
export const rowsAt = <T>(item: Shape<T>) => v.fallback(rowsField(item), NO_ROWS);

const DailyRow = object({ date: word(), revenue: amount(), units: amount(), orders: amount(), conversionRate: amount() });
export type DailySalesRow = Read<typeof DailyRow>;
export const DailyRows = listOf(DailyRow);
export const readDailyRows = (value: unknown): DailySalesRow[] => readAnswer(DailyRows, value);

const Concentration = object({
  totalItems: amount(),
  itemsForHalfRevenue: amount(),
  curves: listOf(object({ curve: word(), items: amount(), revenueSharePercent: amount() })),
  // A point without its position cannot be placed on the curve.
  cumulative: listOf(object({ position: v.pipe(v.number(), v.finite()), sharePercent: amount() })),
  topItemSharePercent: amount(),
  truncated: isTrue(),
});
export type Concentration = Read<typeof Concentration>;
export type ConcentrationCurve = Concentration["curves"][number];
export const ConcentrationPart = v.fallback(v.nullable(Concentration), null);
export const readConcentration = (value: unknown): Concentration | null => readAnswer(ConcentrationPart, value);

const StalledRow = object({
  itemId: label(),
  title: label(),
  sellerSku: label(),
  thumbnailUrl: label(),
  reason: word(),
  availableQuantity: amount(),
  previousUnits: amount(),
  previousRevenue: amount(),
  previousCancelledUnits: amount(),
  previousCancelledRevenue: amount(),
  previousRefundedRevenue: amount(),
  lastSaleDate: label(),
});
export type StalledProduct = Read<typeof StalledRow>;
export const StalledPart = part({ rows: listOf(StalledRow), total: amount() });
export const readStalled = (value: unknown): { rows: StalledProduct[]; total: number | null } => readAnswer(StalledPart, value);

// A listing of the classification, behind the products and curves tables. The tables find a
// listing by its id, so one without it is left out.
const ClassifiedListing = object({
  itemId: id(),
  title: label(),
  thumbnailUrl: label(),
  revenue90d: amount(),
  units90d: amount(),
  curve: label(),
  modality: label(),
  tags: part({ campeaoDeVendas: isTrue(), maisVendido: isTrue(), vendeuEParou: isTrue(), nuncaVendeu: isTrue() }),
});
export type ClassifiedListingRow = Omit<Read<typeof ClassifiedListing>, "tags"> & { tags: Partial<Read<typeof ClassifiedListing>["tags"]> };
export const ClassificationAnswer = object({ listings: rowsAt(ClassifiedListing) });
export const readClassification = (answer: unknown) => readAnswer(ClassificationAnswer, answer).listings;

// A product of the financial overview, for the margin of a listing.
const FinancialProduct = object({ itemId: id(), recognizedRevenue: amount(), costKnown: isTrue(), contributionBeforeAds: amount() });
export type FinancialProduct = Read<typeof FinancialProduct>;
const FinancialProducts = object({ products: listOf(FinancialProduct) });
export const readFinancialProducts = (answer: unknown): FinancialProduct[] => readAnswer(FinancialProducts, answer).products;
