// The execution runs' keys: the top strip's indicator and the runs screen read the same ones.
export const runKeys = {
  list: () => ["proposal-execution-runs"] as const,
  run: (runId: string) => ["proposal-execution-run", runId] as const,
  approvedBatches: () => ["proposal-batches", "approved"] as const,
};
