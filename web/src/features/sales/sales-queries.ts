// The sales overview's requests: the overview, the category breakdown and a page of products.
import { queryOptions } from "@tanstack/react-query";
import { panelApi } from "@/api/panel";
import { salesKeys } from "@/domain/sales/keys";
import {
  asList,
  asRecord,
  numberOrNull,
  readConcentration,
  readDailyRows,
  readStalled,
  textOrNull,
  type UnknownRecord,
} from "@/domain/sales/records";
import type { ResolvedRange } from "@/ui/charts/period";
import { PRODUCTS_PAGE_SIZE } from "./sales-rules";

export function readOverview(answer: unknown) {
  const a = asRecord(answer);
  const period = asRecord(a.period);
  const coverage = asRecord(a.coverage);
  const visits = asRecord(coverage.visits);
  return {
    period: { from: period.from, to: period.to, days: period.days, previousExplicit: period.previousExplicit === true },
    state: a.state,
    stateNote: textOrNull(a.stateNote),
    totals: asRecord(a.totals),
    lastOrdersSuccessAt: asRecord(coverage.orders).lastSuccessAt,
    checkedListings: visits.checkedListings,
    visitsNote: visits.note,
    daily: readDailyRows(a.daily),
    dailyCompare: Array.isArray(a.dailyCompare) ? readDailyRows(a.dailyCompare) : null,
    concentration: readConcentration(a.concentration),
    stalled: readStalled(a.stalled),
    limitations: Array.isArray(a.limitations) ? a.limitations.filter((line): line is string => typeof line === "string" && line.trim() !== "") : [],
  };
}

export type SalesOverview = ReturnType<typeof readOverview>;

export function salesOverviewQuery(accountId: string, range: ResolvedRange, comparison: ResolvedRange | null) {
  return queryOptions({
    queryKey: salesKeys.overview(accountId, range, comparison),
    queryFn: async () =>
      readOverview(await panelApi.salesOverview(accountId, { ...range, compareFrom: comparison?.dateFrom, compareTo: comparison?.dateTo })),
  });
}

export const CATEGORY_LIMIT = 6;

export function salesBreakdownCategoryQuery(accountId: string, range: ResolvedRange) {
  return queryOptions({
    queryKey: salesKeys.breakdownCategory(accountId, range),
    queryFn: async () => {
      const answer = asRecord(await panelApi.salesBreakdown(accountId, "category", { ...range, limit: CATEGORY_LIMIT }));
      return { rows: asList(answer.rows), totalRevenue: asRecord(answer.totals).revenue, classifiedPercent: asRecord(answer.coverage).classifiedPercent };
    },
  });
}

export interface SalesProductRow {
  itemId: string | null;
  title: string | null;
  sellerSku: string | null;
  thumbnailUrl: string | null;
  status: string | null;
  units: number | null;
  availableQuantity: number | null;
  revenue: number | null;
  cancelledUnits: number | null;
  cancelledRevenue: number | null;
  averageTicket: number | null;
  revenueSharePercent: number | null;
  trend: string | null;
  previousUnits: number | null;
  previousRevenue: number | null;
  changePercent: number | null;
  recentDaily: UnknownRecord[];
}

function readProduct(row: UnknownRecord): SalesProductRow {
  return {
    itemId: textOrNull(row.itemId),
    title: textOrNull(row.title),
    sellerSku: textOrNull(row.sellerSku),
    thumbnailUrl: textOrNull(row.thumbnailUrl),
    status: textOrNull(row.status),
    units: numberOrNull(row.units),
    availableQuantity: numberOrNull(row.availableQuantity),
    revenue: numberOrNull(row.revenue),
    cancelledUnits: numberOrNull(row.cancelledUnits),
    cancelledRevenue: numberOrNull(row.cancelledRevenue),
    averageTicket: numberOrNull(row.averageTicket),
    revenueSharePercent: numberOrNull(row.revenueSharePercent),
    trend: textOrNull(row.trend),
    previousUnits: numberOrNull(row.previousUnits),
    previousRevenue: numberOrNull(row.previousRevenue),
    changePercent: numberOrNull(row.changePercent),
    recentDaily: asList(row.recentDaily),
  };
}

export function salesProductsQuery(accountId: string, range: ResolvedRange, search: string, offset: number) {
  return queryOptions({
    queryKey: salesKeys.products(accountId, range, search, offset),
    queryFn: async () => {
      const answer = asRecord(await panelApi.salesProducts(accountId, { ...range, search, limit: PRODUCTS_PAGE_SIZE, offset }));
      return { rows: asList(answer.rows).map(readProduct), matched: asRecord(answer.totals).matched, nextOffset: asRecord(answer.pagination).nextOffset };
    },
    // The page being left stays on screen until the next one of the same account and period arrives.
    placeholderData: (previous, previousQuery) => {
      const key = previousQuery?.queryKey;
      return key && key[1] === accountId && key[2] === range.dateFrom && key[3] === range.dateTo ? previous : undefined;
    },
  });
}
