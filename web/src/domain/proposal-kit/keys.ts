// The proposal kit's cache keys, as the panel's other clients name them.
export const proposalKitKeys = {
  capabilities: (accountId: string) => ["admin-capabilities", accountId] as const,
  pickerSearch: (accountId: string, text: string) => ["item-picker-search", accountId, text] as const,
};
