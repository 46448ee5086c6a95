// Promotions: campaigns, their impact, promotion policies and opportunities.
// Every route answers an empty record or list until a screen needs more.

export const ROUTES = [
  ["promotionCampaignsOverview", "GET", "/api/admin/accounts/:accountId/promotion-campaigns-overview"],
  ["promotionImpact", "GET", "/api/admin/accounts/:accountId/promotion-impact/:promotionId"],
  ["promotionCampaignItems", "GET", "/api/admin/accounts/:accountId/promotion-campaigns/:promotionId/items"],
  ["createPromotionItemProposal", "POST", "/api/admin/accounts/:accountId/promotion-item-proposals"],
  ["createPromotionCampaignProposal", "POST", "/api/admin/accounts/:accountId/promotion-campaign-proposals"],
  ["promotionPolicies", "GET", "/api/admin/accounts/:accountId/promotion-policies"],
  ["createPromotionPolicy", "POST", "/api/admin/accounts/:accountId/promotion-policies"],
  ["updatePromotionPolicy", "PUT", "/api/admin/promotion-policies/:policyId"],
  ["activatePromotionPolicy", "POST", "/api/admin/promotion-policies/:policyId/activate"],
  ["pausePromotionPolicy", "POST", "/api/admin/promotion-policies/:policyId/pause"],
  ["retirePromotionPolicy", "POST", "/api/admin/promotion-policies/:policyId/retire"],
  ["setPromotionPolicyAutoRenew", "POST", "/api/admin/promotion-policies/:policyId/auto-renew"],
  ["promotionPolicyRenewalAutoApprove", "GET", "/api/admin/accounts/:accountId/promotion-policies/renewal-auto-approve"],
  ["setPromotionPolicyRenewalAutoApprove", "POST", "/api/admin/promotion-policies/:policyId/renewal-auto-approve"],
  ["promotionPolicyDetail", "GET", "/api/admin/promotion-policies/:policyId"],
  ["renewPromotionPolicyNow", "POST", "/api/admin/promotion-policies/:policyId/renew-now"],
  ["previewPromotionPolicy", "POST", "/api/admin/accounts/:accountId/promotion-policies/preview"],
  ["promotionManagementOverview", "GET", "/api/admin/accounts/:accountId/promotion-management-overview"],
  ["promotionOpportunities", "GET", "/api/admin/accounts/:accountId/promotion-opportunities"],
];
