// The case, the people who may hold it, and its writes. Every write shows its own failure where
// it was made, and refreshes the case and every case list.
import { queryOptions, useMutation, useQueryClient, type QueryClient } from "@tanstack/react-query";
import { reads } from "@/api/answer";
import { panelApi } from "@/api/panel";
import type { CaseChange } from "@/api/panel/decision-cases";
import { caseKeys } from "@/domain/cases/keys";
import { proposalKeys } from "@/domain/proposals/keys";
import { CaseDetailShape, PlatformUsersShape } from "./case-detail";
import type { ProposalPayload } from "./case-form";
import { caseScreenKeys } from "./keys";

export const decisionCaseQuery = (caseId: string) =>
  queryOptions({ queryKey: caseKeys.detail(caseId), queryFn: () => panelApi.decisionCase(caseId).then(reads(CaseDetailShape)) });

export const platformUsersQuery = () =>
  queryOptions({
    queryKey: caseScreenKeys.platformUsers(),
    queryFn: () => panelApi.platformUsers<unknown>().then(reads(PlatformUsersShape)),
    retry: false,
  });

const LOCAL = { errorHandledLocally: true } as const;

export function refreshCase(client: QueryClient, caseId: string): Promise<void> {
  return Promise.all([
    client.invalidateQueries({ queryKey: caseKeys.detail(caseId) }),
    client.invalidateQueries({ queryKey: caseKeys.lists() }),
  ]).then(() => undefined);
}

export function useUpdateCase(caseId: string) {
  const client = useQueryClient();
  return useMutation({
    mutationFn: (change: CaseChange) => panelApi.updateDecisionCase(caseId, change),
    meta: LOCAL,
    onSuccess: () => refreshCase(client, caseId),
  });
}

export function useAddComment(caseId: string) {
  const client = useQueryClient();
  return useMutation({
    mutationFn: (body: string) => panelApi.addDecisionCaseComment(caseId, body),
    meta: LOCAL,
    onSuccess: () => refreshCase(client, caseId),
  });
}

export function useCreateCaseProposal(caseId: string) {
  const client = useQueryClient();
  return useMutation({
    mutationFn: (payload: ProposalPayload) => panelApi.createDecisionCaseProposal(caseId, { ...payload }),
    meta: LOCAL,
    onSuccess: () =>
      Promise.all([client.invalidateQueries({ queryKey: proposalKeys.pending() }), refreshCase(client, caseId)]).then(() => undefined),
  });
}
