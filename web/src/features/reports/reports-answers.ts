// The reports screen's panel answers, as it reads them. An answer that is not the record below fails
// as its request; inside it a figure of another type reads as absent (null here, as the sales and
// finance types say), never zero; a report or group without what identifies it is left out.
import { amount, id, isRecord, isTrue, label, object, part, rowsField, texts, v, word, type Read } from "@/api/answer";
import type { DreLine } from "@/domain/pricing/dre-lines-table";
import { readConcentration, readDailyRows, readStalled } from "@/domain/sales/records";


// A part read by the sales screens' own reader, which says what is absent in it; a missing one is
// read as null.
const readBy = <T>(read: (value: unknown) => T) => v.optional(v.pipe(v.unknown(), v.transform(read)), null);


// A statement line is known by its key; its label falls back to it.
const DreLineShape = v.pipe(
  v.object({ key: id(), label: label(), value: amount(), coverage: word(), note: label() }),
  v.transform((line): DreLine => ({ ...line, label: line.label ?? line.key })),
);

export const PerformanceShape = object({
  // Read by the sales state table, which takes any value.
  state: v.optional(v.unknown()),
  stateNote: label(),
  period: part({ from: label(), to: label(), previousFrom: label(), previousTo: label() }),
  totals: part({
    revenue: amount(),
    revenueChangePercent: amount(),
    orders: amount(),
    ordersChangePercent: amount(),
    units: amount(),
    unitsChangePercent: amount(),
    averageTicket: amount(),
    averageTicketChangePercent: amount(),
  }),
  daily: readBy(readDailyRows),
  concentration: readBy(readConcentration),
  // Null (or anything but a record) when no statement was computed.
  dre: v.fallback(v.nullable(v.pipe(v.custom<Record<string, unknown>>(isRecord), v.object({ complete: isTrue(), lines: rowsField(DreLineShape) }))), null),
  limitations: texts(),
});

export type Performance = Read<typeof PerformanceShape>;

const ReportProductShape = v.object({
  itemId: label(),
  title: label(),
  sellerSku: label(),
  units: amount(),
  recognizedRevenue: amount(),
  costKnown: isTrue(),
  productCost: amount(),
  contributionBeforeAds: amount(),
});

export const ProductsReportShape = object({
  costCoverage: part({ costCoveragePercent: amount(), units: amount(), unitsWithCost: amount(), complete: isTrue() }),
  coverage: part({ orders: part({ covered: isTrue() }) }),
  products: rowsField(ReportProductShape),
  stalled: readBy(readStalled),
  limitations: texts(),
});

export type ProductsReport = Read<typeof ProductsReportShape>;
export type ReportProduct = Read<typeof ReportProductShape>;

// A group is named by its kind of operation: without one it says nothing.
const OutcomeGroupShape = v.object({
  operationType: id(),
  headline: label(),
  newOperationsCount: amount(),
  bestCase: v.fallback(v.nullable(v.pipe(v.custom<Record<string, unknown>>(isRecord), v.object({ headline: label() }))), null),
});

export const OutcomesShape = object({
  period: part({ from: label(), to: label() }),
  headline: label(),
  totalOperations: amount(),
  distinctItemsCount: amount(),
  newOperationsCount: amount(),
  groups: rowsField(OutcomeGroupShape),
});

export type Outcomes = Read<typeof OutcomesShape>;
export type OutcomeGroup = Read<typeof OutcomeGroupShape>;

export const AcknowledgementShape = object({ acknowledgedCount: amount() });

// A report is opened by its id.
const GeneratedReportShape = v.object({
  id: id(),
  title: label(),
  report_type: label(),
  created_at: label(),
  period_from: label(),
  period_to: label(),
  generated_by: label(),
});

export const ManagementReportsShape = object({ reports: rowsField(GeneratedReportShape) });
export type GeneratedReport = Read<typeof GeneratedReportShape>;

const ReportBodyShape = v.object({ title: label(), markdown: word() });
// A full report is the answer itself, or wrapped under `report`.
export const ReportShape = v.pipe(
  v.custom<Record<string, unknown>>(isRecord),
  v.transform((answer) => ("report" in answer ? answer.report : answer)),
  v.pipe(v.custom<Record<string, unknown>>(isRecord), ReportBodyShape),
);
export type Report = Read<typeof ReportShape>;
