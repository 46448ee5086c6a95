// Customer service's keys, as the panel names them.
export const serviceKeys = {
  casesOfAccount: (accountId: string) => ["service-center-cases", accountId] as const,
  cases: (accountId: string, workflowStatus: string, priority: string) => ["service-center-cases", accountId, workflowStatus, priority] as const,
  members: (accountId: string) => ["account-members", accountId] as const,
  reputation: (accountId: string, dateFrom: string, dateTo: string) => ["service-center-reputation-overview", accountId, dateFrom, dateTo] as const,
  plans: (accountId: string) => ["reputation-recovery-plans", accountId] as const,
};
