// Sign-up: reading the plans on offer, settling the plan, cycle and payment method the form shows,
// and the texts of a failed registration.
import { DEFAULT_ERROR_MESSAGE, type ApiError } from "@/api/errors";
import { formatMoney } from "@/ui/format";

export interface SignupPrice {
  billingCycle: string;
  paymentMethod: string;
  priceCents: number;
}

export interface SignupPlan {
  planCode: string;
  label: string;
  prices: SignupPrice[];
}

export const CYCLE_LABELS: Record<string, string> = { monthly: "Mensal", annual: "Anual" };
export const METHOD_LABELS: Record<string, string> = { pix: "Pix", card: "Cartão" };
export const DEFAULT_CYCLE = "monthly";
export const DEFAULT_METHOD = "pix";

const isRecord = (value: unknown): value is Record<string, unknown> =>
  typeof value === "object" && value !== null && !Array.isArray(value);

function readPrice(value: unknown): SignupPrice | null {
  if (!isRecord(value)) return null;
  const { billingCycle, paymentMethod, priceCents } = value;
  if (typeof billingCycle !== "string" || typeof paymentMethod !== "string") return null;
  if (typeof priceCents !== "number" || !Number.isFinite(priceCents)) return null;
  return { billingCycle, paymentMethod, priceCents };
}

// The answer is the list, or an object holding it under `plans`.
export function readSignupPlans(answer: unknown): SignupPlan[] {
  const list = Array.isArray(answer) ? answer : isRecord(answer) && Array.isArray(answer.plans) ? answer.plans : [];
  const plans: SignupPlan[] = [];
  for (const item of list) {
    if (!isRecord(item) || typeof item.planCode !== "string") continue;
    const prices = Array.isArray(item.prices) ? item.prices.map(readPrice).filter((p): p is SignupPrice => p !== null) : [];
    plans.push({ planCode: item.planCode, label: typeof item.label === "string" ? item.label : item.planCode, prices });
  }
  return plans;
}

export interface PlanChoice {
  planCode: string | null;
  billingCycle: string;
  paymentMethod: string;
}

export const INITIAL_PLAN_CHOICE: PlanChoice = { planCode: null, billingCycle: DEFAULT_CYCLE, paymentMethod: DEFAULT_METHOD };

export interface SettledChoice extends PlanChoice {
  plan: SignupPlan | null;
  cycles: string[];
  methods: string[];
  price: SignupPrice | null;
}

const distinct = (values: string[]) => [...new Set(values)];

// The choice the form shows: the first plan when none (or an unknown one) is chosen, then the
// plan's first cycle when the chosen one is not offered, and likewise the cycle's first method.
export function settleChoice(plans: readonly SignupPlan[], choice: PlanChoice): SettledChoice {
  const plan = plans.find((p) => p.planCode === choice.planCode) ?? plans[0] ?? null;
  if (!plan) return { ...choice, plan: null, cycles: [], methods: [], price: null };
  const cycles = distinct(plan.prices.map((p) => p.billingCycle));
  const billingCycle = cycles.includes(choice.billingCycle) ? choice.billingCycle : (cycles[0] ?? choice.billingCycle);
  const methods = distinct(plan.prices.filter((p) => p.billingCycle === billingCycle).map((p) => p.paymentMethod));
  const paymentMethod = methods.includes(choice.paymentMethod) ? choice.paymentMethod : (methods[0] ?? choice.paymentMethod);
  const price = plan.prices.find((p) => p.billingCycle === billingCycle && p.paymentMethod === paymentMethod) ?? null;
  return { planCode: plan.planCode, billingCycle, paymentMethod, plan, cycles, methods, price };
}

export const cycleLabel = (cycle: string) => CYCLE_LABELS[cycle] ?? cycle;
export const methodLabel = (method: string) => METHOD_LABELS[method] ?? method;

export function priceLine(price: SignupPrice): string {
  const per = price.billingCycle === "annual" ? "/ano" : "/mês";
  return `${methodLabel(price.paymentMethod)}, ${formatMoney(price.priceCents / 100)}${per}.`;
}

const SERVER_TEXT_CODES = new Set(["document_invalid", "email_domain_not_allowed", "plan_not_sellable"]);

export function signupErrorText(error: Pick<ApiError, "code" | "message">): string {
  if (error.code && SERVER_TEXT_CODES.has(error.code)) return error.message;
  if (error.code === "invalid_input") return "Confira os campos preenchidos — algum deles não passou na validação.";
  if (error.code === "self_signup_disabled") return "Cadastro público está temporariamente indisponível.";
  if (error.message && error.message !== DEFAULT_ERROR_MESSAGE) return error.message;
  return "Não foi possível concluir o cadastro. Tente de novo em instantes.";
}
