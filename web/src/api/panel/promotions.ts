// Promotions.
import { seg } from "./query";
import { get, post, put, type Body } from "./request";

const A = "/api/admin";
const account = (accountId: string) => `${A}/accounts/${seg(accountId)}`;
const policy = (policyId: string) => `${A}/promotion-policies/${seg(policyId)}`;

export interface PromotionProposal {
  operationType: string;
  [key: string]: unknown;
}

export const promotionsApi = {
  promotionCampaignsOverview: (accountId: string) => get(`${account(accountId)}/promotion-campaigns-overview`),
  promotionImpact: (accountId: string, promotionId: string) => get(`${account(accountId)}/promotion-impact/${seg(promotionId)}`),
  promotionCampaignItems: (accountId: string, promotionId: string) =>
    get(`${account(accountId)}/promotion-campaigns/${seg(promotionId)}/items`),
  createPromotionItemProposal: (accountId: string, proposal: PromotionProposal) =>
    post(`${account(accountId)}/promotion-item-proposals`, proposal),
  createPromotionCampaignProposal: (accountId: string, proposal: PromotionProposal) =>
    post(`${account(accountId)}/promotion-campaign-proposals`, proposal),
  promotionPolicies: (accountId: string) => get(`${account(accountId)}/promotion-policies`),
  createPromotionPolicy: (accountId: string, body: Body) => post(`${account(accountId)}/promotion-policies`, body),
  updatePromotionPolicy: (policyId: string, body: Body) => put(policy(policyId), body),
  activatePromotionPolicy: (policyId: string) => post(`${policy(policyId)}/activate`),
  pausePromotionPolicy: (policyId: string) => post(`${policy(policyId)}/pause`),
  retirePromotionPolicy: (policyId: string) => post(`${policy(policyId)}/retire`),
  setPromotionPolicyAutoRenew: (policyId: string, enabled: boolean) => post(`${policy(policyId)}/auto-renew`, { enabled }),
  promotionPolicyRenewalAutoApprove: (accountId: string) =>
    get(`${account(accountId)}/promotion-policies/renewal-auto-approve`),
  setPromotionPolicyRenewalAutoApprove: (policyId: string, enabled: boolean) =>
    post(`${policy(policyId)}/renewal-auto-approve`, { enabled }),
  promotionPolicyDetail: (policyId: string) => get(policy(policyId)),
  renewPromotionPolicyNow: (policyId: string) => post(`${policy(policyId)}/renew-now`),
  previewPromotionPolicy: (accountId: string, body: Body) => post(`${account(accountId)}/promotion-policies/preview`, body),
  promotionManagementOverview: (accountId: string) => get(`${account(accountId)}/promotion-management-overview`),
  promotionOpportunities: (accountId: string) => get(`${account(accountId)}/promotion-opportunities`),
};
