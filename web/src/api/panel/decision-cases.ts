// Decision cases.
import { casesQuery, seg, type CasesFilter } from "./query";
import { get, patch, pick, post, type Body } from "./request";

const D = "/api/admin/decision-cases";

export type CaseChange = { status: string } | { assignedTo: string | null } | { recommendation: string | null } | { dueAt: string | null };

export const decisionCasesApi = {
  decisionCases: <T = unknown[]>(filter?: CasesFilter) => pick<T>(get(`${D}${casesQuery(filter)}`), "cases"),
  decisionCase: (caseId: string) => get(`${D}/${seg(caseId)}`),
  updateDecisionCase: (caseId: string, change: CaseChange) => patch(`${D}/${seg(caseId)}`, change),
  addDecisionCaseComment: (caseId: string, body: string) => post(`${D}/${seg(caseId)}/comments`, { body }),
  createDecisionCaseProposal: (caseId: string, proposal: Body) => post(`${D}/${seg(caseId)}/proposals`, proposal),
};
