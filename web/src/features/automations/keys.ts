// The automation keys, as the panel names them.
export const automationKeys = {
  automations: (accountId: string) => ["automations", accountId] as const,
  automationsAll: () => ["automations"] as const,
  rules: (accountId: string | null) => ["notification-rules", accountId] as const,
  rulesAll: () => ["notification-rules"] as const,
  activity: (accountId: string | null) => ["signal-rule-activity", accountId] as const,
  proposals: () => ["notification-rule-proposals"] as const,
  retro: (accountId: string, concernId: string, windowDays: number) => ["retroactive-concern-simulation", accountId, concernId, windowDays] as const,
};
