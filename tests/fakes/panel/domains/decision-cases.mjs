// Decision cases.
// Every route answers an empty record or list until a screen needs more.

export const ROUTES = [
  ["decisionCases", "GET", "/api/admin/decision-cases", "cases"],
  ["decisionCase", "GET", "/api/admin/decision-cases/:caseId"],
  ["updateDecisionCase", "PATCH", "/api/admin/decision-cases/:caseId"],
  ["addDecisionCaseComment", "POST", "/api/admin/decision-cases/:caseId/comments"],
  ["createDecisionCaseProposal", "POST", "/api/admin/decision-cases/:caseId/proposals"],
];
