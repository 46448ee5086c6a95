// Plan, billing and the daily assistant quota.

export const ROUTES = [
  ["dailyQuotaStatus", "GET", "/api/admin/ai/daily-quota"],
  ["billingOverview", "GET", "/api/admin/billing/overview"],
  ["billingPlans", "GET", "/api/admin/billing/plans"],
  ["billingInvoices", "GET", "/api/admin/billing/invoices"],
  ["changeBillingPlan", "POST", "/api/admin/billing/plan"],
  ["cancelBillingSubscription", "POST", "/api/admin/billing/cancel"],
];

export const FIXTURES = {
  dailyQuotaStatus: { used: 0, limit: 100 },
};
