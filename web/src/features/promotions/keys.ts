// The promotion screens' cache keys, named as the panel's other clients name them: the account
// first, then the promotion or the policy.
export const promotionKeys = {
  campaignsOverview: (accountId: string) => ["promotion-campaigns-overview", accountId] as const,
  opportunities: (accountId: string) => ["promotion-opportunities", accountId] as const,
  managementOverview: (accountId: string) => ["promotion-management-overview", accountId] as const,
  impact: (accountId: string, promotionId: string) => ["promotion-impact", accountId, promotionId] as const,
  campaignItems: (accountId: string, promotionId: string) => ["promotion-campaign-items", accountId, promotionId] as const,
  policies: (accountId: string) => ["promotion-policies", accountId] as const,
  renewalAutoApprove: (accountId: string) => ["promotion-policy-renewal-auto-approve", accountId] as const,
  policyDetail: (policyId: string) => ["promotion-policy-detail", policyId] as const,
};
