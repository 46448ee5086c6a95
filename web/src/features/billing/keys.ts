// Plan, billing and the operation digest, keyed as the panel names them.
export const billingKeys = {
  overview: () => ["billing-overview"] as const,
  plans: () => ["billing-plans"] as const,
  invoices: () => ["billing-invoices"] as const,
  digest: () => ["operation-digest"] as const,
};
