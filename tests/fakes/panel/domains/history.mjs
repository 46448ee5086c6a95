// The account's daily history and the decision simulator.

export const ROUTES = [
  ["accountHistory", "GET", "/api/admin/analytics/account-history"],
  ["simulateDecisionImpact", "POST", "/api/admin/accounts/:accountId/decision-simulations"],
];
