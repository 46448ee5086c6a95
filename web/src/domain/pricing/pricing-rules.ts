// The listing price simulation: what blocks a price, the official fee's badge, and the price that
// keeps a target margin with today's commission and tax. Nothing here is sent to the marketplace.
import { amount, isRecord, label, listOf, object, readAnswer, v } from "@/api/answer";
import { parseDecimalText } from "@/ui/format/decimal-text";

export const PRICING_BLOCKERS: Readonly<Record<string, { title: string; description: string }>> = {
  product_cost: {
    title: "Custo do produto ainda não foi aprovado",
    description: "Sem custo aprovado o sistema não precifica — nunca inventamos um valor. Defina o custo para calcular o preço sugerido.",
  },
  listing_price: {
    title: "Anúncio sem preço atual sincronizado",
    description: "Não há preço vigente para este anúncio na última sincronização — sem ele não dá para calcular quanto sobra hoje nem o markup.",
  },
  category: {
    title: "Anúncio sem categoria vinculada na MELI",
    description: "Sem categoria não existe tarifa oficial para consultar — a MELI não calcula comissão sem saber em qual categoria o produto está.",
  },
  listing_type: {
    title: "Anúncio sem tipo de anúncio informado",
    description: "Não sabemos se é Clássico ou Premium — cada um paga uma comissão diferente, então não dá para buscar a tarifa sem isso.",
  },
};

// A reason the table does not know shows as it came.
export const pricingBlocker = (reason: string) => PRICING_BLOCKERS[reason] ?? { title: reason, description: "" };

export interface PricedListing {
  priced: true;
  currentPrice: number | null;
  currentMarginAmount: number | null;
  currentMarginPercent: number | null;
  unitCost: number;
  packagingCost: number;
  handlingCost: number;
  totalUnitCost: number | null;
  commissionPercent: number;
  commissionAmountAtCurrentPrice: number | null;
  commissionFixedFee: number;
  feeSource: string | null;
  feeFetchedAt: string | null;
  taxRatePercent: number;
  taxRateSource: string | null;
  markupPercent: number | null;
  markupAmount: number | null;
  desiredMarginRatePercent: number | null;
}

export type Pricing = PricedListing | { priced: false; missing: string[] };

// A figure the simulation adds up: absent, it counts as nothing.
const addend = () => v.fallback(v.pipe(v.number(), v.finite()), 0);

const PricedAnswer = object({
  currentPrice: amount(),
  currentMarginAmount: amount(),
  currentMarginPercent: amount(),
  unitCost: addend(),
  packagingCost: addend(),
  handlingCost: addend(),
  totalUnitCost: amount(),
  commissionPercent: addend(),
  commissionAmountAtCurrentPrice: amount(),
  commissionFixedFee: addend(),
  feeSource: label(),
  feeFetchedAt: label(),
  taxRatePercent: addend(),
  taxRateSource: label(),
  markupPercent: amount(),
  markupAmount: amount(),
  desiredMarginRatePercent: amount(),
});

const UnpricedAnswer = object({ missing: listOf(v.string()) });

export function readPricing(answer: unknown): Pricing {
  if (isRecord(answer) && answer.priced === true) return { priced: true, ...readAnswer(PricedAnswer, answer) };
  return { priced: false, missing: readAnswer(UnpricedAnswer, answer).missing };
}

// Half up, after adding 2⁻⁵² so that 1.005 and its like round the way they read.
export function roundHalfUp(value: number, decimals: number): number {
  const scale = 10 ** decimals;
  return Math.round((value + Number.EPSILON) * scale) / scale;
}

const momentFormat = new Intl.DateTimeFormat("pt-BR", { day: "2-digit", month: "2-digit", year: "numeric", hour: "2-digit", minute: "2-digit" });

// The moment in pt-BR, or the text as received when it is not a date.
export function feeMoment(value: string | null): string {
  if (value === null) return "";
  const date = new Date(value);
  return Number.isNaN(date.getTime()) ? value : momentFormat.format(date);
}

export function feeBadge(feeSource: string | null, feeFetchedAt: string | null): { text: string; tooltip: string } {
  const moment = feeMoment(feeFetchedAt);
  return feeSource === "cache"
    ? { text: `tarifa oficial MELI · cache de ${moment}`, tooltip: `Tarifa oficial da MELI — lida do cache em ${moment}` }
    : { text: `tarifa oficial MELI · consultada agora (${moment})`, tooltip: `Tarifa oficial da MELI — consultada agora em ${moment}` };
}

export const MARGIN_ERROR = "Margem alvo deve ser um número entre 0 e 999.";

export function readTargetMargin(text: string): { ok: true; value: number } | { ok: false; error: string } {
  const value = text.trim() === "" ? null : parseDecimalText(text);
  return value !== null && value >= 0 && value <= 999 ? { ok: true, value } : { ok: false, error: MARGIN_ERROR };
}

export interface PriceComponents {
  unitCost: number;
  packagingCost: number;
  handlingCost: number;
  commissionFixedFee: number;
  commissionPercent: number;
  taxRatePercent: number;
}

export type SuggestedPrice = { ok: true; price: number } | { ok: false; reason: string };

// The price whose commission, tax and margin leave the costs and the fixed fee covered.
export function suggestedPrice(c: PriceComponents, marginPercent: number): SuggestedPrice {
  const costs = c.unitCost + c.packagingCost + c.handlingCost + c.commissionFixedFee;
  const share = roundHalfUp(c.commissionPercent + c.taxRatePercent + marginPercent, 4);
  if (100 - share <= 0) {
    const parts: [string, number][] = [
      ["comissão MELI", c.commissionPercent],
      ["imposto", c.taxRatePercent],
      ["margem alvo", marginPercent],
    ];
    // On a tie the first in this order is named.
    const [name, heaviest] = parts.reduce((best, part) => (part[1] > best[1] ? part : best));
    return {
      ok: false,
      reason:
        `Comissão (${c.commissionPercent}%) + imposto (${c.taxRatePercent}%) + margem alvo (${marginPercent}%) somam ${share}% — maior ou igual a 100%, ` +
        `então nenhum preço cobre essa margem. ${name} é o componente que mais pesa (${heaviest}%); reduza-o (ou os demais) para calcular um preço.`,
    };
  }
  const price = costs / ((100 - share) / 100);
  if (!Number.isFinite(price) || price < 0) return { ok: false, reason: "Preço calculado inválido para estes componentes." };
  return { ok: true, price: roundHalfUp(price, 2) };
}

// Tax over today's price; none without a price.
export const taxAtCurrentPrice = (p: PricedListing) => (p.currentPrice === null ? null : (p.currentPrice * p.taxRatePercent) / 100);
