// The client detail's requests, each answer read with its shape where it arrives. Revoking shows
// its own failure; resetting a breaker leaves it to the shared failure toast under the breaker's name.
import { infiniteQueryOptions, queryOptions, useMutation, useQueryClient } from "@tanstack/react-query";
import { reads } from "@/api/answer";
import { panelApi } from "@/api/panel";
import { toApiError } from "@/api/errors";
import { toast } from "@/core/toasts";
import { breakerErrorSubject, breakerKey, revokedToast, TIMELINE_PAGE_SIZE, timelineSources, type TimelineFilterCode } from "./client-detail-rules";
import { clientDetailKeys } from "./keys";
import {
  ApiUsageShape,
  AutonomyPoliciesShape,
  CircuitBreakerShape,
  ManagementShape,
  TimelinePageShape,
  type AutonomyPolicyRecord,
  type TimelinePage,
} from "./management";

export const managementQuery = (accountId: string, dateFrom: string, dateTo: string) =>
  queryOptions({
    queryKey: clientDetailKeys.management(accountId, dateFrom, dateTo),
    queryFn: () => panelApi.management(accountId, { dateFrom, dateTo }).then(reads(ManagementShape)),
  });

export const apiUsageQuery = (accountId: string, hours: number) =>
  queryOptions({
    queryKey: clientDetailKeys.apiUsage(accountId, hours),
    queryFn: () => panelApi.accountApiUsage<unknown>(accountId, hours).then(reads(ApiUsageShape)),
  });

export const timelineQuery = (meliUserId: string, dateFrom: string, dateTo: string, filter: TimelineFilterCode) =>
  infiniteQueryOptions({
    queryKey: clientDetailKeys.timeline(meliUserId, dateFrom, dateTo, filter),
    queryFn: ({ pageParam }): Promise<TimelinePage> =>
      panelApi
        .accountTimeline(meliUserId, { dateFrom, dateTo, sources: timelineSources(filter), cursor: pageParam, limit: TIMELINE_PAGE_SIZE })
        .then(reads(TimelinePageShape)),
    initialPageParam: undefined as string | undefined,
    getNextPageParam: (last) => last.nextCursor || undefined,
  });

export const autonomyPoliciesQuery = (accountId: string) =>
  queryOptions({
    queryKey: clientDetailKeys.autonomyPolicies(accountId),
    queryFn: () => panelApi.autonomyPolicies<unknown>(accountId).then(reads(AutonomyPoliciesShape)),
  });

export const circuitBreakerQuery = (accountId: string, kind: string) =>
  queryOptions({
    queryKey: clientDetailKeys.circuitBreaker(accountId, breakerKey(kind)),
    queryFn: () => panelApi.circuitBreakerStatus(accountId, breakerKey(kind)).then(reads(CircuitBreakerShape)),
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
