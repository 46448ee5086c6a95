// The shapes the execution-run endpoints answer in, read where each answer arrives. A run is
// known by its id; its counts and progress are numbers or absent, never made up.
import { id, listOf, num, object, record, rowsField, rowsOf, text, type Read } from "@/api/answer";

const counts = record({ queued: num(), running: num(), done: num(), failed: num(), cancelled: num() });

const runEntries = {
  runId: id(),
  status: text(),
  createdAt: text(),
  finishedAt: text(),
  scope: record({ label: text(), batchId: text(), accountId: text() }),
  total: num(),
  counts,
  progress: record({ done: num(), total: num(), percent: num() }),
};

// A run as the list gives it.
export const RunSummaryShape = object(runEntries);
export type RunSummary = Read<typeof RunSummaryShape>;
export const RunList = rowsOf(RunSummaryShape);
export type RunRows = Read<typeof RunList>;

// An item is drawn, not acted on: any record reads, its fields absent when unreadable.
const RunItemShape = object({
  proposalId: text(),
  position: num(),
  state: text(),
  targetId: text(),
  targetTitle: text(),
  targetThumbnailUrl: text(),
  operationType: text(),
  riskLevel: text(),
  accountName: text(),
  error: text(),
});
export type RunItemRow = Read<typeof RunItemShape>;

const FailureGroupShape = object({ reason: text(), count: num() });
export type FailureGroup = Read<typeof FailureGroupShape>;

// One run followed in detail, and the answer of putting a new one in the queue.
export const RunDetailShape = object({ ...runEntries, items: rowsField(RunItemShape), failedByReason: rowsField(FailureGroupShape) });
export type RunDetail = Read<typeof RunDetailShape>;

// Choosing a batch sends its id and its account: a batch without both cannot be chosen.
const ApprovedBatchShape = object({
  batchId: id(),
  label: text(),
  accountId: id(),
  accountName: text(),
  approved: num(),
  pendingApproval: num(),
  total: num(),
  operationTypes: listOf(object({ operationType: text(), count: num() })),
  riskCounts: record({ fiscal: num(), high: num() }),
});
export type ApprovedBatchRow = Read<typeof ApprovedBatchShape>;
export const ApprovedBatchList = rowsOf(ApprovedBatchShape);
export type ApprovedBatchRows = Read<typeof ApprovedBatchList>;

// How many items the stop took off the queue.
export const CancelAnswer = object({ cancelled: num() });
