// Plan, consumption and invoices: reading the answers and the words and tones they show with.
import type { Tone } from "@/ui/widgets/tone";

type Raw = Record<string, unknown>;
const obj = (value: unknown): Raw => (typeof value === "object" && value !== null ? (value as Raw) : {});
const num = (value: unknown) => (typeof value === "number" && Number.isFinite(value) ? value : 0);
const str = (value: unknown) => (typeof value === "string" && value !== "" ? value : null);

export interface AiSpend {
  totalBrlCents: number;
  limitBrlCents: number;
  chatBrlCents: number;
  automaticBrlCents: number;
  remainingBrlCents: number;
  resetsAt: string | null;
  enabled: boolean;
}

export interface BillingOverview {
  planLabel: string;
  planCode: string;
  billingStatus: string;
  billingCycle: string;
  paymentMethod: string;
  currentPeriodEnd: string | null;
  graceUntil: string | null;
  hasActiveAsaasSubscription: boolean;
  aiSpend: AiSpend;
  bill: { fixedBrlCents: number; activeAccounts: number; includedAccounts: number; extraAccounts: number; extraAccountsBrlCents: number; totalBrlCents: number };
  cancellation: { cancelledAt: string | null; accessEndsAt: string | null } | null;
}

export function readOverview(answer: unknown): BillingOverview {
  const raw = obj(answer);
  const ai = obj(raw.aiSpend);
  const bill = obj(raw.bill);
  const cancellation = raw.cancellation ? obj(raw.cancellation) : null;
  return {
    planLabel: str(raw.planLabel) ?? "—",
    planCode: str(raw.planCode) ?? "",
    billingStatus: str(raw.billingStatus) ?? "",
    billingCycle: str(raw.billingCycle) ?? "",
    paymentMethod: str(raw.paymentMethod) ?? "",
    currentPeriodEnd: str(raw.currentPeriodEnd),
    graceUntil: str(raw.graceUntil),
    hasActiveAsaasSubscription: raw.hasActiveAsaasSubscription === true,
    aiSpend: {
      totalBrlCents: num(ai.totalBrlCents),
      limitBrlCents: num(ai.limitBrlCents),
      chatBrlCents: num(ai.chatBrlCents),
      automaticBrlCents: num(ai.automaticBrlCents),
      remainingBrlCents: num(ai.remainingBrlCents),
      resetsAt: str(ai.resetsAt),
      enabled: ai.enabled !== false,
    },
    bill: {
      fixedBrlCents: num(bill.fixedBrlCents),
      activeAccounts: num(bill.activeAccounts),
      includedAccounts: num(bill.includedAccounts),
      extraAccounts: num(bill.extraAccounts),
      extraAccountsBrlCents: num(bill.extraAccountsBrlCents),
      totalBrlCents: num(bill.totalBrlCents),
    },
    cancellation: cancellation && { cancelledAt: str(cancellation.cancelledAt), accessEndsAt: str(cancellation.accessEndsAt) },
  };
}

export const isCancelled = (overview: BillingOverview) => Boolean(overview.cancellation?.cancelledAt);

// The share of the month's allowance used. No allowance means nothing may be spent: full, negative.
export function consumption(spend: Pick<AiSpend, "totalBrlCents" | "limitBrlCents" | "chatBrlCents">): { percent: number; tone: Tone; chatShare: number } {
  const { totalBrlCents: total, limitBrlCents: limit, chatBrlCents: chat } = spend;
  const chatShare = total > 0 ? Math.round((chat / total) * 100) : 0;
  if (limit <= 0) return { percent: 100, tone: "negative", chatShare };
  const ratio = total / limit;
  const percent = Math.min(100, Math.max(0, Math.round(ratio * 100)));
  const tone: Tone = total >= limit ? "negative" : ratio >= 0.8 ? "warning" : "neutral";
  return { percent, tone, chatShare };
}

export const BILLING_STATUS: Record<string, { label: string; tone: Tone }> = {
  active: { label: "Em dia", tone: "neutral" },
  past_due: { label: "Pagamento em atraso", tone: "warning" },
  suspended: { label: "Suspenso por falta de pagamento", tone: "negative" },
  cancelled: { label: "Cancelado", tone: "negative" },
};
export const billingStatus = (status: string) => BILLING_STATUS[status] ?? { label: status, tone: "neutral" as Tone };

const CYCLES: Record<string, string> = { annual: "Anual", monthly: "Mensal" };
const METHODS: Record<string, string> = { pix: "Pix", card: "Cartão" };
export const cycleText = (cycle: string) => CYCLES[cycle] ?? "—";
export const methodText = (method: string) => METHODS[method] ?? "—";

export const INVOICE_STATUS: Record<string, { label: string; tone: Tone }> = {
  RECEIVED: { label: "Pago", tone: "neutral" },
  CONFIRMED: { label: "Pago", tone: "neutral" },
  RECEIVED_IN_CASH: { label: "Pago", tone: "neutral" },
  PENDING: { label: "Aguardando pagamento", tone: "neutral" },
  OVERDUE: { label: "Vencida", tone: "warning" },
  REFUNDED: { label: "Estornada", tone: "negative" },
};
export const invoiceStatus = (status: string) => INVOICE_STATUS[status] ?? { label: status, tone: "neutral" as Tone };

// A plain day is the day itself in any time zone; an instant is the local day; anything else as it came.
export function dayText(value: string | null | undefined): string {
  if (!value) return "—";
  const plain = /^(\d{4})-(\d{2})-(\d{2})$/.exec(value);
  if (plain) return `${plain[3]}/${plain[2]}/${plain[1]}`;
  const date = new Date(value);
  return Number.isNaN(date.getTime()) ? value : new Intl.DateTimeFormat("pt-BR", { day: "2-digit", month: "2-digit", year: "numeric" }).format(date);
}

export const accessSentence = (accessEndsAt: string | null | undefined) =>
  accessEndsAt
    ? `O acesso a este workspace continua até ${dayText(accessEndsAt)}, o fim do período que você já pagou.`
    : "O acesso a este workspace continua até o fim do período que você já pagou.";

export interface PlanPrice {
  billingCycle: string;
  paymentMethod: string;
  priceCents: number;
  isSellable: boolean;
}
export interface Plan {
  planCode: string;
  label: string;
  maxAccounts: number | null;
  prices: PlanPrice[];
}

export function readPlans(answer: unknown): Plan[] {
  const raw = Array.isArray(answer) ? answer : obj(answer).plans;
  if (!Array.isArray(raw)) return [];
  return raw.map((p) => {
    const plan = obj(p);
    return {
      planCode: str(plan.planCode) ?? "",
      label: str(plan.label) ?? "",
      maxAccounts: typeof plan.maxAccounts === "number" ? plan.maxAccounts : null,
      prices: (Array.isArray(plan.prices) ? plan.prices : []).map((x) => {
        const price = obj(x);
        return { billingCycle: str(price.billingCycle) ?? "", paymentMethod: str(price.paymentMethod) ?? "", priceCents: num(price.priceCents), isSellable: price.isSellable === true };
      }),
    };
  });
}

export const monthlyPix = (plan: Plan) => plan.prices.find((p) => p.billingCycle === "monthly" && p.paymentMethod === "pix");

export type PlanOffer = "current" | "choose" | "soon";

export function planOffer(plan: Plan, overview: BillingOverview): PlanOffer {
  if (plan.planCode === overview.planCode && overview.billingCycle === "monthly" && overview.paymentMethod === "pix") return "current";
  return monthlyPix(plan)?.isSellable ? "choose" : "soon";
}

export const accountsAllowanceText = (maxAccounts: number | null) =>
  maxAccounts === null ? "Contas ilimitadas" : maxAccounts === 1 ? "Até 1 conta incluída" : `Até ${maxAccounts} contas incluídas`;

export interface Invoice {
  id: string;
  valueCents: number;
  dueDate: string | null;
  paymentDate: string | null;
  status: string;
  invoiceUrl: string | null;
}

export function readInvoices(answer: unknown): { subscriptionFound: boolean; invoices: Invoice[] } {
  const raw = obj(answer);
  const list = Array.isArray(raw.invoices) ? raw.invoices : [];
  return {
    subscriptionFound: raw.subscriptionFound === true,
    invoices: list.map((x) => {
      const invoice = obj(x);
      return {
        id: str(invoice.id) ?? "",
        valueCents: num(invoice.valueCents),
        dueDate: str(invoice.dueDate),
        paymentDate: str(invoice.paymentDate),
        status: str(invoice.status) ?? "",
        invoiceUrl: str(invoice.invoiceUrl),
      };
    }),
  };
}

export const centsToReais = (cents: number) => cents / 100;
