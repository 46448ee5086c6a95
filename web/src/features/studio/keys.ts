// The studio's cache entries, under the names the panel's other clients use.
export const studioKeys = {
  descriptionCoverage: (accountId: string) => ["listing-description-coverage", accountId] as const,
  drafts: (accountId: string) => ["listing-drafts", accountId] as const,
  draft: (accountId: string, draftId: string) => ["listing-draft", accountId, draftId] as const,
  draftVersions: (accountId: string, draftId: string) => ["listing-draft-versions", accountId, draftId] as const,
};
