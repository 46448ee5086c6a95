// The shapes of the approvals screen's own answers: the measured results, the clean-up's count and
// summary, undo and execute-all results. An answer that is not the object or list read fails as its
// request; inside it, a field that cannot be read is absent. Undo and execute-all answer results
// in the bulk approvals' shape.
import { flag, id, num, object, record, rowsOf, text, v, type Read } from "@/api/answer";
import { fieldValues } from "@/domain/proposals/proposal";

// A result is acted on by its id; marking it seen also needs its account, undoing it its proposal,
// and without them the card offers no such button.
export const VerificationShape = object({
  id: id(),
  accountId: text(),
  accountName: text(),
  proposalId: text(),
  operationType: text(),
  itemId: text(),
  itemTitle: text(),
  itemThumbnailUrl: text(),
  stockMode: text(),
  status: text(),
  hasMeasurableSignal: flag(),
  visitsBefore: num(),
  visitsAfter: num(),
  salesUnitsBefore: num(),
  salesUnitsAfter: num(),
  description: record({ title: text(), message: text() }),
});
export type OutcomeVerification = Read<typeof VerificationShape>;
export const VerificationList = rowsOf(VerificationShape);
export type VerificationRows = Read<typeof VerificationList>;

// No count reads as unknown: the confirmation then speaks of "TODAS".
export const CleanupCountAnswer = object({ total: num() });

// Only counts that read as numbers are kept per status.
export const CleanupAnswer = object({
  deleted: num(),
  byStatus: v.fallback(v.optional(v.pipe(fieldValues(), v.record(v.string(), num()))), undefined),
});
export type CleanupResult = Read<typeof CleanupAnswer>;
