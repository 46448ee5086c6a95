// Listings, the listing studio, history and pricing.
// Every route answers an empty record or list until a screen needs more.

export const ROUTES = [
  ["searchListings", "GET", "/api/admin/accounts/:accountId/listings/search"],
  ["accountListings", "GET", "/api/admin/accounts/:accountId/listings"],
  ["accountListingDetail", "GET", "/api/admin/accounts/:accountId/listings/:itemId/detail"],
  ["pendingProposalsForItems", "GET", "/api/admin/accounts/:accountId/listings/pending-proposals"],
  ["listingDrafts", "GET", "/api/admin/accounts/:accountId/listing-drafts"],
  ["listingDraft", "GET", "/api/admin/accounts/:accountId/listing-drafts/:draftId"],
  ["listingDraftVersions", "GET", "/api/admin/accounts/:accountId/listing-drafts/:draftId/versions"],
  ["listingDescriptionCoverage", "GET", "/api/admin/accounts/:accountId/listings-description-coverage"],
  ["auditListingContent", "POST", "/api/admin/accounts/:accountId/listing-studio/audits"],
  ["cloneListingToDraft", "POST", "/api/admin/accounts/:accountId/listing-clones"],
  ["listingHistory", "GET", "/api/admin/analytics/listing-history"],
  ["accountHistory", "GET", "/api/admin/analytics/account-history"],
  ["catalogBuyboxHistory", "GET", "/api/admin/analytics/catalog-buybox-history"],
  ["listingOperations", "GET", "/api/admin/accounts/:accountId/listing-operations"],
  ["simulateDecisionImpact", "POST", "/api/admin/accounts/:accountId/decision-simulations"],
  ["pricing", "GET", "/api/admin/accounts/:accountId/pricing/:itemId"],
  ["categoryFeeCoverage", "GET", "/api/admin/accounts/:accountId/pricing/category-fees"],
  ["warmCategoryFees", "POST", "/api/admin/accounts/:accountId/pricing/warm-category-fees"],
  ["listingDescription", "GET", "/api/admin/accounts/:accountId/listings/:itemId/description"],
  ["listingClassification", "GET", "/api/admin/accounts/:accountId/listing-classification"],
];
