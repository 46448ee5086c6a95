// The history screen's requests, each answer read by its shape (in history-answers.ts) as it arrives.
import { queryOptions } from "@tanstack/react-query";
import { reads } from "@/api/answer";
import { panelApi } from "@/api/panel";
import type { ResolvedRange } from "@/ui/charts/period";
import { AccountHistoryAnswer } from "./history-answers";
import { historyKeys } from "./keys";

export type { Scenario, SimulationResult } from "./history-answers";

export const accountHistoryQuery = (meliUserId: string, range: ResolvedRange) =>
  queryOptions({
    queryKey: historyKeys.accountHistory(meliUserId, range),
    queryFn: () => panelApi.accountHistory({ meliUserId, dateFrom: range.dateFrom, dateTo: range.dateTo }).then(reads(AccountHistoryAnswer)),
  });
