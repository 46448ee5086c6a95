// The promotion screens' requests. Item proposals carry their fields at the top level, campaign
// proposals inside `change`, as the panel reads them.
import { queryOptions, type QueryClient } from "@tanstack/react-query";
import { panelApi } from "@/api/panel";
import type { SentProposal } from "@/domain/proposal-kit/submit";
import { proposalKeys } from "@/domain/proposals/keys";
import { promotionKeys } from "./keys";
import { readAutoApprove, readPolicies, readRuns } from "./policy-rules";
import { readCampaignItems, readCampaignsOverview, readImpact, readManagement, readOpportunities } from "./promotions-types";

export function campaignsOverviewQuery(accountId: string) {
  return queryOptions({
    queryKey: promotionKeys.campaignsOverview(accountId),
    queryFn: async () => readCampaignsOverview(await panelApi.promotionCampaignsOverview(accountId)),
  });
}

export function opportunitiesQuery(accountId: string) {
  return queryOptions({ queryKey: promotionKeys.opportunities(accountId), queryFn: async () => readOpportunities(await panelApi.promotionOpportunities(accountId)) });
}

export function managementQuery(accountId: string) {
  return queryOptions({ queryKey: promotionKeys.managementOverview(accountId), queryFn: async () => readManagement(await panelApi.promotionManagementOverview(accountId)) });
}

export function impactQuery(accountId: string, promotionId: string) {
  return queryOptions({ queryKey: promotionKeys.impact(accountId, promotionId), queryFn: async () => readImpact(await panelApi.promotionImpact(accountId, promotionId)) });
}

export function campaignItemsQuery(accountId: string, promotionId: string) {
  return queryOptions({
    queryKey: promotionKeys.campaignItems(accountId, promotionId),
    queryFn: async () => readCampaignItems(await panelApi.promotionCampaignItems(accountId, promotionId)),
  });
}

export function policiesQuery(accountId: string) {
  return queryOptions({ queryKey: promotionKeys.policies(accountId), queryFn: async () => readPolicies(await panelApi.promotionPolicies(accountId)) });
}

export function renewalAutoApproveQuery(accountId: string) {
  return queryOptions({ queryKey: promotionKeys.renewalAutoApprove(accountId), queryFn: async () => readAutoApprove(await panelApi.promotionPolicyRenewalAutoApprove(accountId)) });
}

export function policyDetailQuery(policyId: string) {
  return queryOptions({ queryKey: promotionKeys.policyDetail(policyId), queryFn: async () => readRuns(await panelApi.promotionPolicyDetail(policyId)) });
}

export const sendCampaignProposal = (accountId: string) => (p: SentProposal) =>
  panelApi.createPromotionCampaignProposal(accountId, { operationType: p.operationType, targetId: p.targetId, change: p.change, rationale: p.rationale, idempotencyKey: p.idempotencyKey });

export const sendItemProposal = (accountId: string) => (p: SentProposal) =>
  panelApi.createPromotionItemProposal(accountId, { operationType: p.operationType, ...p.change, rationale: p.rationale, idempotencyKey: p.idempotencyKey });

export const refetchPending = (client: QueryClient) => client.invalidateQueries({ queryKey: proposalKeys.pending() });
