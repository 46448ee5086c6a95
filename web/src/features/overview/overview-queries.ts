// The home overview's requests: the overview of the period, and the open cases without a proposal
// under the decision cases' own keys.
import { queryOptions } from "@tanstack/react-query";
import { panelApi } from "@/api/panel";
import { readCaseSummary, type CaseSummary } from "@/domain/cases/case";
import { caseKeys } from "@/domain/cases/keys";
import type { Overview } from "./overview-model";

export const overviewKeys = {
  overview: (dateFrom: string, dateTo: string) => ["consultancy-overview", dateFrom, dateTo] as const,
};

export const consultancyOverviewQuery = (dateFrom: string, dateTo: string) =>
  queryOptions({
    queryKey: overviewKeys.overview(dateFrom, dateTo),
    queryFn: () => panelApi.consultancyOverview({ dateFrom, dateTo }) as Promise<Overview>,
  });

export const OPEN_CASES_LIMIT = 5;

// The summary the case lists share, plus when the case was opened (its age is shown here).
export interface OpenCase extends CaseSummary {
  createdAt: string | null;
}

const isRecord = (value: unknown): value is Record<string, unknown> => typeof value === "object" && value !== null && !Array.isArray(value);

function readOpenCases(answer: unknown): OpenCase[] {
  if (!Array.isArray(answer)) return [];
  return answer
    .filter(isRecord)
    .map((r) => ({ ...readCaseSummary(r), createdAt: typeof r.createdAt === "string" ? r.createdAt : null }))
    .filter((c) => c.id !== "");
}

export const openCasesWithoutProposalQuery = (onlyCritical: boolean) =>
  queryOptions({
    queryKey: caseKeys.list("open", onlyCritical ? "critical" : "all", undefined, "sem-proposta"),
    queryFn: async () =>
      readOpenCases(
        await panelApi.decisionCases<unknown>({ status: "open", semProposta: true, priority: onlyCritical ? "critical" : undefined, limit: OPEN_CASES_LIMIT }),
      ),
  });
