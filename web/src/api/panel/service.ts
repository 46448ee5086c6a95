// Customer service, dispatch and reputation.
import { dispatchQuery, periodQuery, seg, serviceCenterQuery, type DispatchFilter, type Period, type ServiceCenterFilter } from "./query";
import { get, patch, pick, post } from "./request";

const A = "/api/admin";
const account = (accountId: string) => `${A}/accounts/${seg(accountId)}`;

export type ServiceCaseChange = { workflowStatus: string } | { assignedTo: string | null } | { suggestedResponse: string };

export const serviceApi = {
  serviceCenterCases: (accountId: string, filter?: ServiceCenterFilter) =>
    get(`${account(accountId)}/service-center${serviceCenterQuery(filter)}`),
  dispatchQueue: (accountId: string, filter?: DispatchFilter) => get(`${account(accountId)}/dispatch-queue${dispatchQuery(filter)}`),
  syncServiceCenter: (accountId: string) => post(`${account(accountId)}/service-center/sync`),
  updateServiceCase: (caseId: string, change: ServiceCaseChange) => patch(`${A}/service-center/${seg(caseId)}`, change),
  reputationRecoveryPlans: <T = unknown[]>(accountId: string) => pick<T>(get(`${account(accountId)}/reputation-recovery-plans`), "plans"),
  // Each date only when filled: without one the server takes the last 30 days.
  createReputationRecoveryPlan: (accountId: string, period: Period = {}) =>
    post(`${account(accountId)}/reputation-recovery-plans`, {
      ...(period.dateFrom ? { dateFrom: period.dateFrom } : {}),
      ...(period.dateTo ? { dateTo: period.dateTo } : {}),
    }),
  reputationOverview: (accountId: string, period: Period = {}) =>
    get(`${account(accountId)}/service-center/reputation-overview${periodQuery({ dateFrom: period.dateFrom, dateTo: period.dateTo })}`),
};
