// The home overview's requests: the overview of the period, and the open cases without a proposal
// under the decision cases' own keys. Each answer is read with its shape where it arrives.
import { queryOptions } from "@tanstack/react-query";
import { id, reads, rowsOf, text, v, type Read } from "@/api/answer";
import { panelApi } from "@/api/panel";
import { caseKeys } from "@/domain/cases/keys";
import { OverviewShape } from "./overview-model";

export const overviewKeys = {
  overview: (dateFrom: string, dateTo: string) => ["consultancy-overview", dateFrom, dateTo] as const,
};

export const consultancyOverviewQuery = (dateFrom: string, dateTo: string) =>
  queryOptions({
    queryKey: overviewKeys.overview(dateFrom, dateTo),
    queryFn: () => panelApi.consultancyOverview({ dateFrom, dateTo }).then(reads(OverviewShape)),
  });

export const OPEN_CASES_LIMIT = 5;

// What a case card draws; one without an id cannot be opened and is left out.
const OpenCaseShape = v.object({
  id: id(),
  title: text(),
  priority: text(),
  accountName: text(),
  assignedName: text(),
  assignedTo: text(),
  summary: text(),
  createdAt: text(),
});

export const OpenCasesShape = rowsOf(OpenCaseShape);

export type OpenCase = Read<typeof OpenCaseShape>;

export const openCasesWithoutProposalQuery = (onlyCritical: boolean) =>
  queryOptions({
    queryKey: caseKeys.list("open", onlyCritical ? "critical" : "all", undefined, "sem-proposta"),
    queryFn: () =>
      panelApi
        .decisionCases({ status: "open", semProposta: true, priority: onlyCritical ? "critical" : undefined, limit: OPEN_CASES_LIMIT })
        .then(reads(OpenCasesShape)),
  });
