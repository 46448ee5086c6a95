// Building paths and queries of panel requests. A path argument is always percent-encoded, so an
// identifier holding "/", "..", "?" or "#" cannot reach another endpoint. Query values follow the
// URLSearchParams rules.

export type QueryValue = string | number | boolean | null | undefined;

// A path segment from an argument.
export const seg = (value: string | number): string => encodeURIComponent(String(value));

const present = (value: QueryValue): value is string | number | boolean =>
  value !== undefined && value !== null && value !== "";

// A query entry: key and value, and whether the key is written even without a value.
export type QueryEntry = [string, QueryValue] | [string, QueryValue, "always"];

// Keys in the given order, each written only when its value is present (or marked "always").
// With `alwaysMark`, the "?" is written even when no key is.
export function query(entries: QueryEntry[], alwaysMark = false): string {
  const params = new URLSearchParams();
  for (const [key, value, mode] of entries) {
    if (present(value)) params.append(key, String(value));
    else if (mode === "always") params.append(key, "");
  }
  const text = params.toString();
  return text || alwaysMark ? `?${text}` : "";
}

// "true" when set, left out otherwise.
export const flag = (value: boolean | undefined): string | undefined => (value ? "true" : undefined);

const trimmed = (value: string | undefined): string | undefined => value?.trim() || undefined;

// Both dates, or neither.
export function datePair(dateFrom?: string, dateTo?: string): QueryEntry[] {
  return dateFrom && dateTo ? [["dateFrom", dateFrom], ["dateTo", dateTo]] : [];
}

export interface Period {
  dateFrom?: string;
  dateTo?: string;
}

export const periodQuery = (period: Period = {}) =>
  query([["dateFrom", period.dateFrom], ["dateTo", period.dateTo]]);

export interface AnalyticsFilter {
  meliUserId?: string | number;
  mlb?: string;
  dateFrom?: string;
  dateTo?: string;
}

export const analyticsQuery = (filter: AnalyticsFilter = {}) =>
  query(
    [["meliUserId", filter.meliUserId], ["mlb", filter.mlb], ["dateFrom", filter.dateFrom], ["dateTo", filter.dateTo]],
    true,
  );

export interface ListingPage {
  status?: string;
  search?: string;
  limit?: number;
  offset?: number;
}

export interface ListingSort {
  by: string;
  direction: "asc" | "desc";
}

export function listingPageQuery(page: ListingPage, sort?: ListingSort): string {
  const base = query([
    ["status", page.status === "all" ? undefined : page.status],
    ["search", trimmed(page.search)],
    ["limit", page.limit ?? 50, "always"],
    ["offset", page.offset ?? 0, "always"],
  ]);
  if (!sort) return base;
  return `${base}&${new URLSearchParams([["sortBy", sort.by], ["sortDir", sort.direction]]).toString()}`;
}

export interface SalesProductsFilter {
  dateFrom: string;
  dateTo: string;
  search?: string;
  limit: number;
  offset: number;
}

export const salesProductsQuery = (f: SalesProductsFilter) =>
  query(
    [["dateFrom", f.dateFrom, "always"], ["dateTo", f.dateTo, "always"], ["search", trimmed(f.search)], ["limit", f.limit, "always"], ["offset", f.offset, "always"]],
    true,
  );

export interface OrdersFilter {
  dateFrom: string;
  dateTo: string;
  status?: string;
  shippingMethod?: string;
  modality?: string;
  favoritesOnly?: boolean;
  limit: number;
  offset: number;
}

export const ordersQuery = (f: OrdersFilter) =>
  query(
    [
      ["dateFrom", f.dateFrom, "always"],
      ["dateTo", f.dateTo, "always"],
      ["status", f.status],
      ["shippingMethod", f.shippingMethod],
      ["modality", f.modality],
      ["favoritesOnly", flag(f.favoritesOnly)],
      ["limit", f.limit, "always"],
      ["offset", f.offset, "always"],
    ],
    true,
  );

export interface TimelineFilter {
  dateFrom?: string;
  dateTo?: string;
  sources?: string[];
  cursor?: string;
  limit?: number;
}

export const timelineQuery = (f: TimelineFilter = {}) =>
  query([
    ["dateFrom", f.dateFrom],
    ["dateTo", f.dateTo],
    ["sources", f.sources && f.sources.length > 0 ? f.sources.join(",") : undefined],
    ["cursor", f.cursor],
    ["limit", f.limit],
  ]);

export interface StatementFilter {
  meliUserId: string | number;
  dateFrom?: string;
  dateTo?: string;
  groupBy?: string;
}

export const statementQuery = (f: StatementFilter) =>
  query([["meliUserId", f.meliUserId, "always"], ["dateFrom", f.dateFrom], ["dateTo", f.dateTo], ["groupBy", f.groupBy]], true);

export interface SignalsFilter {
  status?: string;
  accountId?: string;
  severity?: string;
  polarity?: string;
  unreadOnly?: boolean;
  limit?: number;
}

export const signalsQuery = (f: SignalsFilter = {}) =>
  query([
    ["status", f.status],
    ["accountId", f.accountId],
    ["severity", f.severity],
    ["polarity", f.polarity],
    ["unreadOnly", flag(f.unreadOnly)],
    ["limit", f.limit],
  ]);

export interface AppNotificationsFilter {
  unreadOnly?: boolean;
  limit?: number;
  offset?: number;
}

export const appNotificationsQuery = (f: AppNotificationsFilter = {}) =>
  query([["unreadOnly", flag(f.unreadOnly)], ["limit", f.limit], ["offset", f.offset]]);

export interface CasesFilter {
  status?: string;
  priority?: string;
  accountId?: string;
  semProposta?: boolean;
  limit?: number;
}

export const casesQuery = (f: CasesFilter = {}) =>
  query([
    ["status", f.status],
    ["priority", f.priority],
    ["accountId", f.accountId],
    ["semProposta", flag(f.semProposta)],
    ["limit", f.limit],
  ]);

export interface ArtifactsFilter {
  type?: string;
  limit?: number;
}

export const artifactsQuery = (f: ArtifactsFilter = {}) => query([["type", f.type], ["limit", f.limit]]);

export interface AuditFilter {
  userId?: string;
  limit?: number;
}

export const auditQuery = (f: AuditFilter = {}) => query([["userId", f.userId], ["limit", f.limit]]);

export interface ServiceCenterFilter {
  workflowStatus?: string;
  priority?: string;
  limit?: number;
}

export const serviceCenterQuery = (f: ServiceCenterFilter = {}) =>
  query([["workflowStatus", f.workflowStatus], ["priority", f.priority], ["limit", f.limit]]);

export interface DispatchFilter {
  status?: string;
  invoiceStatus?: string;
  logisticType?: string;
  limit?: number;
}

export const dispatchQuery = (f: DispatchFilter = {}) =>
  query([["status", f.status], ["invoiceStatus", f.invoiceStatus], ["logisticType", f.logisticType], ["limit", f.limit]]);

export interface AdsCoverageFilter extends Period {
  withoutAdsLimit?: number;
  withoutAdsOffset?: number;
  underperformingLimit?: number;
  underperformingOffset?: number;
}

export function adsCoverageQuery(f: AdsCoverageFilter = {}): string {
  const period = periodQuery(f);
  const rest = query([
    ["withoutAdsLimit", f.withoutAdsLimit],
    ["withoutAdsOffset", f.withoutAdsOffset],
    ["underperformingLimit", f.underperformingLimit],
    ["underperformingOffset", f.underperformingOffset],
  ]);
  if (!rest) return period;
  return period ? `${period}&${rest.slice(1)}` : rest;
}

export const searchQuery = (q: string, limit: number) => query([["q", q, "always"], ["limit", limit, "always"]], true);

// Takes one field of an answer ("accounts of the answer").
export function field<T = unknown>(answer: unknown, key: string): T {
  return (typeof answer === "object" && answer !== null ? (answer as Record<string, unknown>)[key] : undefined) as T;
}
