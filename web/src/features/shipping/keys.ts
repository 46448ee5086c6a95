// The dispatch queue's key, as the panel names it: the account, the state filter, the invoice filter.
export const shippingKeys = {
  queue: (accountId: string, status: string, invoiceStatus: string) => ["dispatch-queue", accountId, status, invoiceStatus] as const,
};
