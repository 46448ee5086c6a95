// Signals, in-app notifications and notification (automation) rules.
// Every route answers an empty record or list until a screen needs more.

export const ROUTES = [
  ["signals", "GET", "/api/admin/signals"],
  ["setSignalState", "PATCH", "/api/admin/signals/:signalId/state"],
  ["appNotifications", "GET", "/api/admin/app-notifications"],
  ["setAppNotificationState", "PATCH", "/api/admin/app-notifications/:notificationId/state"],
  ["notificationRules", "GET", "/api/admin/notification-rules"],
  ["simulateNotificationRule", "POST", "/api/admin/notification-rules/simulate"],
  ["createNotificationRule", "POST", "/api/admin/notification-rules", "rule"],
  ["patchNotificationRule", "PATCH", "/api/admin/notification-rules/:ruleId"],
  ["setSignalConcernEnabled", "PATCH", "/api/admin/accounts/:accountId/signal-concerns/:concernId"],
  ["signalRuleActivity", "GET", "/api/admin/signal-rule-activity"],
  ["retroactiveConcernSimulation", "GET", "/api/admin/accounts/:accountId/signal-concerns/:concernId/retroactive-simulation"],
  ["notificationRuleProposals", "GET", "/api/admin/notification-rule-proposals", "proposals"],
  ["proposeAutomation", "POST", "/api/admin/notification-rule-proposals"],
  ["reviewNotificationRuleProposal", "POST", "/api/admin/notification-rule-proposals/:proposalId/review"],
];
