// The panel's own clients name the vault record's key; it is kept.
export const brainVaultKeys = {
  vault: () => ["brain-vault"] as const,
};
