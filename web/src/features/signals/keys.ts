// The signal lists' keys, as the panel's other clients name them; a triage refreshes them all.
export const signalKeys = {
  all: () => ["signals"] as const,
  list: (accountId: string | undefined) => ["signals", accountId ?? "all"] as const,
};
