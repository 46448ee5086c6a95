// Customer service, dispatch and reputation.
// Every route answers an empty record or list until a screen needs more.

export const ROUTES = [
  ["serviceCenterCases", "GET", "/api/admin/accounts/:accountId/service-center"],
  ["dispatchQueue", "GET", "/api/admin/accounts/:accountId/dispatch-queue"],
  ["syncServiceCenter", "POST", "/api/admin/accounts/:accountId/service-center/sync"],
  ["updateServiceCase", "PATCH", "/api/admin/service-center/:caseId"],
  ["reputationRecoveryPlans", "GET", "/api/admin/accounts/:accountId/reputation-recovery-plans", "plans"],
  ["createReputationRecoveryPlan", "POST", "/api/admin/accounts/:accountId/reputation-recovery-plans"],
  ["reputationOverview", "GET", "/api/admin/accounts/:accountId/service-center/reputation-overview"],
];
