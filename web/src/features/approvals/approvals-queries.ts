// The requests of the approvals screen beyond the proposal queues: measured results, the open
// cases and the clean-up's count.
import { queryOptions } from "@tanstack/react-query";
import { reads } from "@/api/answer";
import { panelApi } from "@/api/panel";
import { decisionCasesQuery } from "@/domain/cases/case-queries";
import { CleanupCountAnswer, VerificationList } from "./approvals-answers";
import { QUEUE_LIMIT, cleanupCountKeyPart, canonicalStatuses } from "./approvals-rules";
import { approvalKeys } from "./keys";

export const verificationsQuery = () =>
  queryOptions({
    queryKey: approvalKeys.verifications(),
    queryFn: () => panelApi.outcomeVerificationsPending<unknown>(QUEUE_LIMIT).then(reads(VerificationList)),
  });

export const openCasesQuery = () => decisionCasesQuery("open", undefined, QUEUE_LIMIT);

// Null when the answer has no count: the confirm step then speaks of "TODAS".
export const cleanupCountQuery = (accountId: string | null, statuses: readonly string[]) =>
  queryOptions({
    queryKey: approvalKeys.deletableCount(accountId, cleanupCountKeyPart(statuses)),
    queryFn: async () => {
      const { total } = await panelApi.cleanupProposalCount(canonicalStatuses(statuses), accountId ?? undefined).then(reads(CleanupCountAnswer));
      return total ?? null;
    },
    retry: false,
    enabled: statuses.length > 0,
  });
