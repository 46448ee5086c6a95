// Plan, billing and the daily assistant quota. The workspace's overview and invoices are in the
// state, so a plan change and a cancellation show on the next reading, and a test turns the
// overview past due, cancelled or without allowance, and the invoices empty or not found.
import { error, json } from "../common.mjs";

export const ROUTES = [
  ["dailyQuotaStatus", "GET", "/api/admin/ai/daily-quota"],
  ["billingOverview", "GET", "/api/admin/billing/overview"],
  ["billingPlans", "GET", "/api/admin/billing/plans"],
  ["billingInvoices", "GET", "/api/admin/billing/invoices"],
  ["changeBillingPlan", "POST", "/api/admin/billing/plan"],
  ["cancelBillingSubscription", "POST", "/api/admin/billing/cancel"],
];

const ACTIVE_OVERVIEW = {
  planLabel: "Profissional",
  planCode: "pro",
  billingStatus: "active",
  billingCycle: "monthly",
  paymentMethod: "pix",
  currentPeriodEnd: "2027-01-05",
  graceUntil: null,
  hasActiveAsaasSubscription: true,
  aiSpend: {
    totalBrlCents: 12000,
    limitBrlCents: 20000,
    chatBrlCents: 9000,
    automaticBrlCents: 3000,
    remainingBrlCents: 8000,
    resetsAt: "2027-01-01",
    enabled: true,
  },
  bill: { fixedBrlCents: 49900, activeAccounts: 7, includedAccounts: 5, extraAccounts: 2, extraAccountsBrlCents: 9800, totalBrlCents: 59700 },
};

// Sellable monthly Pix, a plan whose monthly Pix is not sold now, and one without any monthly Pix.
const PLANS = [
  { planCode: "basico", label: "Básico", maxAccounts: 1, prices: [{ billingCycle: "monthly", paymentMethod: "pix", priceCents: 19900, isSellable: true }] },
  { planCode: "pro", label: "Profissional", maxAccounts: 5, prices: [{ billingCycle: "monthly", paymentMethod: "pix", priceCents: 49900, isSellable: true }] },
  { planCode: "agencia", label: "Agência", maxAccounts: null, prices: [{ billingCycle: "monthly", paymentMethod: "pix", priceCents: 99900, isSellable: false }] },
  { planCode: "anual", label: "Anual", maxAccounts: 10, prices: [{ billingCycle: "annual", paymentMethod: "card", priceCents: 900000, isSellable: true }] },
];

const INVOICES = {
  found: {
    subscriptionFound: true,
    invoices: [
      { id: "pay-3", valueCents: 59700, dueDate: "2026-12-05", paymentDate: null, status: "PENDING", invoiceUrl: "https://asaas.exemplo/i/pay-3" },
      { id: "pay-2", valueCents: 59700, dueDate: "2026-11-05", paymentDate: "2026-11-04", status: "RECEIVED", invoiceUrl: "https://asaas.exemplo/i/pay-2" },
      { id: "pay-1", valueCents: 49900, dueDate: "2026-10-05", paymentDate: null, status: "OVERDUE", invoiceUrl: "https://asaas.exemplo/i/pay-1" },
    ],
  },
};

export function initialState() {
  return { billingOverview: structuredClone(ACTIVE_OVERVIEW), billingInvoices: structuredClone(INVOICES.found) };
}

export const FIXTURES = {
  dailyQuotaStatus: { enabled: true, used: 3, limit: 100, monthUsedBrlCents: 1250, monthLimitBrlCents: 50000 },
  billingPlans: { plans: PLANS },
};

const managing = (who) => who.user.role === "owner" || who.user.role === "admin";
const forbidden = () => error(403, "Apenas proprietários e administradores veem isto.", "forbidden");

export const HANDLERS = {
  billingOverview: ({ state, who }) => (managing(who) ? json(200, state.billingOverview) : forbidden()),
  billingInvoices: ({ state, who }) => (managing(who) ? json(200, state.billingInvoices) : forbidden()),
  changeBillingPlan: ({ state, who, body }) => {
    if (!managing(who)) return forbidden();
    const plan = PLANS.find((p) => p.planCode === body?.planCode);
    if (!plan) return error(404, "Plano não encontrado.", "plan_not_found");
    const price = plan.prices.find((p) => p.billingCycle === body.billingCycle && p.paymentMethod === body.paymentMethod);
    if (!price?.isSellable) return error(409, "Este plano não está à venda nesse ciclo.", "plan_not_sellable");
    if (state.billingOverview.cancellation) return error(409, "A assinatura foi cancelada.", "subscription_cancelled");
    state.billingOverview = { ...state.billingOverview, planCode: plan.planCode, planLabel: plan.label, billingCycle: body.billingCycle, paymentMethod: body.paymentMethod };
    return json(200, state.billingOverview);
  },
  cancelBillingSubscription: ({ state, who }) => {
    if (!managing(who)) return forbidden();
    const accessEndsAt = state.billingOverview.currentPeriodEnd;
    state.billingOverview = {
      ...state.billingOverview,
      billingStatus: "cancelled",
      hasActiveAsaasSubscription: false,
      cancellation: { cancelledAt: new Date().toISOString(), accessEndsAt },
    };
    return json(200, state.billingOverview);
  },
};
