// The finance centre's requests, each answer read by its shape (financial-answers.ts): a missing
// figure stays absent, never zero.
import { queryOptions } from "@tanstack/react-query";
import { readAnswer, reads } from "@/api/answer";
import { panelApi } from "@/api/panel";
import { financialOverviewAnswerQuery } from "@/domain/sales/sales-queries";
import type { ResolvedRange } from "@/ui/charts/period";
import { AllocationShape, DreCoverageShape, DreShape, FinanceOverviewShape, FixedExpensesShape, ListingsPageShape, SettingsShape } from "./financial-answers";
import type { DreCoverage, Sort } from "./financial-rules";
import { LISTINGS_PAGE_SIZE } from "./financial-rules";
import { financialKeys } from "./keys";

export type { FinanceOverview, FixedExpense, ListingRecord, OverviewProduct } from "./financial-answers";

const readFinanceOverview = (answer: unknown) => readAnswer(FinanceOverviewShape, answer);

// The cache entry holds the answer as it came, shared with the sales screens, so it is read here
// as it is selected: an unreadable one is this query's failure.
export const financeOverviewQuery = (accountId: string, range: ResolvedRange) =>
  queryOptions({ ...financialOverviewAnswerQuery(accountId, range), select: readFinanceOverview });

export function listingsQuery(accountId: string, status: string, search: string, offset: number, sort: Sort | null) {
  return queryOptions({
    queryKey: financialKeys.listings(accountId, status, search, offset, sort),
    queryFn: () =>
      panelApi
        .accountListings(accountId, { status, search, limit: LISTINGS_PAGE_SIZE, offset }, sort ? { by: sort.by, direction: sort.direction } : undefined)
        .then(reads(ListingsPageShape)),
    placeholderData: (previous, previousQuery) => (previousQuery?.queryKey[1] === accountId ? previous : undefined),
  });
}

export const dreQuery = (meliUserId: string, range: ResolvedRange, groupBy: string) =>
  queryOptions({
    queryKey: financialKeys.dre(meliUserId, range, groupBy),
    queryFn: () => panelApi.financialDre({ meliUserId, dateFrom: range.dateFrom, dateTo: range.dateTo, groupBy }).then(reads(DreShape)),
  });

export const dreCoverageQuery = (accountId: string, range: ResolvedRange) =>
  queryOptions({
    queryKey: financialKeys.dreCoverage(accountId, range),
    queryFn: (): Promise<DreCoverage> => panelApi.dreCoverage(accountId, range).then(reads(DreCoverageShape)),
  });

export const fixedExpensesQuery = (accountId: string, month: string) =>
  queryOptions({
    queryKey: financialKeys.fixedExpenses(accountId, month),
    queryFn: () => panelApi.fixedExpenses(accountId, month).then(reads(FixedExpensesShape)),
  });

// A method the server did not name readably is shown as none, the server's own default.
export const allocationQuery = (accountId: string) =>
  queryOptions({
    queryKey: financialKeys.allocation(accountId),
    queryFn: () => panelApi.fixedExpenseAllocation(accountId).then((answer) => readAnswer(AllocationShape, answer).fixedExpenseAllocation ?? "nenhum"),
  });

export const settingsQuery = (accountId: string) =>
  queryOptions({ queryKey: financialKeys.settings(accountId), queryFn: () => panelApi.financialSettings(accountId).then(reads(SettingsShape)) });
