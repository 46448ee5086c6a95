// The requests of the approvals screen beyond the proposal queues: measured results, the open
// cases and the clean-up's count.
import { queryOptions } from "@tanstack/react-query";
import { panelApi } from "@/api/panel";
import { decisionCasesQuery } from "@/domain/cases/case-queries";
import { QUEUE_LIMIT, cleanupCountKeyPart, canonicalStatuses } from "./approvals-rules";
import { approvalKeys } from "./keys";

export interface OutcomeVerification {
  id: string;
  accountId: string;
  accountName: string;
  proposalId: string;
  operationType: string;
  itemId: string;
  itemTitle: string | null;
  itemThumbnailUrl: string | null;
  stockMode: string | null;
  status: string;
  hasMeasurableSignal: boolean;
  visitsBefore: number | null;
  visitsAfter: number | null;
  salesUnitsBefore: number | null;
  salesUnitsAfter: number | null;
  description: { title: string; message: string };
}

const isRecord = (value: unknown): value is Record<string, unknown> => typeof value === "object" && value !== null && !Array.isArray(value);
const text = (value: unknown) => (typeof value === "string" ? value : typeof value === "number" ? String(value) : "");
const optional = (value: unknown) => (typeof value === "string" && value.trim() !== "" ? value : null);
const reading = (value: unknown) => (typeof value === "number" && Number.isFinite(value) ? value : null);

export function readVerification(v: Record<string, unknown>): OutcomeVerification {
  const description = isRecord(v.description) ? v.description : {};
  return {
    id: text(v.id),
    accountId: text(v.accountId),
    accountName: text(v.accountName),
    proposalId: text(v.proposalId),
    operationType: text(v.operationType),
    itemId: text(v.itemId),
    itemTitle: optional(v.itemTitle),
    itemThumbnailUrl: optional(v.itemThumbnailUrl),
    stockMode: optional(v.stockMode),
    status: text(v.status),
    hasMeasurableSignal: v.hasMeasurableSignal === true,
    visitsBefore: reading(v.visitsBefore),
    visitsAfter: reading(v.visitsAfter),
    salesUnitsBefore: reading(v.salesUnitsBefore),
    salesUnitsAfter: reading(v.salesUnitsAfter),
    description: { title: text(description.title), message: text(description.message) },
  };
}

export const verificationsQuery = () =>
  queryOptions({
    queryKey: approvalKeys.verifications(),
    queryFn: async () => {
      const list = await panelApi.outcomeVerificationsPending<unknown>(QUEUE_LIMIT);
      return Array.isArray(list) ? list.filter(isRecord).map(readVerification).filter((v) => v.id !== "") : [];
    },
  });

export const openCasesQuery = () => decisionCasesQuery("open", undefined, QUEUE_LIMIT);

// Null when the answer has no count: the confirm step then speaks of "TODAS".
export const cleanupCountQuery = (accountId: string | null, statuses: readonly string[]) =>
  queryOptions({
    queryKey: approvalKeys.deletableCount(accountId, cleanupCountKeyPart(statuses)),
    queryFn: async () => {
      const answer = await panelApi.cleanupProposalCount(canonicalStatuses(statuses), accountId ?? undefined);
      const total = isRecord(answer) ? answer.total : undefined;
      return typeof total === "number" && Number.isFinite(total) ? total : null;
    },
    retry: false,
    enabled: statuses.length > 0,
  });
