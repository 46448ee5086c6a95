// The pairing lists' keys, as the panel names them.
export const whatsappKeys = {
  pairings: () => ["whatsapp-pairings"] as const,
  accountPairings: (accountId: string) => ["account-whatsapp-owner-pairings", accountId] as const,
};
