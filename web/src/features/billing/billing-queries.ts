// Plan, billing and the digest; a plan change and a cancellation answer the new overview itself.
import { queryOptions } from "@tanstack/react-query";
import { reads } from "@/api/answer";
import { panelApi } from "@/api/panel";
import { DigestShape, InvoicesShape, OverviewShape, PlansShape } from "./billing-answers";
import { billingKeys } from "./keys";

export const billingOverviewQuery = () => queryOptions({ queryKey: billingKeys.overview(), queryFn: () => panelApi.billingOverview().then(reads(OverviewShape)) });
export const billingPlansQuery = () => queryOptions({ queryKey: billingKeys.plans(), queryFn: () => panelApi.billingPlans().then(reads(PlansShape)) });
export const billingInvoicesQuery = () => queryOptions({ queryKey: billingKeys.invoices(), queryFn: () => panelApi.billingInvoices().then(reads(InvoicesShape)) });
// Recomputed by the server on every request: never fresh.
export const operationDigestQuery = () =>
  queryOptions({ queryKey: billingKeys.digest(), queryFn: () => panelApi.operationDigest().then(reads(DigestShape)), staleTime: 0 });
