// Sales, orders, reports and goals.
import { datePair, ordersQuery, periodQuery, query, salesProductsQuery, seg, type OrdersFilter, type Period, type SalesProductsFilter } from "./query";
import { del, get, post, put } from "./request";

const A = "/api/admin";
const account = (accountId: string) => `${A}/accounts/${seg(accountId)}`;

export interface SalesOverviewFilter extends Period {
  compareFrom?: string;
  compareTo?: string;
}

export interface BreakdownFilter {
  dateFrom?: string;
  dateTo?: string;
  limit?: number;
  offset?: number;
}

export interface TopListingsFilter {
  dimension?: string;
  dateFrom?: string;
  dateTo?: string;
  limit?: number;
}

export interface SalesGoal {
  period: string;
  targetAmount: number;
  level: string;
  [key: string]: unknown;
}

export interface ReportRequest {
  reportType: string;
  dateFrom?: string;
  dateTo?: string;
}

export const salesApi = {
  salesOverview: (accountId: string, f: SalesOverviewFilter = {}) =>
    get(
      `${account(accountId)}/sales${query([["dateFrom", f.dateFrom], ["dateTo", f.dateTo], ["compareFrom", f.compareFrom], ["compareTo", f.compareTo]])}`,
    ),
  salesProducts: (accountId: string, filter: SalesProductsFilter) => get(`${account(accountId)}/sales/products${salesProductsQuery(filter)}`),
  ordersPanel: (accountId: string, filter: OrdersFilter) => get(`${account(accountId)}/orders${ordersQuery(filter)}`),
  setOrderFavorite: (accountId: string, orderId: string, favorited: boolean) =>
    put(`${account(accountId)}/orders/${seg(orderId)}/favorite`, { favorited }),
  reportPerformance: (accountId: string, period?: Period) => get(`${account(accountId)}/reports/performance${periodQuery(period)}`),
  reportPerformanceExport: (accountId: string, period?: Period) =>
    get(`${account(accountId)}/reports/performance/export${periodQuery(period)}`),
  reportProducts: (accountId: string, period?: Period) => get(`${account(accountId)}/reports/products${periodQuery(period)}`),
  reportProductsExport: (accountId: string, period?: Period) => get(`${account(accountId)}/reports/products/export${periodQuery(period)}`),
  salesBreakdown: (accountId: string, dimension: string, f: BreakdownFilter = {}) =>
    get(
      `${account(accountId)}/sales/breakdown${query([
        ["dimension", dimension, "always"],
        ...datePair(f.dateFrom, f.dateTo),
        ["limit", f.limit],
        ["offset", f.offset],
      ])}`,
    ),
  salesBreakdownTopListings: (accountId: string, key: string, f: TopListingsFilter = {}) =>
    get(
      `${account(accountId)}/sales/breakdown/top-listings${query([
        ["key", key, "always"],
        ["dimension", f.dimension],
        ...datePair(f.dateFrom, f.dateTo),
        ["limit", f.limit],
      ])}`,
    ),
  salesSeasonality: (accountId: string) => get(`${account(accountId)}/sales/seasonality`),
  salesSeasonalityMonth: (accountId: string, month: number | string) => get(`${account(accountId)}/sales/seasonality/month/${seg(month)}`),
  salesSeasonalityWeekday: (accountId: string, weekday: number | string) =>
    get(`${account(accountId)}/sales/seasonality/weekday/${seg(weekday)}`),
  salesForecast: (accountId: string, days: number) => get(`${account(accountId)}/sales/forecast${query([["horizonDays", days, "always"]])}`),
  salesGoals: (accountId: string) => get(`${account(accountId)}/sales/goals`),
  createSalesGoal: (accountId: string, goal: SalesGoal) => post(`${account(accountId)}/sales/goals`, goal),
  deleteSalesGoal: (accountId: string, goalId: string) => del(`${account(accountId)}/sales/goals/${seg(goalId)}`),
  salesGoalSuggestedLevels: (accountId: string, period: string) =>
    get(`${account(accountId)}/sales/goals/suggested-levels${query([["period", period, "always"]])}`),
  salesGoalProductPlan: (accountId: string, goalId: string) => get(`${account(accountId)}/sales/goals/${seg(goalId)}/product-plan`),
  salesHorizonForecast: (accountId: string) => get(`${account(accountId)}/sales/forecast-horizon`),
  generateAccountReport: (accountId: string, request: ReportRequest) => {
    const body: Record<string, unknown> = { reportType: request.reportType };
    if (request.dateFrom && request.dateTo) Object.assign(body, { dateFrom: request.dateFrom, dateTo: request.dateTo });
    return post(`${account(accountId)}/reports/generate`, body);
  },
  accountReport: (reportId: string) => get(`${A}/account-reports/${seg(reportId)}`),
};
