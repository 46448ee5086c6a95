// The client detail's requests. Revoking shows its own failure; resetting a breaker leaves it to
// the shared failure toast under the breaker's name.
import { infiniteQueryOptions, queryOptions, useMutation, useQueryClient } from "@tanstack/react-query";
import { panelApi } from "@/api/panel";
import { toApiError } from "@/api/errors";
import { toast } from "@/core/toasts";
import { breakerErrorSubject, breakerKey, revokedToast, TIMELINE_PAGE_SIZE, timelineSources, type TimelineFilterCode } from "./client-detail-rules";
import { clientDetailKeys } from "./keys";
import type { ApiUsagePoint, AutonomyPolicyRecord, CircuitBreakerStatus, Management, TimelinePage } from "./management";

const list = <T,>(answer: unknown): T[] => (Array.isArray(answer) ? (answer as T[]) : []);

export const managementQuery = (accountId: string, dateFrom: string, dateTo: string) =>
  queryOptions({
    queryKey: clientDetailKeys.management(accountId, dateFrom, dateTo),
    queryFn: () => panelApi.management<Management>(accountId, { dateFrom, dateTo }),
  });

export const apiUsageQuery = (accountId: string, hours: number) =>
  queryOptions({
    queryKey: clientDetailKeys.apiUsage(accountId, hours),
    queryFn: async () => list<ApiUsagePoint>(await panelApi.accountApiUsage<unknown>(accountId, hours)),
  });

export const timelineQuery = (meliUserId: string, dateFrom: string, dateTo: string, filter: TimelineFilterCode) =>
  infiniteQueryOptions({
    queryKey: clientDetailKeys.timeline(meliUserId, dateFrom, dateTo, filter),
    queryFn: async ({ pageParam }): Promise<TimelinePage> => {
      const page = await panelApi.accountTimeline<Partial<TimelinePage> | null>(meliUserId, {
        dateFrom,
        dateTo,
        sources: timelineSources(filter),
        cursor: pageParam,
        limit: TIMELINE_PAGE_SIZE,
      });
      return { events: list(page?.events), nextCursor: page?.nextCursor ?? null };
    },
    initialPageParam: undefined as string | undefined,
    getNextPageParam: (last) => last.nextCursor || undefined,
  });

export const autonomyPoliciesQuery = (accountId: string) =>
  queryOptions({
    queryKey: clientDetailKeys.autonomyPolicies(accountId),
    queryFn: async () => list<AutonomyPolicyRecord>(await panelApi.autonomyPolicies<unknown>(accountId)),
  });

export const circuitBreakerQuery = (accountId: string, kind: string) =>
  queryOptions({
    queryKey: clientDetailKeys.circuitBreaker(accountId, breakerKey(kind)),
    queryFn: () => panelApi.circuitBreakerStatus<CircuitBreakerStatus>(accountId, breakerKey(kind)),
    retry: false,
  });

export function useRevokePolicy(accountId: string) {
  const client = useQueryClient();
  return useMutation({
    mutationFn: (policy: AutonomyPolicyRecord) => panelApi.revokeAutonomyPolicy(policy.id),
    meta: { errorHandledLocally: true },
    onSuccess: (_answer, policy) => {
      toast.success(revokedToast(policy.operationType));
      void client.invalidateQueries({ queryKey: clientDetailKeys.autonomyPolicies(accountId) });
    },
    onError: (error) => toast.error("Não foi possível revogar esta política.", toApiError(error).message),
  });
}

export function useResetBreaker(accountId: string, kind: string) {
  const client = useQueryClient();
  return useMutation({
    mutationFn: () => panelApi.resetCircuitBreaker(accountId, breakerKey(kind)),
    meta: { errorSubject: breakerErrorSubject(kind) },
    onSuccess: () => {
      toast.success("Disjuntor destravado — a política volta a executar sozinha.");
      void client.invalidateQueries({ queryKey: clientDetailKeys.circuitBreaker(accountId, breakerKey(kind)) });
    },
  });
}
