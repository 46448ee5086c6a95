// The requests of the review pieces. Every write here shows its own failure texts, so the global
// failure toast is suppressed; writes refresh what they change by key prefix.
import { queryOptions, useMutation, useQueryClient, type QueryClient } from "@tanstack/react-query";
import { panelApi } from "@/api/panel";
import { proposalKeys } from "./keys";

export const AUTONOMY_WINDOW_DAYS = 30;

export const autonomyMeasurementQuery = (accountId: string) =>
  queryOptions({
    queryKey: proposalKeys.autonomyMeasurement(accountId, AUTONOMY_WINDOW_DAYS),
    queryFn: () => panelApi.autonomyPolicyMeasurement(accountId, AUTONOMY_WINDOW_DAYS),
    retry: false,
  });

// A refresh already under way is joined, not restarted: a card and its screen both ask for one.
export function refreshQueues(client: QueryClient): Promise<void> {
  return Promise.all(
    proposalKeys.queues().map((queryKey) => client.invalidateQueries({ queryKey }, { cancelRefetch: false })),
  ).then(() => undefined);
}

const LOCAL = { errorHandledLocally: true } as const;

export function useProposalCardMutations() {
  const client = useQueryClient();
  // Not awaited: the card's buttons come back without waiting for the queues.
  const onSettled = () => void refreshQueues(client);
  return {
    approve: useMutation({ mutationFn: (id: string) => panelApi.approveProposal(id), meta: LOCAL, onSettled }),
    execute: useMutation({ mutationFn: (id: string) => panelApi.executeProposal(id), meta: LOCAL, onSettled }),
    reject: useMutation({
      mutationFn: ({ id, reason, category }: { id: string; reason: string; category: string }) => panelApi.rejectProposal(id, reason, category),
      meta: LOCAL,
      onSettled,
    }),
    remove: useMutation({ mutationFn: (id: string) => panelApi.deleteProposal(id), meta: LOCAL, onSettled }),
  };
}

export function useApproveSelected() {
  const client = useQueryClient();
  return useMutation({
    mutationFn: ({ ids, password }: { ids: string[]; password: string }) => panelApi.approveSelectedProposals(ids, password),
    meta: LOCAL,
    onSuccess: () => void refreshQueues(client),
  });
}

export function useSignAutonomyPolicy(accountId: string) {
  const client = useQueryClient();
  return useMutation({
    mutationFn: (body: { operationType: string; maxActionsPerHour: number; allAccounts: boolean }) =>
      panelApi.signAutonomyPolicy(accountId, body),
    meta: LOCAL,
    onSuccess: () => void client.invalidateQueries({ queryKey: proposalKeys.autonomyPolicies(accountId) }),
  });
}
