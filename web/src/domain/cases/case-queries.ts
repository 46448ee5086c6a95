// The case list of a status (and optionally an account), as the queue and approvals read it.
import { queryOptions } from "@tanstack/react-query";
import { panelApi } from "@/api/panel";
import { readCaseList } from "./case";
import { caseKeys } from "./keys";

export const decisionCasesQuery = (status: string, accountId: string | undefined, limit: number) =>
  queryOptions({
    queryKey: caseKeys.list(status, "all", accountId),
    queryFn: async () => readCaseList(await panelApi.decisionCases<unknown>({ status, accountId, limit })),
  });
