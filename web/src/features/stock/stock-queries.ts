// The stock screens' requests, each answer read by its shape as it arrives.
import { queryOptions } from "@tanstack/react-query";
import { reads } from "@/api/answer";
import { panelApi } from "@/api/panel";
import type { ResolvedRange } from "@/ui/charts/period";
import { ActionsAnswer, AutopilotAnswer, BlockedLinksAnswer, SummaryAnswer } from "./autopilot-rules";
import { readPlan } from "./full-rules";
import { stockKeys } from "./keys";
import { CostsAnswer, IncidentsAnswer, LinksAnswer, MovementsAnswer, PreviewGroupsAnswer, ProductsAnswer, RuptureAnswer, UnlinkedAnswer } from "./records";

export const incidentsQuery = (accountId: string) =>
  queryOptions({ queryKey: stockKeys.incidents(accountId), queryFn: () => panelApi.oversellIncidents(accountId, "open").then(reads(IncidentsAnswer)) });

export const productsQuery = (accountId: string) =>
  queryOptions({ queryKey: stockKeys.products(accountId), queryFn: () => panelApi.products(accountId).then(reads(ProductsAnswer)) });

export const costsQuery = (accountId: string) =>
  queryOptions({ queryKey: stockKeys.costs(accountId), queryFn: () => panelApi.productCosts(accountId).then(reads(CostsAnswer)) });

export const linkListingsQuery = (productId: string, range: ResolvedRange) =>
  queryOptions({
    queryKey: stockKeys.linkListings(productId, range.dateFrom, range.dateTo),
    queryFn: () => panelApi.productLinkListings(productId, range.dateFrom, range.dateTo).then(reads(LinksAnswer)),
  });

// The batch dialog's check: a failure excludes the product, so it is not retried.
export const batchLinksQuery = (productId: string) =>
  queryOptions({ queryKey: stockKeys.batchLinks(productId), queryFn: () => panelApi.productLinkListings(productId).then(reads(LinksAnswer)), retry: false });

export const movementsQuery = (productId: string) =>
  queryOptions({ queryKey: stockKeys.movements(productId), queryFn: () => panelApi.productMovements(productId, { limit: 20 }).then(reads(MovementsAnswer)) });

export const ruptureQuery = (accountId: string, range: ResolvedRange) =>
  queryOptions({
    queryKey: stockKeys.rupture(accountId, range.dateFrom, range.dateTo),
    queryFn: () => panelApi.stockRuptureRisks(accountId, { dateFrom: range.dateFrom, dateTo: range.dateTo }).then(reads(RuptureAnswer)),
  });

export const unlinkedQuery = (accountId: string) =>
  queryOptions({ queryKey: stockKeys.unlinked(accountId), queryFn: () => panelApi.unlinkedListings(accountId).then(reads(UnlinkedAnswer)) });

export const previewSelectionQuery = (accountId: string, ids: readonly string[]) =>
  queryOptions({
    queryKey: stockKeys.previewSelection(accountId, ids),
    queryFn: () => panelApi.bootstrapPreviewSelection(accountId, [...ids]).then(reads(PreviewGroupsAnswer)),
  });

export const bootstrapPreviewQuery = (accountId: string) =>
  queryOptions({ queryKey: stockKeys.bootstrapPreview(accountId), queryFn: () => panelApi.bootstrapPreview(accountId).then(reads(PreviewGroupsAnswer)) });

export const autopilotQuery = (accountId: string) =>
  queryOptions({ queryKey: stockKeys.autopilot(accountId), queryFn: () => panelApi.stockAutopilot(accountId).then(reads(AutopilotAnswer)) });

export const summaryQuery = (accountId: string, window: "all" | "recent") =>
  queryOptions({
    queryKey: stockKeys.summary(accountId, window),
    queryFn: () => panelApi.stockAutopilotSummary(accountId, window === "all" ? 0 : undefined).then(reads(SummaryAnswer)),
  });

export const actionsQuery = (accountId: string) =>
  queryOptions({ queryKey: stockKeys.actions(accountId), queryFn: () => panelApi.stockAutopilotActions(accountId, { limit: 50 }).then(reads(ActionsAnswer)) });

export const productLinksQuery = (productId: string) =>
  queryOptions({ queryKey: stockKeys.productLinks(productId), queryFn: () => panelApi.productLinks(productId).then(reads(BlockedLinksAnswer)) });

export const planQuery = (accountId: string) =>
  queryOptions({ queryKey: stockKeys.plan(accountId), queryFn: () => panelApi.inventoryIntelligence(accountId, { fullOnly: true }).then(readPlan) });
