// The ERP keys, as the panel names them.
export const erpKeys = {
  connections: (accountId: string) => ["erp-connections", accountId] as const,
  divergences: (accountId: string, status: string) => ["erp-divergences", accountId, status] as const,
};
