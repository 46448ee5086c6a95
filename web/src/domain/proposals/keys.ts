// The proposal queues' keys, shared by the navigation badge and the screens that act on proposals,
// and the autonomy policies of an account. Writes invalidate by prefix.
export const proposalKeys = {
  all: () => ["proposals"] as const,
  pending: () => ["proposals", "pending"] as const,
  approvedAwaitingExecution: () => ["proposals", "approved-awaiting-execution"] as const,
  // Both queues a review can move a proposal between.
  queues: () => [proposalKeys.pending(), proposalKeys.approvedAwaitingExecution()] as const,
  autonomyPolicies: (accountId: string) => ["autonomy-policies", accountId] as const,
  autonomyMeasurement: (accountId: string, windowDays: number) => ["autonomy-policies", accountId, "measurement", windowDays] as const,
};
