// The request-cache entries of execution runs. Both poll every 2,000 ms while a run is active and
// stop by themselves when none is.
import { queryOptions } from "@tanstack/react-query";
import { panelApi } from "@/api/panel";
import { runKeys } from "./keys";
import { isRunActive, type ApprovedBatch, type ExecutionRun } from "./run-texts";

export const RUN_POLL_MS = 2000;
export const RUNS_LIST_LIMIT = 10;

async function runList(): Promise<ExecutionRun[]> {
  const runs = await panelApi.proposalExecutionRuns<unknown>(RUNS_LIST_LIMIT);
  return Array.isArray(runs) ? (runs as ExecutionRun[]) : [];
}

export function proposalExecutionRunsQuery() {
  return queryOptions({
    queryKey: runKeys.list(),
    queryFn: runList,
    retry: false,
    refetchInterval: (query) => ((query.state.data ?? []).some(isRunActive) ? RUN_POLL_MS : false),
  });
}

export function proposalExecutionRunQuery(runId: string) {
  return queryOptions({
    queryKey: runKeys.run(runId),
    queryFn: () => panelApi.proposalExecutionRun(runId) as Promise<ExecutionRun>,
    staleTime: RUN_POLL_MS,
    refetchInterval: (query) => (isRunActive(query.state.data) ? RUN_POLL_MS : false),
  });
}

export const APPROVED_BATCHES_LIMIT = 20;

export function approvedBatchesQuery() {
  return queryOptions({
    queryKey: runKeys.approvedBatches(),
    queryFn: async () => {
      const batches = await panelApi.proposalBatches<unknown>({ status: "approved", limit: APPROVED_BATCHES_LIMIT });
      return Array.isArray(batches) ? (batches as ApprovedBatch[]) : [];
    },
  });
}

// The run list with a run just put in the queue at its head, in the list's shape, without an
// older entry of the same run.
export function withEnqueuedRun(list: readonly ExecutionRun[] | undefined, run: ExecutionRun): ExecutionRun[] {
  const { runId, status, scope, createdAt, total, counts, progress } = run;
  const summary: ExecutionRun = { runId, status, scope, createdAt, total, counts, progress };
  return [summary, ...(list ?? []).filter((entry) => entry.runId !== runId)];
}
