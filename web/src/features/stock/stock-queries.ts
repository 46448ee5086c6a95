// The stock screens' requests.
import { queryOptions } from "@tanstack/react-query";
import { panelApi } from "@/api/panel";
import type { ResolvedRange } from "@/ui/charts/period";
import { readActions, readAutopilot, readBlockedLinks, readSummary } from "./autopilot-rules";
import { readPlan } from "./full-rules";
import { stockKeys } from "./keys";
import {
  readCosts,
  readIncidents,
  readLinkListings,
  readMovements,
  readPreviewGroups,
  readProducts,
  readRuptureRisks,
  readUnlinkedListings,
} from "./records";

export const incidentsQuery = (accountId: string) =>
  queryOptions({ queryKey: stockKeys.incidents(accountId), queryFn: async () => readIncidents(await panelApi.oversellIncidents(accountId, "open")) });

export const productsQuery = (accountId: string) =>
  queryOptions({ queryKey: stockKeys.products(accountId), queryFn: async () => readProducts(await panelApi.products(accountId)) });

export const costsQuery = (accountId: string) =>
  queryOptions({ queryKey: stockKeys.costs(accountId), queryFn: async () => readCosts(await panelApi.productCosts(accountId)) });

export const linkListingsQuery = (productId: string, range: ResolvedRange) =>
  queryOptions({
    queryKey: stockKeys.linkListings(productId, range.dateFrom, range.dateTo),
    queryFn: async () => readLinkListings(await panelApi.productLinkListings(productId, range.dateFrom, range.dateTo)),
  });

// The batch dialog's check: a failure excludes the product, so it is not retried.
export const batchLinksQuery = (productId: string) =>
  queryOptions({ queryKey: stockKeys.batchLinks(productId), queryFn: async () => readLinkListings(await panelApi.productLinkListings(productId)), retry: false });

export const movementsQuery = (productId: string) =>
  queryOptions({ queryKey: stockKeys.movements(productId), queryFn: async () => readMovements(await panelApi.productMovements(productId, { limit: 20 })) });

export const ruptureQuery = (accountId: string, range: ResolvedRange) =>
  queryOptions({
    queryKey: stockKeys.rupture(accountId, range.dateFrom, range.dateTo),
    queryFn: async () => readRuptureRisks(await panelApi.stockRuptureRisks(accountId, { dateFrom: range.dateFrom, dateTo: range.dateTo })),
  });

export const unlinkedQuery = (accountId: string) =>
  queryOptions({ queryKey: stockKeys.unlinked(accountId), queryFn: async () => readUnlinkedListings(await panelApi.unlinkedListings(accountId)) });

export const previewSelectionQuery = (accountId: string, ids: readonly string[]) =>
  queryOptions({
    queryKey: stockKeys.previewSelection(accountId, ids),
    queryFn: async () => readPreviewGroups(await panelApi.bootstrapPreviewSelection(accountId, [...ids])),
  });

export const bootstrapPreviewQuery = (accountId: string) =>
  queryOptions({ queryKey: stockKeys.bootstrapPreview(accountId), queryFn: async () => readPreviewGroups(await panelApi.bootstrapPreview(accountId)) });

export const autopilotQuery = (accountId: string) =>
  queryOptions({ queryKey: stockKeys.autopilot(accountId), queryFn: async () => readAutopilot(await panelApi.stockAutopilot(accountId)) });

export const summaryQuery = (accountId: string, window: "all" | "recent") =>
  queryOptions({
    queryKey: stockKeys.summary(accountId, window),
    queryFn: async () => readSummary(await panelApi.stockAutopilotSummary(accountId, window === "all" ? 0 : undefined)),
  });

export const actionsQuery = (accountId: string) =>
  queryOptions({ queryKey: stockKeys.actions(accountId), queryFn: async () => readActions(await panelApi.stockAutopilotActions(accountId, { limit: 50 })) });

export const productLinksQuery = (productId: string) =>
  queryOptions({ queryKey: stockKeys.productLinks(productId), queryFn: async () => readBlockedLinks(await panelApi.productLinks(productId)) });

export const planQuery = (accountId: string) =>
  queryOptions({ queryKey: stockKeys.plan(accountId), queryFn: async () => readPlan(await panelApi.inventoryIntelligence(accountId, { fullOnly: true })) });
