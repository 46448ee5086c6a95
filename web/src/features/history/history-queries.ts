// The history screen's requests and how their answers are read: a missing figure stays absent.
import { queryOptions } from "@tanstack/react-query";
import { panelApi } from "@/api/panel";
import { asList, asRecord, numberOrNull, recordAnswer, textList, textOrNull } from "@/domain/sales/records";
import type { ResolvedRange } from "@/ui/charts/period";
import type { AccountHistory } from "./evolution-rules";
import { historyKeys } from "./keys";

export function readAccountHistory(answer: unknown): AccountHistory {
  const a = recordAnswer(answer);
  return {
    accountName: textOrNull(asRecord(a.account).name),
    dateFrom: textOrNull(a.dateFrom),
    dateTo: textOrNull(a.dateTo),
    coverageStartDate: textOrNull(a.coverageStartDate),
    series: asList(a.series)
      .filter((day) => typeof day.date === "string" && day.date !== "")
      .map((day) => ({
        date: day.date as string,
        covered: day.covered === true,
        activeListings: numberOrNull(day.activeListings),
        totalAvailableQty: numberOrNull(day.totalAvailableQty),
        weightedAvgPrice: numberOrNull(day.weightedAvgPrice),
      })),
  };
}

export const accountHistoryQuery = (meliUserId: string, range: ResolvedRange) =>
  queryOptions({
    queryKey: historyKeys.accountHistory(meliUserId, range),
    queryFn: async () => readAccountHistory(await panelApi.accountHistory({ meliUserId, dateFrom: range.dateFrom, dateTo: range.dateTo })),
  });

export interface Scenario {
  name: string;
  available: boolean;
  volumeFactor: number | null;
  units: number | null;
  revenue: number | null;
  contribution: number | null;
  contributionMarginPercent: number | null;
  maximumAdsSpend: number | null;
  minimumRoas: number | null;
  maximumAcosPercent: number | null;
}

export interface SimulationResult {
  id: string | null;
  complete: boolean;
  missingInputs: string[];
  scenarios: Scenario[];
  ruptureRisk: string | null;
  coverageDays: number | null;
  note: string | null;
}

export function readSimulation(answer: unknown): SimulationResult {
  const a = recordAnswer(answer);
  const inventory = asRecord(a.inventory);
  return {
    id: typeof a.id === "number" ? String(a.id) : textOrNull(a.id),
    complete: a.completeness === "complete",
    missingInputs: textList(a.missingInputs),
    scenarios: asList(a.scenarios).map((s) => ({
      name: typeof s.name === "string" ? s.name : "",
      available: s.available === true,
      volumeFactor: numberOrNull(s.volumeFactor),
      units: numberOrNull(s.units),
      revenue: numberOrNull(s.revenue),
      contribution: numberOrNull(s.contribution),
      contributionMarginPercent: numberOrNull(s.contributionMarginPercent),
      maximumAdsSpend: numberOrNull(s.maximumAdsSpend),
      minimumRoas: numberOrNull(s.minimumRoas),
      maximumAcosPercent: numberOrNull(s.maximumAcosPercent),
    })),
    ruptureRisk: textOrNull(inventory.ruptureRisk),
    coverageDays: numberOrNull(inventory.coverageDays),
    note: textOrNull(asRecord(a.assumptions).note),
  };
}
