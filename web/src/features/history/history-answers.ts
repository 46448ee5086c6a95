// The history screen's answers, each read by its declared shape where it arrives. A figure of the
// wrong type is absent (null), never zero; a day without its date and a scenario without its name
// are left out and counted; an answer that is not the record the screen reads fails as its request.
import { amount, id, idText, isTrue, label, object, part, rowsField, texts, v, type Read } from "@/api/answer";
import type { HistoryDay } from "./evolution-rules";

// A day is placed on the line by its date.
const Day = v.pipe(
  object({ date: id(), covered: isTrue(), activeListings: amount(), totalAvailableQty: amount(), weightedAvgPrice: amount() }),
  v.transform((d): HistoryDay => d),
);

export const AccountHistoryAnswer = v.pipe(
  object({ account: part({ name: label() }), dateFrom: label(), dateTo: label(), coverageStartDate: label(), series: rowsField(Day) }),
  v.transform((a) => ({
    accountName: a.account.name,
    dateFrom: a.dateFrom,
    dateTo: a.dateTo,
    coverageStartDate: a.coverageStartDate,
    series: a.series.rows,
    leftOut: a.series.leftOut,
  })),
);
export type AccountHistoryRead = Read<typeof AccountHistoryAnswer>;

// A scenario is a row of the table named by its scenario.
const Scenario = object({
  name: id(),
  available: isTrue(),
  volumeFactor: amount(),
  units: amount(),
  revenue: amount(),
  contribution: amount(),
  contributionMarginPercent: amount(),
  maximumAdsSpend: amount(),
  minimumRoas: amount(),
  maximumAcosPercent: amount(),
});
export type Scenario = Read<typeof Scenario>;

export const SimulationAnswer = v.pipe(
  object({
    id: idText(),
    completeness: label(),
    missingInputs: texts(),
    scenarios: rowsField(Scenario),
    inventory: part({ ruptureRisk: label(), coverageDays: amount() }),
    assumptions: part({ note: label() }),
  }),
  v.transform((a) => ({
    id: a.id,
    complete: a.completeness === "complete",
    missingInputs: a.missingInputs,
    scenarios: a.scenarios.rows,
    leftOut: a.scenarios.leftOut,
    ruptureRisk: a.inventory.ruptureRisk,
    coverageDays: a.inventory.coverageDays,
    note: a.assumptions.note,
  })),
);
export type SimulationResult = Read<typeof SimulationAnswer>;
