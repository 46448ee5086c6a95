// Pure rules of the WhatsApp pairing screen: which account the invite card is for.

// The chosen account while it still exists, else the shell's default pick.
export function inviteAccountId(accountIds: readonly string[], chosen: string | null, fallback: string | null): string | null {
  if (chosen !== null && accountIds.includes(chosen)) return chosen;
  if (fallback !== null && accountIds.includes(fallback)) return fallback;
  return accountIds[0] ?? null;
}
