// The shapes the proposal endpoints answer in, read where each answer arrives: the queues, a
// card's approval and execution, the bulk approvals and the autonomy measurement. An answer that
// is not the object or list read fails as its request; inside it, what cannot be read is absent.
import { id, listOf, num, object, rowsField, rowsOf, text, type Read } from "@/api/answer";
import { fieldValues, ProposalShape } from "./proposal";

// A queue: the proposals it can draw, and how many it left out for want of an id.
export const ProposalQueue = rowsOf(ProposalShape);
export type ProposalRows = Read<typeof ProposalQueue>;

// `status` "approved", or the counts of a proposal that needs more approvals.
export const ApprovalAnswer = object({ status: text(), approvalCount: num(), requiredApprovals: num() });
export type Approval = Read<typeof ApprovalAnswer>;

// `ok` and the evidence of what was applied, kept as it came for the evidence panel.
export const ExecutionAnswer = fieldValues();

// One proposal's outcome in a bulk approval; a result that names no proposal cannot be told apart.
export const BulkResultShape = object({ proposalId: id(), outcome: text(), detail: text() });
export type BulkResultItem = Read<typeof BulkResultShape>;
export const BulkAnswer = object({ results: rowsField(BulkResultShape) });
export type BulkResults = Read<typeof BulkAnswer>["results"];

// The account's measured history per kind; a row that names no kind is not read.
export const MeasurementAnswer = object({
  rows: listOf(
    object({ operationType: id(), approvedCount: num(), autoApprovedCount: num(), executedCount: num(), failedCount: num() }),
  ),
});
export type Measurement = Read<typeof MeasurementAnswer>;
