// Plan, billing and the daily assistant quota.
import { get, post, type Body } from "./request";

const A = "/api/admin";

export interface PlanChange {
  planCode: string;
  billingCycle: string;
  paymentMethod: string;
  [key: string]: unknown;
}

export const billingApi = {
  dailyQuotaStatus: () => get(`${A}/ai/daily-quota`),
  billingOverview: () => get(`${A}/billing/overview`),
  billingPlans: () => get(`${A}/billing/plans`),
  billingInvoices: () => get(`${A}/billing/invoices`),
  changeBillingPlan: (change: PlanChange) => post(`${A}/billing/plan`, change),
  cancelBillingSubscription: (body: Body = {}) => post(`${A}/billing/cancel`, body),
};
