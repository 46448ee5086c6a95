// Plan, consumption and invoices: the words and tones they show with.
import type { Tone } from "@/ui/widgets/tone";

export interface AiSpend {
  // A sum the server did not send readably is null, drawn as "—".
  totalBrlCents: number | null;
  limitBrlCents: number | null;
  chatBrlCents: number | null;
  automaticBrlCents: number | null;
  remainingBrlCents: number | null;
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
  bill: {
    fixedBrlCents: number | null;
    activeAccounts: number | null;
    includedAccounts: number | null;
    extraAccounts: number | null;
    extraAccountsBrlCents: number | null;
    totalBrlCents: number | null;
  };
  cancellation: { cancelledAt: string | null; accessEndsAt: string | null } | null;
}

export const isCancelled = (overview: BillingOverview) => Boolean(overview.cancellation?.cancelledAt);

// The share of the month's allowance used. No allowance means nothing may be spent: full, negative.
// Unreadable sums count as nothing spent.
export function consumption(spend: Pick<AiSpend, "totalBrlCents" | "limitBrlCents" | "chatBrlCents">): { percent: number; tone: Tone; chatShare: number } {
  const [total, limit, chat] = [spend.totalBrlCents ?? 0, spend.limitBrlCents ?? 0, spend.chatBrlCents ?? 0];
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
  priceCents: number | null;
  isSellable: boolean;
}
export interface Plan {
  planCode: string;
  label: string;
  maxAccounts: number | null;
  prices: PlanPrice[];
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
  valueCents: number | null;
  dueDate: string | null;
  paymentDate: string | null;
  status: string;
  invoiceUrl: string | null;
}

export const centsToReais = (cents: number) => cents / 100;
