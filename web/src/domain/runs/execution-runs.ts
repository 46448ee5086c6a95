// The request-cache entries of execution runs. Both poll every 2,000 ms while a run is active and
// stop by themselves when none is.
import { queryOptions } from "@tanstack/react-query";
import { reads } from "@/api/answer";
import { panelApi } from "@/api/panel";
import { runKeys } from "./keys";
import { ApprovedBatchList, RunDetailShape, RunList, type RunDetail, type RunRows, type RunSummary } from "./run-answers";
import { isRunActive } from "./run-texts";

export const RUN_POLL_MS = 2000;
export const RUNS_LIST_LIMIT = 10;

// The list is cached as read (the runs and how many were left out); the top strip wants the runs.
const runRows = () =>
  queryOptions({
    queryKey: runKeys.list(),
    queryFn: () => panelApi.proposalExecutionRuns<unknown>(RUNS_LIST_LIMIT).then(reads(RunList)),
    retry: false,
    refetchInterval: (query) => (query.state.data?.rows.some(isRunActive) ? RUN_POLL_MS : false),
  });

export const proposalExecutionRunsQuery = () => queryOptions({ ...runRows(), select: (list: RunRows) => list.rows });
// The same list with the count of runs left out, for the screen that says it.
export const proposalExecutionRunRowsQuery = runRows;

export function proposalExecutionRunQuery(runId: string) {
  return queryOptions({
    queryKey: runKeys.run(runId),
    queryFn: () => panelApi.proposalExecutionRun(runId).then(reads(RunDetailShape)),
    staleTime: RUN_POLL_MS,
    refetchInterval: (query) => (isRunActive(query.state.data) ? RUN_POLL_MS : false),
  });
}

export const APPROVED_BATCHES_LIMIT = 20;

export function approvedBatchesQuery() {
  return queryOptions({
    queryKey: runKeys.approvedBatches(),
    queryFn: () => panelApi.proposalBatches<unknown>({ status: "approved", limit: APPROVED_BATCHES_LIMIT }).then(reads(ApprovedBatchList)),
  });
}

// The run list with a run just put in the queue at its head, in the list's shape, without an
// older entry of the same run.
export function withEnqueuedRun(list: RunRows | undefined, run: RunDetail): RunRows {
  const { runId, status, scope, createdAt, total, counts, progress } = run;
  const summary: RunSummary = { runId, status, scope, createdAt, total, counts, progress };
  return { rows: [summary, ...(list?.rows ?? []).filter((entry) => entry.runId !== runId)], leftOut: list?.leftOut ?? 0 };
}
