// The reports screen's requests, each answer read by its shape (reports-answers.ts) where it arrives.
import { queryOptions } from "@tanstack/react-query";
import { reads } from "@/api/answer";
import { panelApi } from "@/api/panel";
import type { ResolvedRange } from "@/ui/charts/period";
import { ManagementReportsShape, OutcomesShape, PerformanceShape, ProductsReportShape, ReportShape } from "./reports-answers";
import { reportKeys } from "./keys";

export type { GeneratedReport, OutcomeGroup, ProductsReport, ReportProduct } from "./reports-answers";

export const performanceQuery = (accountId: string, range: ResolvedRange) =>
  queryOptions({ queryKey: reportKeys.performance(accountId, range), queryFn: () => panelApi.reportPerformance(accountId, range).then(reads(PerformanceShape)) });

export const productsQuery = (accountId: string, range: ResolvedRange) =>
  queryOptions({ queryKey: reportKeys.products(accountId, range), queryFn: () => panelApi.reportProducts(accountId, range).then(reads(ProductsReportShape)) });

export const outcomesQuery = (accountId: string, range: ResolvedRange) =>
  queryOptions({
    queryKey: reportKeys.outcomes(accountId, range),
    queryFn: () => panelApi.outcomeVerificationsSummary(accountId, range).then(reads(OutcomesShape)),
  });

// The management answer's reports; no period is sent, the list is the account's whole history.
export const managementReportsQuery = (accountId: string) =>
  queryOptions({
    queryKey: reportKeys.management(accountId),
    queryFn: () => panelApi.management(accountId).then((answer) => reads(ManagementReportsShape)(answer).reports),
  });

export const reportQuery = (reportId: string) =>
  queryOptions({ queryKey: reportKeys.report(reportId), queryFn: () => panelApi.accountReport(reportId).then(reads(ReportShape)) });
