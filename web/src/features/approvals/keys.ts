// The approvals screen's own keys; the proposal queues' and the cases' come from their domains.
// The panel names these two, so they keep its names.
export const approvalKeys = {
  verifications: () => ["outcome-verifications", "pending"] as const,
  deletableCounts: () => ["proposal-deletable-count"] as const,
  deletableCount: (accountId: string | null, statusesPart: string) => ["proposal-deletable-count", accountId ?? "todas-as-contas", statusesPart] as const,
};
