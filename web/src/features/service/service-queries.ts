// Customer service's reads and writes: cases and their triage, members, reputation and plans.
import { queryOptions, useMutation, useQueryClient } from "@tanstack/react-query";
import { panelApi } from "@/api/panel";
import type { ServiceCaseChange } from "@/api/panel/service";
import type { ResolvedRange } from "@/ui/charts/period";
import { serviceKeys } from "./keys";
import type { Member, RecoveryPlan, ReputationOverview, ServiceCase } from "./service-rules";

const list = <T>(value: unknown): T[] => (Array.isArray(value) ? (value as T[]) : []);
const field = (answer: unknown, key: string): unknown =>
  typeof answer === "object" && answer !== null ? (answer as Record<string, unknown>)[key] : undefined;

export function serviceCasesQuery(accountId: string, workflowStatus: string, priority: string) {
  return queryOptions({
    queryKey: serviceKeys.cases(accountId, workflowStatus, priority),
    queryFn: async () => {
      const answer = await panelApi.serviceCenterCases(accountId, { ...(workflowStatus ? { workflowStatus } : {}), ...(priority ? { priority } : {}) });
      return list<ServiceCase>(field(answer, "cases"));
    },
  });
}

export function accountMembersQuery(accountId: string) {
  return queryOptions({
    queryKey: serviceKeys.members(accountId),
    queryFn: async () => list<Member>(await panelApi.accountMembers<unknown>(accountId)),
  });
}

export function reputationOverviewQuery(accountId: string, range: ResolvedRange) {
  return queryOptions({
    queryKey: serviceKeys.reputation(accountId, range.dateFrom, range.dateTo),
    queryFn: async () => ((await panelApi.reputationOverview(accountId, range)) ?? {}) as ReputationOverview,
  });
}

export function recoveryPlansQuery(accountId: string) {
  return queryOptions({
    queryKey: serviceKeys.plans(accountId),
    queryFn: async () => list<RecoveryPlan>(await panelApi.reputationRecoveryPlans<unknown>(accountId)),
  });
}

// The screens show these failures themselves, inline.
const LOCAL = { errorHandledLocally: true } as const;

export function useSyncServiceCenter(accountId: string) {
  const client = useQueryClient();
  return useMutation({
    mutationFn: async () => {
      const answer = await panelApi.syncServiceCenter(accountId);
      return { snapshots: field(answer, "snapshots"), normalizedCases: field(answer, "normalizedCases") };
    },
    meta: LOCAL,
    onSuccess: () => client.invalidateQueries({ queryKey: serviceKeys.casesOfAccount(accountId) }),
  });
}

export function useUpdateServiceCase(accountId: string, caseId: string) {
  const client = useQueryClient();
  return useMutation({
    mutationFn: async (change: ServiceCaseChange) => {
      const policy = field(await panelApi.updateServiceCase(caseId, change), "policy");
      return typeof policy === "string" ? policy : "";
    },
    meta: LOCAL,
    onSuccess: () => client.invalidateQueries({ queryKey: serviceKeys.casesOfAccount(accountId) }),
  });
}

export function useCreateRecoveryPlan(accountId: string) {
  const client = useQueryClient();
  return useMutation({
    mutationFn: async (period: { dateFrom?: string; dateTo?: string }) => {
      const answer = field(await panelApi.createReputationRecoveryPlan(accountId, period), "period");
      return { from: field(answer, "from") as string | undefined, to: field(answer, "to") as string | undefined };
    },
    meta: LOCAL,
    onSuccess: () => client.invalidateQueries({ queryKey: serviceKeys.plans(accountId) }),
  });
}
