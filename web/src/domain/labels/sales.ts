// The products of the sales screen: status, trend, turnover curve, why a product stopped, and the
// revenue concentration sentence.
import { countText } from "./date-time";
import { LISTING_STATUS } from "./listings";
import { isText, labelOf, type Label, type LabelTable } from "./tone";

export const salesProductStatus = (status: string | null | undefined): Label =>
  isText(status) ? labelOf(LISTING_STATUS, status) : { label: "não informado", tone: "neutral" };

const TREND: LabelTable = {
  up: { label: "subindo", tone: "positive" },
  down: { label: "caindo", tone: "negative" },
  flat: { label: "estável", tone: "neutral" },
  new: { label: "novo no período", tone: "accent", hint: "Não teve venda no período anterior." },
  unknown: { label: "sem comparação", tone: "neutral", hint: "Sem venda no período anterior para comparar." },
};

export const salesTrend = (trend: string): Label => labelOf(TREND, trend);

const CURVE: LabelTable = {
  A: { label: "Curva A — maior giro", tone: "positive" },
  B: { label: "Curva B — giro intermediário", tone: "accent" },
  C: { label: "Curva C — menor giro", tone: "neutral" },
};

// The server writes the letter in either case.
export function turnoverCurve(letter: string): Label | undefined {
  const key = letter.toUpperCase();
  return Object.hasOwn(CURVE, key) ? CURVE[key] : undefined;
}

const STOPPED_REASON: LabelTable = {
  stopped_selling: { label: "vendia e parou", tone: "negative" },
  never_sold_with_stock: { label: "estoque parado, sem venda", tone: "warning" },
};

export const stoppedReason = (reason: string): Label => labelOf(STOPPED_REASON, reason);

export interface StoppedProduct {
  reason: string;
  availableQuantity?: number | null;
  // Of the previous period.
  previousCancelledUnits?: number | null;
  previousRefundedRevenue?: number | null;
}

const positive = (n: number | null | undefined) => typeof n === "number" && n > 0;

export function stoppedProductExplanation(product: StoppedProduct): string {
  const stock = positive(product.availableQuantity);
  if (product.reason === "never_sold_with_stock") {
    return stock ? "Tem estoque, porém nunca vendeu no período coberto." : "Nunca vendeu — sem estoque hoje.";
  }
  if (positive(product.previousCancelledUnits) || positive(product.previousRefundedRevenue)) {
    return stock
      ? "Vendia e parou — parte das vendas do período anterior foi cancelada ou devolvida; tem estoque hoje."
      : "Vendia e parou — parte das vendas do período anterior foi cancelada ou devolvida; sem estoque hoje.";
  }
  return stock ? "Tem estoque, porém está parado." : "Vendia e parou; sem estoque disponível hoje.";
}

// "<k> anúncios de <n> que venderam fazem metade do faturamento do período."; none when nothing
// sold or a count is unknown.
export function revenueConcentrationSentence(itemsForHalfRevenue: number | null | undefined, totalItems: number | null | undefined): string | undefined {
  if (typeof itemsForHalfRevenue !== "number" || typeof totalItems !== "number" || totalItems <= 0) return undefined;
  const k = itemsForHalfRevenue;
  const listings = k === 1 ? "1 anúncio" : `${countText(k)} anúncios`;
  const sold = totalItems === 1 ? "1 que vendeu" : `${countText(totalItems)} que venderam`;
  return `${listings} de ${sold} ${k === 1 ? "faz" : "fazem"} metade do faturamento do período.`;
}
