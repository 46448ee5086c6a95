// Proposals, execution runs, outcome checks and autonomy policies.
import { periodQuery, query, seg, type Period } from "./query";
import { del, get, pick, post, type Body } from "./request";

const A = "/api/admin";
const P = `${A}/proposals`;
const account = (accountId: string) => `${A}/accounts/${seg(accountId)}`;
const limitQuery = (limit: number) => query([["limit", limit, "always"]]);

export interface BatchFilter {
  status?: string;
  accountId?: string;
  limit?: number;
}

export interface AutonomyPolicy {
  operationType: string;
  maxActionsPerHour: number;
  allAccounts: boolean;
  [key: string]: unknown;
}

export const proposalsApi = {
  proposalsPending: <T = unknown[]>(limit: number) => pick<T>(get(`${P}/pending${limitQuery(limit)}`), "proposals"),
  proposalsApprovedAwaitingExecution: <T = unknown[]>(limit: number) =>
    pick<T>(get(`${P}/approved${limitQuery(limit)}`), "proposals"),
  approveProposal: (proposalId: string) => post(`${P}/${seg(proposalId)}/approve`),
  approveAllProposals: (currentPassword: string) => post(`${P}/approve-all`, { currentPassword }),
  approveSelectedProposals: (proposalIds: string[], currentPassword: string) =>
    post(`${P}/approve-selected`, { proposalIds, currentPassword }),
  executeProposal: (proposalId: string) => post(`${P}/${seg(proposalId)}/execute`),
  executeAllProposals: (currentPassword: string, maxProposals: number) => post(`${P}/execute-all`, { currentPassword, maxProposals }),
  enqueueProposalExecutionRun: (body: { currentPassword: string; [key: string]: unknown }) => post(`${P}/execution-runs`, body),
  proposalExecutionRun: (runId: string) => get(`${P}/execution-runs/${seg(runId)}`),
  proposalExecutionRuns: <T = unknown[]>(limit: number) => pick<T>(get(`${P}/execution-runs${limitQuery(limit)}`), "runs"),
  cancelProposalExecutionRun: (runId: string) => post(`${P}/execution-runs/${seg(runId)}/cancel`),
  proposalBatches: <T = unknown[]>(filter: BatchFilter = {}) =>
    pick<T>(get(`${P}/batches${query([["status", filter.status], ["accountId", filter.accountId], ["limit", filter.limit]])}`), "batches"),
  deleteProposal: (proposalId: string) => del(`${P}/${seg(proposalId)}`),
  rejectProposal: (proposalId: string, reason: string, category: string) => post(`${P}/${seg(proposalId)}/reject`, { reason, category }),
  outcomeVerificationsPending: <T = unknown[]>(limit: number) =>
    pick<T>(get(`${A}/outcome-verifications/pending${limitQuery(limit)}`), "verifications"),
  acknowledgeOutcomeVerification: (verificationId: string, accountId: string) =>
    post(`${A}/outcome-verifications/${seg(verificationId)}/acknowledge`, { accountId }),
  outcomeVerificationsSummary: (accountId: string, period?: Period) =>
    get(`${account(accountId)}/outcome-verifications/summary${periodQuery(period)}`),
  acknowledgeOutcomeVerificationsSummary: (accountId: string, dateFrom: string, dateTo: string) =>
    post(`${account(accountId)}/outcome-verifications/summary/acknowledge`, { dateFrom, dateTo }),
  signAutonomyPolicy: (accountId: string, policy: AutonomyPolicy) => post(`${account(accountId)}/autonomy-policies`, policy),
  autonomyPolicies: <T = unknown[]>(accountId: string) => pick<T>(get(`${account(accountId)}/autonomy-policies`), "policies"),
  revokeAutonomyPolicy: (policyId: string) => post(`${A}/autonomy-policies/${seg(policyId)}/revoke`),
  autonomyPolicyMeasurement: (accountId: string, windowDays?: number) =>
    get(`${account(accountId)}/autonomy-policies/measurement${query([["windowDays", windowDays]])}`),
  circuitBreakerStatus: <T = unknown>(accountId: string, breakerKey: string) =>
    get<T>(`${account(accountId)}/automation-circuit-breakers/${seg(breakerKey)}`),
  resetCircuitBreaker: (accountId: string, breakerKey: string) =>
    post(`${account(accountId)}/automation-circuit-breakers/${seg(breakerKey)}/reset`),
  // Undo and clean-up rewrite or erase many proposals at once: both ask for the password again.
  undoProposals: (proposalIds: string[], currentPassword: string) => post(`${P}/undo`, { proposalIds, currentPassword }),
  cleanupProposalCount: (statuses: string[], accountId?: string) =>
    get(`${P}/deletable-count${query([...statuses.map((s): [string, string] => ["statuses", s]), ["accountId", accountId]])}`),
  runProposalCleanup: (statuses: string[], accountId: string | undefined, currentPassword: string) => {
    const body: Body = {};
    if (statuses.length > 0) body.statuses = statuses;
    if (accountId) body.accountId = accountId;
    body.currentPassword = currentPassword;
    return post(`${P}/delete-terminal`, body);
  },
};
