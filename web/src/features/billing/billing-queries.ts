// Plan, billing and the digest; a plan change and a cancellation answer the new overview itself.
import { queryOptions } from "@tanstack/react-query";
import { panelApi } from "@/api/panel";
import { readInvoices, readOverview, readPlans } from "./billing-rules";
import { readDigest } from "./digest-rules";
import { billingKeys } from "./keys";

export const billingOverviewQuery = () => queryOptions({ queryKey: billingKeys.overview(), queryFn: async () => readOverview(await panelApi.billingOverview()) });
export const billingPlansQuery = () => queryOptions({ queryKey: billingKeys.plans(), queryFn: async () => readPlans(await panelApi.billingPlans()) });
export const billingInvoicesQuery = () => queryOptions({ queryKey: billingKeys.invoices(), queryFn: async () => readInvoices(await panelApi.billingInvoices()) });
// Recomputed by the server on every request: never fresh.
export const operationDigestQuery = () => queryOptions({ queryKey: billingKeys.digest(), queryFn: async () => readDigest(await panelApi.operationDigest()), staleTime: 0 });
