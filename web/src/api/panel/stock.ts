// Stock, products and stock autopilot.
import { datePair, query, seg } from "./query";
import { get, patch, post, put, type Body } from "./request";

const A = "/api/admin";
const account = (accountId: string) => `${A}/accounts/${seg(accountId)}`;
const product = (productId: string) => `${A}/products/${seg(productId)}`;

export interface InventoryFilter {
  fullOnly?: boolean;
  status?: string;
}

export interface RuptureRiskFilter {
  dateFrom?: string;
  dateTo?: string;
  maxDaysCover?: number;
  limit?: number;
}

export interface PageArgs {
  limit?: number;
  offset?: number;
}

export const stockApi = {
  inventoryIntelligence: (accountId: string, filter: InventoryFilter = {}) =>
    get(
      `${account(accountId)}/inventory-intelligence${query([
        ["fullOnly", filter.fullOnly === undefined ? undefined : String(filter.fullOnly)],
        ["status", filter.status],
      ])}`,
    ),
  generateInventoryPlan: (accountId: string, body: { dateFrom: string; dateTo: string; [key: string]: unknown }) =>
    post(`${account(accountId)}/inventory-intelligence/generate`, body),
  updateInventoryPolicy: (accountId: string, body: Body) => put(`${account(accountId)}/inventory-policies`, body),
  products: (accountId: string) => get(`${account(accountId)}/products`),
  updateProduct: (productId: string, body: { autopilotEnabled?: boolean; [key: string]: unknown }) => patch(product(productId), body),
  productMovements: (productId: string, page: PageArgs = {}) =>
    get(`${product(productId)}/movements${query([["limit", page.limit], ["offset", page.offset]])}`),
  createMovement: (productId: string, body: { kind: string; delta: number; reason?: string; [key: string]: unknown }) =>
    post(`${product(productId)}/movements`, body),
  oversellIncidents: (accountId: string, status?: string) =>
    get(`${account(accountId)}/oversell-incidents${query([["status", status]])}`),
  resolveOversellIncident: (incidentId: string, body: { resolution: string; [key: string]: unknown }) =>
    post(`${A}/oversell-incidents/${seg(incidentId)}/resolve`, body),
  productLinks: (productId: string) => get(`${product(productId)}/links`),
  productLinkListings: (productId: string, dateFrom?: string, dateTo?: string) =>
    get(`${product(productId)}/link-listings${query([["dateFrom", dateFrom], ["dateTo", dateTo]])}`),
  unlinkedListings: (accountId: string) => get(`${account(accountId)}/unlinked-listings`),
  linkListingsToProduct: (productId: string, listings: unknown[]) => post(`${product(productId)}/links`, { listings }),
  createProductFromListings: (
    accountId: string,
    body: { sku: string; name: string; quantityOnHand: number; listings: unknown[]; [key: string]: unknown },
  ) => post(`${account(accountId)}/products/from-listings`, body),
  bootstrapPreview: (accountId: string) => get(`${account(accountId)}/products/bootstrap-preview`),
  bootstrapCommit: (accountId: string, body: { groups: unknown[]; [key: string]: unknown }) =>
    post(`${account(accountId)}/products/bootstrap-commit`, body),
  bootstrapPreviewSelection: (accountId: string, itemIds: string[]) =>
    post(`${account(accountId)}/products/bootstrap-preview-selection`, { itemIds }),
  stockAutopilot: (accountId: string) => get(`${account(accountId)}/stock-autopilot`),
  updateStockAutopilot: (accountId: string, body: Body) => patch(`${account(accountId)}/stock-autopilot`, body),
  stockAutopilotSummary: (accountId: string, windowDays?: number) =>
    get(`${account(accountId)}/stock-autopilot/summary${query([["windowDays", windowDays]])}`),
  stockAutopilotActions: (accountId: string, page: PageArgs = {}) =>
    get(`${account(accountId)}/stock-autopilot/actions${query([["limit", page.limit], ["offset", page.offset]])}`),
  replenishProposal: (productId: string, body: Body) => post(`${product(productId)}/replenish-proposal`, body),
  stockRuptureRisks: (accountId: string, filter: RuptureRiskFilter = {}) =>
    get(
      `${account(accountId)}/stock-rupture-risks${query([
        ...datePair(filter.dateFrom, filter.dateTo),
        ["maxDaysCover", filter.maxDaysCover],
        ["limit", filter.limit],
      ])}`,
    ),
};
