// The client detail's keys keep the names the panel's other clients give them, so a write here
// and a screen elsewhere refresh the same entries.
import { proposalKeys } from "@/domain/proposals/keys";

export const clientDetailKeys = {
  management: (accountId: string, dateFrom: string, dateTo: string) => ["management", accountId, dateFrom, dateTo] as const,
  apiUsage: (accountId: string, hours: number) => ["account-api-usage", accountId, hours] as const,
  timeline: (meliUserId: string, dateFrom: string, dateTo: string, filter: string) => ["account-timeline", meliUserId, dateFrom, dateTo, filter] as const,
  autonomyPolicies: proposalKeys.autonomyPolicies,
  circuitBreaker: (accountId: string, breakerKey: string) => ["circuit-breaker", accountId, breakerKey] as const,
};
