// Signals, in-app notifications and automation rules.
import { appNotificationsQuery, seg, signalsQuery, type AppNotificationsFilter, type SignalsFilter } from "./query";
import { get, patch, pick, post, type Body } from "./request";

const A = "/api/admin";
const account = (accountId: string) => `${A}/accounts/${seg(accountId)}`;

export const signalsApi = {
  signals: (filter?: SignalsFilter) => get(`${A}/signals${signalsQuery(filter)}`),
  setSignalState: (signalId: string, action: string, snoozeHours?: number) => {
    const body: Body = { action };
    if (action === "snooze" && snoozeHours !== undefined && snoozeHours !== null) body.snoozeHours = snoozeHours;
    return patch(`${A}/signals/${seg(signalId)}/state`, body);
  },
  appNotifications: (filter?: AppNotificationsFilter) => get(`${A}/app-notifications${appNotificationsQuery(filter)}`),
  setAppNotificationState: (notificationId: string, action: string) =>
    patch(`${A}/app-notifications/${seg(notificationId)}/state`, { action }),
  notificationRules: (accountId?: string) =>
    get(`${A}/notification-rules${accountId ? `?accountId=${encodeURIComponent(accountId)}` : ""}`),
  simulateNotificationRule: (body: { account: unknown; [key: string]: unknown }) => post(`${A}/notification-rules/simulate`, body),
  createNotificationRule: <T = unknown>(body: Body) => pick<T>(post(`${A}/notification-rules`, body), "rule"),
  // Sends only the fields given: a switch, or the changed fields of an adjustment.
  patchNotificationRule: (ruleId: string, body: Body) => patch(`${A}/notification-rules/${seg(ruleId)}`, body),
  setSignalConcernEnabled: (accountId: string, concernId: string, enabled: boolean) =>
    patch(`${account(accountId)}/signal-concerns/${seg(concernId)}`, { enabled }),
  signalRuleActivity: (accountId: string) => get(`${A}/signal-rule-activity?accountId=${encodeURIComponent(accountId)}`),
  retroactiveConcernSimulation: (accountId: string, concernId: string, windowDays: number) =>
    get(`${account(accountId)}/signal-concerns/${seg(concernId)}/retroactive-simulation?windowDays=${encodeURIComponent(windowDays)}`),
  notificationRuleProposals: <T = unknown[]>() => pick<T>(get(`${A}/notification-rule-proposals`), "proposals"),
  proposeAutomation: (body: Body) => post(`${A}/notification-rule-proposals`, body),
  reviewNotificationRuleProposal: (proposalId: string, decision: string, note?: string) => {
    const body: Body = { decision };
    if (note) body.note = note;
    return post(`${A}/notification-rule-proposals/${seg(proposalId)}/review`, body);
  },
};
