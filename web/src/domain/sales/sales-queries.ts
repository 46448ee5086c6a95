// The request-cache entries shared beyond the sales overview: the financial products behind the
// margins, the listing classification, and the cost save.
import { queryOptions } from "@tanstack/react-query";
import { panelApi } from "@/api/panel";
import type { ResolvedRange } from "@/ui/charts/period";
import { salesKeys } from "./keys";
import { readClassification, readFinancialProducts } from "./records";

// The entry holds the answer as it came, so the finance centre and the sales margins read one
// cached answer each their own way.
export function financialOverviewAnswerQuery(accountId: string, range: ResolvedRange) {
  return queryOptions({
    queryKey: salesKeys.financialOverview(accountId, range),
    queryFn: (): Promise<unknown> => panelApi.financialOverview(accountId, range),
  });
}

export function financialOverviewQuery(accountId: string, range: ResolvedRange) {
  return queryOptions({ ...financialOverviewAnswerQuery(accountId, range), select: readFinancialProducts });
}

export function listingClassificationQuery(accountId: string) {
  return queryOptions({
    queryKey: salesKeys.listingClassification(accountId),
    queryFn: async () => readClassification(await panelApi.listingClassification(accountId)),
  });
}
