// The requests of the review pieces. Every write here shows its own failure texts, so the global
// failure toast is suppressed; writes refresh what they change by key prefix.
import { queryOptions, useIsMutating, useMutation, useQueryClient, type QueryClient, type QueryKey } from "@tanstack/react-query";
import { panelApi } from "@/api/panel";
import { proposalKeys } from "./keys";
import type { Proposal } from "./proposal";

export const AUTONOMY_WINDOW_DAYS = 30;

export const autonomyMeasurementQuery = (accountId: string) =>
  queryOptions({
    queryKey: proposalKeys.autonomyMeasurement(accountId, AUTONOMY_WINDOW_DAYS),
    queryFn: () => panelApi.autonomyPolicyMeasurement(accountId, AUTONOMY_WINDOW_DAYS),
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
    mutationFn: ({ ids, password }: { ids: string[]; password: string }) => panelApi.approveSelectedProposals(ids, password),
    meta: LOCAL,
    onSuccess: () => void refreshQueues(client),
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

const proposalList = (answer: unknown): Proposal[] => (Array.isArray(answer) ? (answer as Proposal[]) : []);

export const pendingProposalsQuery = () =>
  queryOptions({
    queryKey: proposalKeys.pending(),
    queryFn: async () => proposalList(await panelApi.proposalsPending<unknown>(PENDING_PROPOSALS_LIMIT)),
    retry: false,
  });

export const approvedProposalsQuery = () =>
  queryOptions({
    queryKey: proposalKeys.approvedAwaitingExecution(),
    queryFn: async () => proposalList(await panelApi.proposalsApprovedAwaitingExecution<unknown>(APPROVED_PROPOSALS_LIMIT)),
  });
