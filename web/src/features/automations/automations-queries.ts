// The lists the automations screen reads.
import { queryOptions } from "@tanstack/react-query";
import { panelApi } from "@/api/panel";
import { automationsApi } from "./automations-api";
import { readAudit } from "./audit-rules";
import { readActivity, readRetroSimulation, readRules } from "./automation-rules";
import { automationKeys } from "./keys";

export const automationsQuery = (accountId: string) =>
  queryOptions({ queryKey: automationKeys.automations(accountId), queryFn: async () => readAudit(await automationsApi.automations(accountId)) });

export const rulesQuery = (accountId: string | null) =>
  queryOptions({ queryKey: automationKeys.rules(accountId), queryFn: async () => readRules(await panelApi.notificationRules(accountId ?? undefined)) });

export const activityQuery = (accountId: string) =>
  queryOptions({ queryKey: automationKeys.activity(accountId), queryFn: async () => readActivity(await panelApi.signalRuleActivity(accountId)) });

export const proposalsQuery = () =>
  queryOptions({ queryKey: automationKeys.proposals(), queryFn: async () => (await panelApi.notificationRuleProposals<unknown>()) ?? [] });

export const retroQuery = (accountId: string, concernId: string, windowDays: number) =>
  queryOptions({
    queryKey: automationKeys.retro(accountId, concernId, windowDays),
    queryFn: async () => readRetroSimulation(await panelApi.retroactiveConcernSimulation(accountId, concernId, windowDays), windowDays),
  });
