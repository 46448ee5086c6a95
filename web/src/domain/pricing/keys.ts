// The listing panels' cache entries; the panel's other clients name these keys.
export const pricingKeys = {
  pricing: (accountId: string, itemId: string) => ["pricing", accountId, itemId] as const,
  description: (accountId: string, itemId: string) => ["listing-description", accountId, itemId] as const,
};
