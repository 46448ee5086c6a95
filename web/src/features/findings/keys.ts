// The findings and tax-code research keys, as the panel names them.
export const findingsKeys = {
  findingsAll: (accountId: string) => ["consulting-findings", accountId] as const,
  findings: (accountId: string, status: string | null, category: string | null) => ["consulting-findings", accountId, status, category] as const,
  ncmAll: (accountId: string) => ["ncm-research", accountId] as const,
  ncm: (accountId: string, status: string | null) => ["ncm-research", accountId, status] as const,
  ncmTotal: (accountId: string) => ["ncm-research", accountId, "total"] as const,
};
