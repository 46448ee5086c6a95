// The promotion screens' requests. Item proposals carry their fields at the top level, campaign
// proposals inside `change`, as the panel reads them.
import { queryOptions, type QueryClient } from "@tanstack/react-query";
import { reads } from "@/api/answer";
import { panelApi } from "@/api/panel";
import type { SentProposal } from "@/domain/proposal-kit/submit";
import { proposalKeys } from "@/domain/proposals/keys";
import { promotionKeys } from "./keys";
import { AutoApproveAnswer, PoliciesAnswer, RunsAnswer } from "./policy-rules";
import { CampaignItemsAnswer, CampaignsOverviewAnswer, ImpactAnswer, ManagementAnswer, readOpportunities } from "./promotions-types";

export function campaignsOverviewQuery(accountId: string) {
  return queryOptions({
    queryKey: promotionKeys.campaignsOverview(accountId),
    queryFn: () => panelApi.promotionCampaignsOverview(accountId).then(reads(CampaignsOverviewAnswer)),
  });
}

export function opportunitiesQuery(accountId: string) {
  return queryOptions({ queryKey: promotionKeys.opportunities(accountId), queryFn: () => panelApi.promotionOpportunities(accountId).then(readOpportunities) });
}

export function managementQuery(accountId: string) {
  return queryOptions({ queryKey: promotionKeys.managementOverview(accountId), queryFn: () => panelApi.promotionManagementOverview(accountId).then(reads(ManagementAnswer)) });
}

export function impactQuery(accountId: string, promotionId: string) {
  return queryOptions({ queryKey: promotionKeys.impact(accountId, promotionId), queryFn: () => panelApi.promotionImpact(accountId, promotionId).then(reads(ImpactAnswer)) });
}

export function campaignItemsQuery(accountId: string, promotionId: string) {
  return queryOptions({
    queryKey: promotionKeys.campaignItems(accountId, promotionId),
    queryFn: () => panelApi.promotionCampaignItems(accountId, promotionId).then(reads(CampaignItemsAnswer)),
  });
}

export function policiesQuery(accountId: string) {
  return queryOptions({ queryKey: promotionKeys.policies(accountId), queryFn: () => panelApi.promotionPolicies(accountId).then(reads(PoliciesAnswer)) });
}

export function renewalAutoApproveQuery(accountId: string) {
  return queryOptions({
    queryKey: promotionKeys.renewalAutoApprove(accountId),
    queryFn: () => panelApi.promotionPolicyRenewalAutoApprove(accountId).then(reads(AutoApproveAnswer)),
  });
}

export function policyDetailQuery(policyId: string) {
  return queryOptions({ queryKey: promotionKeys.policyDetail(policyId), queryFn: () => panelApi.promotionPolicyDetail(policyId).then(reads(RunsAnswer)) });
}

export const sendCampaignProposal = (accountId: string) => (p: SentProposal) =>
  panelApi.createPromotionCampaignProposal(accountId, { operationType: p.operationType, targetId: p.targetId, change: p.change, rationale: p.rationale, idempotencyKey: p.idempotencyKey });

export const sendItemProposal = (accountId: string) => (p: SentProposal) =>
  panelApi.createPromotionItemProposal(accountId, { operationType: p.operationType, ...p.change, rationale: p.rationale, idempotencyKey: p.idempotencyKey });

export const refetchPending = (client: QueryClient) => client.invalidateQueries({ queryKey: proposalKeys.pending() });
