// A decision case as the case lists deliver it (camel-case keys), read defensively from the answer.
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

const isRecord = (value: unknown): value is Record<string, unknown> => typeof value === "object" && value !== null && !Array.isArray(value);
const text = (value: unknown): string => (typeof value === "string" ? value : typeof value === "number" ? String(value) : "");
const optionalText = (value: unknown): string | null => {
  const t = text(value);
  return t.trim() === "" ? null : t;
};

export function readCaseSummary(record: Record<string, unknown>): CaseSummary {
  return {
    id: text(record.id),
    accountId: text(record.accountId),
    accountName: text(record.accountName),
    title: text(record.title),
    status: text(record.status),
    priority: text(record.priority),
    summary: optionalText(record.summary),
    sourceType: text(record.sourceType),
    assignedTo: optionalText(record.assignedTo),
    assignedName: optionalText(record.assignedName),
    dueAt: optionalText(record.dueAt),
    updatedAt: optionalText(record.updatedAt),
    operationProposalId: optionalText(record.operationProposalId),
  };
}

// The list of an answer; anything that is not a record with an id is left out.
export const readCaseList = (answer: unknown): CaseSummary[] =>
  Array.isArray(answer) ? answer.filter(isRecord).map(readCaseSummary).filter((c) => c.id !== "") : [];
