// The requests of the review pieces. Every write here shows its own failure texts, so the global
// failure toast is suppressed; writes refresh what they change by key prefix.
import { queryOptions, useIsMutating, useMutation, useQueryClient, type QueryClient, type QueryKey } from "@tanstack/react-query";
import { reads } from "@/api/answer";
import { panelApi } from "@/api/panel";
import { proposalKeys } from "./keys";
import { BulkAnswer, MeasurementAnswer, ProposalQueue, type ProposalRows } from "./proposal-answers";

export const AUTONOMY_WINDOW_DAYS = 30;

export const autonomyMeasurementQuery = (accountId: string) =>
  queryOptions({
    queryKey: proposalKeys.autonomyMeasurement(accountId, AUTONOMY_WINDOW_DAYS),
    queryFn: () => panelApi.autonomyPolicyMeasurement(accountId, AUTONOMY_WINDOW_DAYS).then(reads(MeasurementAnswer)),
    retry: false,
  });

// A refresh already under way is joined, not restarted: a card and its screen both ask for one.
export function refreshQueues(client: QueryClient, queues: readonly QueryKey[] = proposalKeys.queues()): Promise<void> {
  return Promise.all(queues.map((queryKey) => client.invalidateQueries({ queryKey }, { cancelRefetch: false }))).then(() => undefined);
}

// What an approved card's action changes: the approved queue alone.
export const APPROVED_QUEUE_ONLY: readonly QueryKey[] = [proposalKeys.approvedAwaitingExecution()];

export const LOCAL = { errorHandledLocally: true } as const;

// Named, so that the dialog around the form can stay open while the request runs.
export const APPROVE_SELECTED_MUTATION = ["proposals", "approve-selected"] as const;
export const signAutonomyMutation = (accountId: string) => ["autonomy-policies", accountId, "sign"] as const;

export const useApproveSelectedRunning = () => useIsMutating({ mutationKey: APPROVE_SELECTED_MUTATION }) > 0;
export const useSignAutonomyRunning = (accountId: string) => useIsMutating({ mutationKey: signAutonomyMutation(accountId) }) > 0;

export function useApproveSelected() {
  const client = useQueryClient();
  return useMutation({
    mutationKey: APPROVE_SELECTED_MUTATION,
    mutationFn: ({ ids, password }: { ids: string[]; password: string }) =>
      panelApi.approveSelectedProposals(ids, password).then(reads(BulkAnswer)),
    meta: LOCAL,
    // An answer that could not be read may follow approvals that happened: the queues are asked again.
    onSettled: () => void refreshQueues(client),
  });
}

export function useSignAutonomyPolicy(accountId: string) {
  const client = useQueryClient();
  return useMutation({
    mutationKey: signAutonomyMutation(accountId),
    mutationFn: (body: { operationType: string; maxActionsPerHour: number; allAccounts: boolean }) =>
      panelApi.signAutonomyPolicy(accountId, body),
    meta: LOCAL,
    onSuccess: () => void client.invalidateQueries({ queryKey: proposalKeys.autonomyPolicies(accountId) }),
  });
}

// The two queues, as the navigation badge and every screen that reviews proposals read them.
export const PENDING_PROPOSALS_LIMIT = 50;
export const APPROVED_PROPOSALS_LIMIT = 50;

// Each queue is cached as read (the rows and how many were left out); most readers want the rows.
const rows = (queue: ProposalRows) => queue.rows;

const pendingRows = () =>
  queryOptions({
    queryKey: proposalKeys.pending(),
    queryFn: () => panelApi.proposalsPending<unknown>(PENDING_PROPOSALS_LIMIT).then(reads(ProposalQueue)),
    retry: false,
  });

const approvedRows = () =>
  queryOptions({
    queryKey: proposalKeys.approvedAwaitingExecution(),
    queryFn: () => panelApi.proposalsApprovedAwaitingExecution<unknown>(APPROVED_PROPOSALS_LIMIT).then(reads(ProposalQueue)),
  });

export const pendingProposalsQuery = () => queryOptions({ ...pendingRows(), select: rows });
export const approvedProposalsQuery = () => queryOptions({ ...approvedRows(), select: rows });

// The same queues with the count of what was left out, for a section that says it.
export const pendingProposalRowsQuery = pendingRows;
export const approvedProposalRowsQuery = approvedRows;
