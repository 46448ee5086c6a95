// The reports screen's requests and how their answers are read.
import { queryOptions } from "@tanstack/react-query";
import { panelApi } from "@/api/panel";
import { asList, asRecord, numberOrNull, readConcentration, readDailyRows, readStalled, textOrNull } from "@/domain/sales/records";
import type { ResolvedRange } from "@/ui/charts/period";
import { reportKeys } from "./keys";

const texts = (value: unknown) => (Array.isArray(value) ? value.filter((v): v is string => typeof v === "string" && v.trim() !== "") : []);

export function readPerformance(answer: unknown) {
  const a = asRecord(answer);
  const period = asRecord(a.period);
  const dre = a.dre === null || a.dre === undefined ? null : asRecord(a.dre);
  return {
    state: a.state,
    stateNote: textOrNull(a.stateNote),
    period: { from: textOrNull(period.from), to: textOrNull(period.to), previousFrom: textOrNull(period.previousFrom), previousTo: textOrNull(period.previousTo) },
    totals: asRecord(a.totals),
    daily: readDailyRows(a.daily),
    concentration: readConcentration(a.concentration),
    dre: dre && {
      complete: dre.complete === true,
      lines: asList(dre.lines).map((l) => ({
        key: typeof l.key === "string" ? l.key : "",
        label: typeof l.label === "string" ? l.label : "",
        value: numberOrNull(l.value),
        coverage: typeof l.coverage === "string" ? l.coverage : "",
        note: textOrNull(l.note),
      })),
    },
    limitations: texts(a.limitations),
  };
}

export const performanceQuery = (accountId: string, range: ResolvedRange) =>
  queryOptions({ queryKey: reportKeys.performance(accountId, range), queryFn: async () => readPerformance(await panelApi.reportPerformance(accountId, range)) });

export function readProductsReport(answer: unknown) {
  const a = asRecord(answer);
  const c = asRecord(a.costCoverage);
  return {
    costCoverage: {
      costCoveragePercent: numberOrNull(c.costCoveragePercent),
      units: numberOrNull(c.units),
      unitsWithCost: numberOrNull(c.unitsWithCost),
      complete: c.complete === true,
    },
    ordersCovered: asRecord(asRecord(a.coverage).orders).covered === true,
    products: asList(a.products).map((p) => ({
      itemId: textOrNull(p.itemId),
      title: textOrNull(p.title),
      sellerSku: textOrNull(p.sellerSku),
      units: numberOrNull(p.units),
      recognizedRevenue: numberOrNull(p.recognizedRevenue),
      costKnown: p.costKnown === true,
      productCost: numberOrNull(p.productCost),
      contributionBeforeAds: numberOrNull(p.contributionBeforeAds),
    })),
    stalled: readStalled(a.stalled),
    limitations: texts(a.limitations),
  };
}

export type ProductsReport = ReturnType<typeof readProductsReport>;

export const productsQuery = (accountId: string, range: ResolvedRange) =>
  queryOptions({ queryKey: reportKeys.products(accountId, range), queryFn: async () => readProductsReport(await panelApi.reportProducts(accountId, range)) });

export function readOutcomes(answer: unknown) {
  const a = asRecord(answer);
  const period = asRecord(a.period);
  return {
    from: textOrNull(period.from),
    to: textOrNull(period.to),
    headline: textOrNull(a.headline),
    totalOperations: numberOrNull(a.totalOperations) ?? 0,
    distinctItemsCount: numberOrNull(a.distinctItemsCount),
    newOperationsCount: numberOrNull(a.newOperationsCount) ?? 0,
    groups: asList(a.groups).map((g) => ({
      operationType: typeof g.operationType === "string" ? g.operationType : "",
      headline: textOrNull(g.headline),
      newOperationsCount: numberOrNull(g.newOperationsCount) ?? 0,
      bestCase: g.bestCase ? textOrNull(asRecord(g.bestCase).headline) : null,
    })),
  };
}

export const outcomesQuery = (accountId: string, range: ResolvedRange) =>
  queryOptions({ queryKey: reportKeys.outcomes(accountId, range), queryFn: async () => readOutcomes(await panelApi.outcomeVerificationsSummary(accountId, range)) });

export interface GeneratedReport {
  id: string;
  title: string;
  reportType: string;
  createdAt: unknown;
  periodFrom: unknown;
  periodTo: unknown;
  generatedBy: unknown;
}

// The management answer's reports; no period is sent, the list is the account's whole history.
export const managementReportsQuery = (accountId: string) =>
  queryOptions({
    queryKey: reportKeys.management(accountId),
    queryFn: async () =>
      asList(asRecord(await panelApi.management(accountId)).reports).map(
        (r): GeneratedReport => ({
          id: String(r.id ?? ""),
          title: typeof r.title === "string" ? r.title : "",
          reportType: typeof r.report_type === "string" ? r.report_type : "",
          createdAt: r.created_at,
          periodFrom: r.period_from,
          periodTo: r.period_to,
          generatedBy: r.generated_by,
        }),
      ),
  });

export const readReport = (answer: unknown) => {
  const a = asRecord(answer);
  const report = "report" in a ? asRecord(a.report) : a;
  return { title: typeof report.title === "string" ? report.title : "", markdown: typeof report.markdown === "string" ? report.markdown : "" };
};

export const reportQuery = (reportId: string) =>
  queryOptions({ queryKey: reportKeys.report(reportId), queryFn: async () => readReport(await panelApi.accountReport(reportId)) });
