// A decision case as the case lists deliver it (camel-case keys), read defensively from the answer.
import { id, rowsOf, v } from "@/api/answer";

export interface CaseSummary {
  id: string;
  accountId: string;
  accountName: string;
  title: string;
  status: string;
  priority: string;
  summary: string | null;
  sourceType: string;
  assignedTo: string | null;
  assignedName: string | null;
  dueAt: string | null;
  updatedAt: string | null;
  operationProposalId: string | null;
}

const text = (value: unknown): string => (typeof value === "string" ? value : "");
// Ids may come as whole numbers; a date or a name may not.
const key = (value: unknown): string => (Number.isSafeInteger(value) ? String(value) : text(value));
const blankAsNull = (t: string): string | null => (t.trim() === "" ? null : t);
const optionalText = (value: unknown): string | null => blankAsNull(text(value));
const optionalKey = (value: unknown): string | null => blankAsNull(key(value));

export function readCaseSummary(record: Record<string, unknown>): CaseSummary {
  return {
    id: key(record.id),
    accountId: key(record.accountId),
    accountName: text(record.accountName),
    title: text(record.title),
    status: text(record.status),
    priority: text(record.priority),
    summary: optionalText(record.summary),
    sourceType: text(record.sourceType),
    assignedTo: optionalKey(record.assignedTo),
    assignedName: optionalText(record.assignedName),
    dueAt: optionalText(record.dueAt),
    updatedAt: optionalText(record.updatedAt),
    operationProposalId: optionalKey(record.operationProposalId),
  };
}

// The list must be a list; a case without an id cannot be opened, so it is left out and counted.
export const CaseListShape = rowsOf(
  v.pipe(v.looseObject({ id: v.union([id(), v.pipe(v.number(), v.transform(String))]) }), v.transform((record) => readCaseSummary(record))),
);
