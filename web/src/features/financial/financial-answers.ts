// The finance centre's panel answers, as it reads them. An answer that is not the record below fails
// as its request; inside it a figure of another type reads as absent (null here, as the finance and
// listing types say), never zero; a listing, expense or statement line without what identifies it
// is left out and counted.
import { amount, id, isRecord, isTrue, label, listOf, object, part, rowsField, texts, v, word, type Read } from "@/api/answer";
import type { DreLine } from "@/domain/pricing/dre-lines-table";


// True, false, or null when the server does not say.
const choice = () => v.fallback(v.nullable(v.boolean()), null);

const BridgeShape = v.object({
  grossSales: amount(),
  cancelledOrders: amount(),
  cancelledAmount: amount(),
  paidOrders: amount(),
  paidGrossSales: amount(),
  recognizedRevenue: amount(),
  note: label(),
});
const bridge = () => v.fallback(v.nullable(v.pipe(v.custom<Record<string, unknown>>(isRecord), BridgeShape)), null);

// A product of the period joins a listing by its id: without one it joins nothing.
const OverviewProductShape = v.object({
  itemId: id(),
  units: amount(),
  recognizedRevenue: amount(),
  saleFees: amount(),
  costKnown: isTrue(),
  unitCost: amount(),
  taxRate: amount(),
  packagingAndHandling: amount(),
  contributionBeforeAds: amount(),
});

export const FinanceOverviewShape = object({
  totals: part({
    recognizedRevenue: amount(),
    contributionAfterAds: amount(),
    contributionMarginPercent: amount(),
    tacosPercent: amount(),
    adsSpend: amount(),
    minimumProfitableRoas: amount(),
    maximumProfitableAcosPercent: amount(),
    units: amount(),
    unitsWithCost: amount(),
    costCoveragePercent: amount(),
    complete: isTrue(),
    missingInputs: texts(),
  }),
  revenueBridge: bridge(),
  limitations: texts(),
  products: listOf(OverviewProductShape),
});

export type FinanceOverview = Read<typeof FinanceOverviewShape>;
export type OverviewProduct = Read<typeof OverviewProductShape>;

// A listing is acted on by its id (price, cost, description): without one it is left out.
const ListingShape = v.object({
  itemId: id(),
  title: label(),
  sellerSku: label(),
  thumbnailUrl: label(),
  status: label(),
  currencyId: label(),
  fulfillment: choice(),
  logisticType: label(),
  catalogListing: choice(),
  catalogProductId: label(),
  variationsCount: amount(),
});

export const ListingsPageShape = v.pipe(
  object({ listings: rowsField(ListingShape), totals: part({ matched: amount() }), pagination: part({ total: amount(), nextOffset: amount() }) }),
  v.transform(({ listings, totals, pagination }) => ({
    rows: listings.rows,
    leftOut: listings.leftOut,
    matched: totals.matched ?? pagination.total ?? listings.rows.length,
    nextOffset: pagination.nextOffset,
  })),
);

export type ListingRecord = Read<typeof ListingShape>;

// A statement line is known by its key (its row, where it is filled in); its label falls back to it.
const DreLineShape = v.pipe(
  v.object({ key: id(), label: label(), value: amount(), coverage: word(), note: label() }),
  v.transform((line): DreLine => ({ ...line, label: line.label ?? line.key })),
);

const DreGroupShape = v.object({ itemId: label(), thumbnailUrl: label(), title: label(), complete: isTrue(), lines: rowsField(DreLineShape) });

export const DreShape = object({ revenueBridge: bridge(), groups: rowsField(DreGroupShape) });

export type DreGroup = Read<typeof DreGroupShape>;

export const DreCoverageShape = object({
  costs: part({ unitsWithCost: amount(), unitsTotal: amount(), coverage: word() }),
  fixedExpenses: part({ allocationMethod: word(), monthsCovered: amount(), monthsTotal: amount(), coverage: word() }),
  taxRate: part({ configured: isTrue(), coverage: word() }),
});

// An expense is edited and removed by its id.
const FixedExpenseShape = v.object({ id: id(), description: label(), amount: amount() });
export const FixedExpensesShape = object({ expenses: rowsField(FixedExpenseShape) });
export type FixedExpense = Read<typeof FixedExpenseShape>;

export const AllocationShape = object({ fixedExpenseAllocation: label() });

// The settings record itself, or wrapped under `settings`.
export const SettingsShape = v.pipe(
  v.custom<Record<string, unknown>>(isRecord),
  v.transform((answer) => ("settings" in answer ? answer.settings : answer)),
  object({ defaultTaxRate: amount(), desiredMarginRate: amount(), defaultPackagingCost: amount(), defaultHandlingCost: amount(), fixedOrderCost: amount() }),
);

// A spreadsheet cell as text: only texts and numbers are shown.
const cellText = (value: unknown) => (typeof value === "string" ? value : typeof value === "number" && Number.isFinite(value) ? String(value) : "");

// A column is mapped by its normalized header (or its header): without either it cannot be.
const ImportHeaderShape = v.pipe(
  v.object({ header: label(), normalized: label(), suggestedField: label() }),
  v.check((h) => (h.normalized ?? h.header) !== null),
  v.transform((h) => ({ header: (h.header ?? h.normalized) as string, normalized: (h.normalized ?? h.header) as string, suggestedField: h.suggestedField ?? "" })),
);

const MappingRequestShape = v.pipe(
  v.object({
    needsMapping: v.literal(true),
    headers: rowsField(ImportHeaderShape),
    sampleRows: listOf(v.pipe(v.custom<Record<string, unknown>>(isRecord), v.record(v.string(), v.pipe(v.unknown(), v.transform(cellText))))),
  }),
  v.transform(({ headers, sampleRows }) => ({ kind: "mapping" as const, headers: headers.rows, leftOut: headers.leftOut, sampleRows })),
);

const rowNumber = () => v.fallback(v.nullable(v.union([v.pipe(v.number(), v.finite()), v.string()])), null);

const ImportSummaryShape = v.pipe(
  v.object({ applied: amount(), total: amount(), rejected: amount(), errors: rowsField(v.object({ row: rowNumber(), error: label() })) }),
  v.transform(({ errors, ...counts }) => ({ kind: "summary" as const, ...counts, errors: errors.rows, leftOut: errors.leftOut })),
);

// The server asks which column is which, or says what it applied.
export const ImportAnswerShape = v.pipe(v.custom<Record<string, unknown>>(isRecord), v.union([MappingRequestShape, ImportSummaryShape]));

export type ImportAnswer = Read<typeof ImportAnswerShape>;
export type MappingRequest = Extract<ImportAnswer, { kind: "mapping" }>;
export type ImportSummary = Extract<ImportAnswer, { kind: "summary" }>;
