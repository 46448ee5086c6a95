// The finance centre's requests and how their answers are read: a missing figure stays absent,
// never zero.
import { queryOptions } from "@tanstack/react-query";
import { panelApi } from "@/api/panel";
import { asList, asRecord, numberOrNull, textOrNull, type UnknownRecord } from "@/domain/sales/records";
import type { DreLine } from "@/domain/pricing/dre-lines-table";
import { financialOverviewAnswerQuery } from "@/domain/sales/sales-queries";
import type { ResolvedRange } from "@/ui/charts/period";
import type { DreCoverage, RevenueBridge, Sort } from "./financial-rules";
import { LISTINGS_PAGE_SIZE } from "./financial-rules";
import { financialKeys } from "./keys";

const texts = (value: unknown) => (Array.isArray(value) ? value.filter((v): v is string => typeof v === "string" && v.trim() !== "") : []);

export function readBridge(value: unknown): RevenueBridge {
  const b = asRecord(value);
  return {
    grossSales: numberOrNull(b.grossSales),
    cancelledOrders: numberOrNull(b.cancelledOrders),
    cancelledAmount: numberOrNull(b.cancelledAmount),
    paidOrders: numberOrNull(b.paidOrders),
    paidGrossSales: numberOrNull(b.paidGrossSales),
    recognizedRevenue: numberOrNull(b.recognizedRevenue),
    note: textOrNull(b.note),
  };
}

export interface OverviewProduct {
  itemId: string;
  units: number | null;
  recognizedRevenue: number | null;
  saleFees: number | null;
  costKnown: boolean;
  unitCost: number | null;
  taxRate: number | null;
  packagingAndHandling: number | null;
  contributionBeforeAds: number | null;
}

export function readFinanceOverview(answer: unknown) {
  const a = asRecord(answer);
  const t = asRecord(a.totals);
  const n = (key: string) => numberOrNull(t[key]);
  return {
    totals: {
      recognizedRevenue: n("recognizedRevenue"),
      contributionAfterAds: n("contributionAfterAds"),
      contributionMarginPercent: n("contributionMarginPercent"),
      tacosPercent: n("tacosPercent"),
      adsSpend: n("adsSpend"),
      minimumProfitableRoas: n("minimumProfitableRoas"),
      maximumProfitableAcosPercent: n("maximumProfitableAcosPercent"),
      units: n("units"),
      unitsWithCost: n("unitsWithCost"),
      costCoveragePercent: n("costCoveragePercent"),
      complete: t.complete === true,
      missingInputs: texts(t.missingInputs),
    },
    bridge: a.revenueBridge ? readBridge(a.revenueBridge) : null,
    limitations: texts(a.limitations),
    products: asList(a.products)
      .filter((p) => textOrNull(p.itemId) !== null)
      .map(
        (p): OverviewProduct => ({
          itemId: p.itemId as string,
          units: numberOrNull(p.units),
          recognizedRevenue: numberOrNull(p.recognizedRevenue),
          saleFees: numberOrNull(p.saleFees),
          costKnown: p.costKnown === true,
          unitCost: numberOrNull(p.unitCost),
          taxRate: numberOrNull(p.taxRate),
          packagingAndHandling: numberOrNull(p.packagingAndHandling),
          contributionBeforeAds: numberOrNull(p.contributionBeforeAds),
        }),
      ),
  };
}

export type FinanceOverview = ReturnType<typeof readFinanceOverview>;

export const financeOverviewQuery = (accountId: string, range: ResolvedRange) =>
  queryOptions({ ...financialOverviewAnswerQuery(accountId, range), select: readFinanceOverview });

export interface ListingRecord {
  itemId: string | null;
  title: string | null;
  sellerSku: string | null;
  thumbnailUrl: string | null;
  status: string | null;
  currencyId: string | null;
  fulfillment: boolean | null;
  logisticType: string | null;
  catalogListing: boolean | null;
  catalogProductId: string | null;
  variationsCount: number | null;
}

const boolOrNull = (value: unknown) => (typeof value === "boolean" ? value : null);

function readListing(row: UnknownRecord): ListingRecord {
  return {
    itemId: textOrNull(row.itemId),
    title: textOrNull(row.title),
    sellerSku: textOrNull(row.sellerSku),
    thumbnailUrl: textOrNull(row.thumbnailUrl),
    status: textOrNull(row.status),
    currencyId: textOrNull(row.currencyId),
    fulfillment: boolOrNull(row.fulfillment),
    logisticType: textOrNull(row.logisticType),
    catalogListing: boolOrNull(row.catalogListing),
    catalogProductId: textOrNull(row.catalogProductId),
    variationsCount: numberOrNull(row.variationsCount),
  };
}

export function listingsQuery(accountId: string, status: string, search: string, offset: number, sort: Sort | null) {
  return queryOptions({
    queryKey: financialKeys.listings(accountId, status, search, offset, sort),
    queryFn: async () => {
      const answer = asRecord(
        await panelApi.accountListings(accountId, { status, search, limit: LISTINGS_PAGE_SIZE, offset }, sort ? { by: sort.by, direction: sort.direction } : undefined),
      );
      const pagination = asRecord(answer.pagination);
      const rows = asList(answer.listings ?? answer.rows).map(readListing);
      return {
        rows,
        matched: numberOrNull(asRecord(answer.totals).matched) ?? numberOrNull(pagination.total) ?? rows.length,
        nextOffset: numberOrNull(pagination.nextOffset),
      };
    },
    placeholderData: (previous, previousQuery) => (previousQuery?.queryKey[1] === accountId ? previous : undefined),
  });
}

export const readDreLines = (value: unknown): DreLine[] =>
  asList(value).map((l) => ({
    key: typeof l.key === "string" ? l.key : "",
    label: typeof l.label === "string" ? l.label : String(l.key ?? ""),
    value: numberOrNull(l.value),
    coverage: typeof l.coverage === "string" ? l.coverage : "",
    note: textOrNull(l.note),
  }));

export function dreQuery(meliUserId: string, range: ResolvedRange, groupBy: string) {
  return queryOptions({
    queryKey: financialKeys.dre(meliUserId, range, groupBy),
    queryFn: async () => {
      const a = asRecord(await panelApi.financialDre({ meliUserId, dateFrom: range.dateFrom, dateTo: range.dateTo, groupBy }));
      return {
        bridge: a.revenueBridge ? readBridge(a.revenueBridge) : null,
        groups: asList(a.groups).map((g) => ({
          itemId: textOrNull(g.itemId),
          thumbnailUrl: textOrNull(g.thumbnailUrl),
          title: textOrNull(g.title),
          complete: g.complete === true,
          lines: readDreLines(g.lines),
        })),
      };
    },
  });
}

export function dreCoverageQuery(accountId: string, range: ResolvedRange) {
  return queryOptions({
    queryKey: financialKeys.dreCoverage(accountId, range),
    queryFn: async (): Promise<DreCoverage> => {
      const a = asRecord(await panelApi.dreCoverage(accountId, range));
      const costs = asRecord(a.costs);
      const fixed = asRecord(a.fixedExpenses);
      const tax = asRecord(a.taxRate);
      const coverage = (r: UnknownRecord) => (typeof r.coverage === "string" ? r.coverage : "");
      return {
        costs: { unitsWithCost: numberOrNull(costs.unitsWithCost), unitsTotal: numberOrNull(costs.unitsTotal), coverage: coverage(costs) },
        fixedExpenses: {
          allocationMethod: typeof fixed.allocationMethod === "string" ? fixed.allocationMethod : "",
          monthsCovered: numberOrNull(fixed.monthsCovered),
          monthsTotal: numberOrNull(fixed.monthsTotal),
          coverage: coverage(fixed),
        },
        taxRate: { configured: tax.configured === true, coverage: coverage(tax) },
      };
    },
  });
}

export interface FixedExpense {
  id: string;
  description: string;
  amount: number | null;
}

export function fixedExpensesQuery(accountId: string, month: string) {
  return queryOptions({
    queryKey: financialKeys.fixedExpenses(accountId, month),
    queryFn: async () =>
      asList(asRecord(await panelApi.fixedExpenses(accountId, month)).expenses).map(
        (e): FixedExpense => ({ id: String(e.id ?? ""), description: typeof e.description === "string" ? e.description : "", amount: numberOrNull(e.amount) }),
      ),
  });
}

export function allocationQuery(accountId: string) {
  return queryOptions({
    queryKey: financialKeys.allocation(accountId),
    queryFn: async () => {
      const value = asRecord(await panelApi.fixedExpenseAllocation(accountId)).fixedExpenseAllocation;
      return typeof value === "string" ? value : "nenhum";
    },
  });
}

export function settingsQuery(accountId: string) {
  return queryOptions({
    queryKey: financialKeys.settings(accountId),
    // The record itself, or wrapped under `settings`.
    queryFn: async () => {
      const answer = asRecord(await panelApi.financialSettings(accountId));
      return "settings" in answer ? asRecord(answer.settings) : answer;
    },
  });
}
