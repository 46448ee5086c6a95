// Customer service's reads and writes: cases and their triage, members, reputation and plans. Each
// answer is read with its shape where it arrives (service-answers.ts).
import { queryOptions, useMutation, useQueryClient } from "@tanstack/react-query";
import { readAnswer, reads } from "@/api/answer";
import { panelApi } from "@/api/panel";
import type { ServiceCaseChange } from "@/api/panel/service";
import type { ResolvedRange } from "@/ui/charts/period";
import { serviceKeys } from "./keys";
import {
  CaseChangeAnswer,
  CasesAnswer,
  MembersAnswer,
  PlanCreatedAnswer,
  RecoveryPlansAnswer,
  ReputationOverviewAnswer,
  SyncAnswer,
} from "./service-answers";

export function serviceCasesQuery(accountId: string, workflowStatus: string, priority: string) {
  return queryOptions({
    queryKey: serviceKeys.cases(accountId, workflowStatus, priority),
    queryFn: async () => {
      const answer = await panelApi.serviceCenterCases(accountId, { ...(workflowStatus ? { workflowStatus } : {}), ...(priority ? { priority } : {}) });
      return readAnswer(CasesAnswer, answer).cases;
    },
  });
}

export function accountMembersQuery(accountId: string) {
  return queryOptions({
    queryKey: serviceKeys.members(accountId),
    queryFn: () => panelApi.accountMembers<unknown>(accountId).then(reads(MembersAnswer)),
  });
}

export function reputationOverviewQuery(accountId: string, range: ResolvedRange) {
  return queryOptions({
    queryKey: serviceKeys.reputation(accountId, range.dateFrom, range.dateTo),
    queryFn: () => panelApi.reputationOverview(accountId, range).then(reads(ReputationOverviewAnswer)),
  });
}

export function recoveryPlansQuery(accountId: string) {
  return queryOptions({
    queryKey: serviceKeys.plans(accountId),
    queryFn: () => panelApi.reputationRecoveryPlans<unknown>(accountId).then(reads(RecoveryPlansAnswer)),
  });
}

// The screens show these failures themselves, inline.
const LOCAL = { errorHandledLocally: true } as const;

export function useSyncServiceCenter(accountId: string) {
  const client = useQueryClient();
  return useMutation({
    mutationFn: () => panelApi.syncServiceCenter(accountId).then(reads(SyncAnswer)),
    meta: LOCAL,
    onSuccess: () => client.invalidateQueries({ queryKey: serviceKeys.casesOfAccount(accountId) }),
  });
}

export function useUpdateServiceCase(accountId: string, caseId: string) {
  const client = useQueryClient();
  return useMutation({
    mutationFn: async (change: ServiceCaseChange) => readAnswer(CaseChangeAnswer, await panelApi.updateServiceCase(caseId, change)).policy ?? "",
    meta: LOCAL,
    onSuccess: () => client.invalidateQueries({ queryKey: serviceKeys.casesOfAccount(accountId) }),
  });
}

export function useCreateRecoveryPlan(accountId: string) {
  const client = useQueryClient();
  return useMutation({
    mutationFn: async (period: { dateFrom?: string; dateTo?: string }) => {
      const { period: created } = readAnswer(PlanCreatedAnswer, await panelApi.createReputationRecoveryPlan(accountId, period));
      return { from: created?.from, to: created?.to };
    },
    meta: LOCAL,
    onSuccess: () => client.invalidateQueries({ queryKey: serviceKeys.plans(accountId) }),
  });
}
