// Advertising: dashboard, campaigns, checklists, projections and recommendations.
// Every route answers an empty record or list until a screen needs more.

export const ROUTES = [
  ["adsDashboard", "GET", "/api/admin/accounts/:accountId/ads-dashboard"],
  ["adsCampaignItems", "GET", "/api/admin/accounts/:accountId/ads-campaigns/:campaignId/items"],
  ["adsCampaignChanges", "GET", "/api/admin/accounts/:accountId/ads-campaigns/:campaignId/changes"],
  ["createAdsProposal", "POST", "/api/admin/accounts/:accountId/ads-proposals"],
  ["adsCatalogCoverage", "GET", "/api/admin/accounts/:accountId/ads-catalog-coverage"],
  ["createAdsCampaignGroupChecklist", "POST", "/api/admin/accounts/:accountId/ads-campaign-group-checklists"],
  ["adsCampaignGroupChecklists", "GET", "/api/admin/accounts/:accountId/ads-campaign-group-checklists"],
  ["confirmAdsCampaignGroupChecklist", "POST", "/api/admin/ads-campaign-group-checklists/:checklistId/confirm"],
  ["adsTemporalPatterns", "GET", "/api/admin/accounts/:accountId/ads-temporal-patterns"],
  ["adsMonthProjection", "GET", "/api/admin/accounts/:accountId/ads-projection"],
  ["adsToday", "GET", "/api/admin/accounts/:accountId/ads-today"],
  ["adsRecommendations", "GET", "/api/admin/accounts/:accountId/ads-recommendations", "recommendations"],
  ["refreshAdsRecommendations", "POST", "/api/admin/accounts/:accountId/ads-recommendations/refresh"],
  ["acceptAdsRecommendation", "POST", "/api/admin/ads-recommendations/:recommendationId/accept"],
  ["discardAdsRecommendation", "POST", "/api/admin/ads-recommendations/:recommendationId/discard"],
];
