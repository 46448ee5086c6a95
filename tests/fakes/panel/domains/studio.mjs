// The listing studio: description coverage, content audits, drafts and clones.

export const ROUTES = [
  ["listingDrafts", "GET", "/api/admin/accounts/:accountId/listing-drafts"],
  ["listingDraft", "GET", "/api/admin/accounts/:accountId/listing-drafts/:draftId"],
  ["listingDraftVersions", "GET", "/api/admin/accounts/:accountId/listing-drafts/:draftId/versions"],
  ["listingDescriptionCoverage", "GET", "/api/admin/accounts/:accountId/listings-description-coverage"],
  ["auditListingContent", "POST", "/api/admin/accounts/:accountId/listing-studio/audits"],
  ["cloneListingToDraft", "POST", "/api/admin/accounts/:accountId/listing-clones"],
];
