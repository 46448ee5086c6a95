// The lists the automations screen reads.
import { queryOptions } from "@tanstack/react-query";
import { reads } from "@/api/answer";
import { panelApi } from "@/api/panel";
import { ActivityShape, AuditShape, retroShape, RuleProposalsShape, RulesShape } from "./automations-answers";
import { automationsApi } from "./automations-api";
import { automationKeys } from "./keys";

export const automationsQuery = (accountId: string) =>
  queryOptions({ queryKey: automationKeys.automations(accountId), queryFn: () => automationsApi.automations(accountId).then(reads(AuditShape)) });

export const rulesQuery = (accountId: string | null) =>
  queryOptions({ queryKey: automationKeys.rules(accountId), queryFn: () => panelApi.notificationRules(accountId ?? undefined).then(reads(RulesShape)) });

export const activityQuery = (accountId: string) =>
  queryOptions({ queryKey: automationKeys.activity(accountId), queryFn: () => panelApi.signalRuleActivity(accountId).then(reads(ActivityShape)) });

export const proposalsQuery = () =>
  queryOptions({ queryKey: automationKeys.proposals(), queryFn: () => panelApi.notificationRuleProposals<unknown>().then(reads(RuleProposalsShape)) });

export const retroQuery = (accountId: string, concernId: string, windowDays: number) =>
  queryOptions({
    queryKey: automationKeys.retro(accountId, concernId, windowDays),
    queryFn: () => panelApi.retroactiveConcernSimulation(accountId, concernId, windowDays).then(reads(retroShape(windowDays))),
  });
