// The case list of a status (and optionally an account), as the queue and approvals read it.
import { queryOptions } from "@tanstack/react-query";
import { reads } from "@/api/answer";
import { panelApi } from "@/api/panel";
import { CaseListShape } from "./case";
import { caseKeys } from "./keys";

// The cases with the count of those left out, for a screen that says so.
export const decisionCaseRowsQuery = (status: string, accountId: string | undefined, limit: number) =>
  queryOptions({
    queryKey: caseKeys.list(status, "all", accountId),
    queryFn: () => panelApi.decisionCases<unknown>({ status, accountId, limit }).then(reads(CaseListShape)),
  });

// The readable cases alone, from the same cache entry.
export const decisionCasesQuery = (status: string, accountId: string | undefined, limit: number) =>
  queryOptions({ ...decisionCaseRowsQuery(status, accountId, limit), select: (answer) => answer.rows });
