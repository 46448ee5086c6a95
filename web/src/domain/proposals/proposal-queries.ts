// The requests of the review pieces. Every write here shows its own failure texts, so the global
// failure toast is suppressed; writes refresh what they change by key prefix.
import { queryOptions, useIsMutating, useMutation, useQueryClient, type QueryClient } from "@tanstack/react-query";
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
