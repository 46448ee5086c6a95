// The sales overview's requests: the overview, the category breakdown and a page of products.
import { queryOptions } from "@tanstack/react-query";
import { amount, id, isTrue, label, listOf, object, reads, texts, v, word, type Read } from "@/api/answer";
import { panelApi } from "@/api/panel";
import { salesKeys } from "@/domain/sales/keys";
import { ConcentrationPart, DailyRows, part, rowsAt, StalledPart } from "@/domain/sales/records";
import type { ResolvedRange } from "@/ui/charts/period";
import { PRODUCTS_PAGE_SIZE } from "./sales-rules";

const Totals = part({
  revenue: amount(),
  revenueChangePercent: amount(),
  units: amount(),
  unitsChangePercent: amount(),
  orders: amount(),
  ordersChangePercent: amount(),
  averageTicket: amount(),
  averageTicketChangePercent: amount(),
  itemsSold: amount(),
  conversionRate: amount(),
  previousConversionRate: amount(),
  conversionRateChangePercent: amount(),
});

export const OverviewAnswer = v.pipe(
  object({
    period: part({ from: label(), to: label(), days: amount(), previousExplicit: isTrue() }),
    state: label(),
    stateNote: label(),
    totals: Totals,
    coverage: part({ orders: part({ lastSuccessAt: label() }), visits: part({ checkedListings: amount(), note: label() }) }),
    daily: DailyRows,
    // Without a comparison the answer has no second series at all.
    dailyCompare: v.fallback(v.nullable(DailyRows), null),
    concentration: ConcentrationPart,
    stalled: StalledPart,
    limitations: texts(),
  }),
  v.transform(({ coverage, ...a }) => ({
    ...a,
    lastOrdersSuccessAt: coverage.orders.lastSuccessAt,
    checkedListings: coverage.visits.checkedListings,
    visitsNote: coverage.visits.note,
  })),
);

export type SalesOverview = Read<typeof OverviewAnswer>;

export function salesOverviewQuery(accountId: string, range: ResolvedRange, comparison: ResolvedRange | null) {
  return queryOptions({
    queryKey: salesKeys.overview(accountId, range, comparison),
    queryFn: () =>
      panelApi.salesOverview(accountId, { ...range, compareFrom: comparison?.dateFrom, compareTo: comparison?.dateTo }).then(reads(OverviewAnswer)),
  });
}

export const CATEGORY_LIMIT = 6;

export const CategoryBreakdownAnswer = v.pipe(
  object({
    rows: listOf(object({ key: label(), label: label(), revenue: amount() })),
    totals: part({ revenue: amount() }),
    coverage: part({ classifiedPercent: amount() }),
  }),
  v.transform((a) => ({ rows: a.rows, totalRevenue: a.totals.revenue, classifiedPercent: a.coverage.classifiedPercent })),
);

export function salesBreakdownCategoryQuery(accountId: string, range: ResolvedRange) {
  return queryOptions({
    queryKey: salesKeys.breakdownCategory(accountId, range),
    queryFn: () => panelApi.salesBreakdown(accountId, "category", { ...range, limit: CATEGORY_LIMIT }).then(reads(CategoryBreakdownAnswer)),
  });
}

// A product row is chosen, costed and opened by its listing id: one without it is left out.
const SalesProduct = object({
  itemId: id(),
  title: label(),
  sellerSku: label(),
  thumbnailUrl: label(),
  status: label(),
  units: amount(),
  availableQuantity: amount(),
  revenue: amount(),
  cancelledUnits: amount(),
  cancelledRevenue: amount(),
  averageTicket: amount(),
  revenueSharePercent: amount(),
  trend: label(),
  previousUnits: amount(),
  previousRevenue: amount(),
  changePercent: amount(),
  recentDaily: listOf(object({ date: word(), units: amount() })),
});

export type SalesProductRow = Read<typeof SalesProduct>;

export const ProductsAnswer = v.pipe(
  object({ rows: rowsAt(SalesProduct), totals: part({ matched: amount() }), pagination: part({ nextOffset: amount() }) }),
  v.transform((a) => ({ rows: a.rows.rows, leftOut: a.rows.leftOut, matched: a.totals.matched, nextOffset: a.pagination.nextOffset })),
);

export function salesProductsQuery(accountId: string, range: ResolvedRange, search: string, offset: number) {
  return queryOptions({
    queryKey: salesKeys.products(accountId, range, search, offset),
    queryFn: () => panelApi.salesProducts(accountId, { ...range, search, limit: PRODUCTS_PAGE_SIZE, offset }).then(reads(ProductsAnswer)),
    // The page being left stays on screen until the next one of the same account and period arrives.
    placeholderData: (previous, previousQuery) => {
      const key = previousQuery?.queryKey;
      return key && key[1] === accountId && key[2] === range.dateFrom && key[3] === range.dateTo ? previous : undefined;
    },
  });
}
