// The available campaign's candidates: which can be proposed in a batch, the discount range the
// marketplace accepts, who pays the discount, and the batch itself (its keys, its width and what
// it reports).
import { idempotencyKeyFor, type HeldKey } from "@/domain/proposal-kit/idempotency";
import type { ProposalRequest } from "@/domain/proposal-kit/submit";
import { formatMoney, formatPercent, isFiniteNumber, MISSING } from "@/ui/format/numbers";
import type { Campaign, CampaignItem } from "./promotions-types";

export const candidatesOf = (items: readonly CampaignItem[]) => items.filter((i) => i.status === "candidate");

// A candidate goes in a batch with its id and either the marketplace's offer or a price to send.
export const canBatch = (i: CampaignItem): i is CampaignItem & { itemId: string } =>
  i.itemId !== null && (i.offerId !== null || i.suggestedDiscountedPrice !== null);

export function batchBlockReason(i: CampaignItem): string | null {
  if (i.itemId === null) return "Sem ID do anúncio: não dá para propor este item por aqui.";
  if (!canBatch(i)) return "Promoção de preço sem preço sugerido: aceite este item no Seller Center por enquanto.";
  return null;
}

const percent2 = (value: number) => formatPercent(value, 2);

// Rounded to cents of a percent; the nudge keeps 12.345 from reading 12.34.
const round2 = (value: number) => Math.round((value + Number.EPSILON) * 100) / 100;

export function discountRangeText(i: CampaignItem): string {
  const price = i.originalPrice;
  if (isFiniteNumber(price) && price > 0 && (i.minDiscountedPrice !== null || i.maxDiscountedPrice !== null)) {
    const low = i.maxDiscountedPrice === null ? null : round2(((price - i.maxDiscountedPrice) / price) * 100);
    const high = i.minDiscountedPrice === null ? null : round2(((price - i.minDiscountedPrice) / price) * 100);
    if (low !== null && high !== null) return `${percent2(low)} a ${percent2(high)}`;
    if (low !== null) return `A partir de ${percent2(low)}`;
    return `Até ${percent2(high!)}`;
  }
  if (i.discountPercent !== null) return `${percent2(i.discountPercent)} (definido pelo Mercado Livre)`;
  return MISSING;
}

export function coFinancingText(i: CampaignItem): string {
  const meli = i.meliPercentage;
  const seller = i.sellerPercentage;
  if (meli !== null && seller !== null) return `O Mercado Livre paga ${percent2(meli)} do desconto · você paga ${percent2(seller)}`;
  if (meli !== null) return `O Mercado Livre paga ${percent2(meli)} do desconto`;
  if (seller !== null) return `Você paga ${percent2(seller)} do desconto`;
  return MISSING;
}

export const marketplacePaysPart = (i: CampaignItem) => (i.meliPercentage ?? 0) > 0;

// The suggested price, else the price the marketplace already set with its offer.
export function suggestedPriceText(i: CampaignItem): { price: string; note: string | null } {
  if (i.suggestedDiscountedPrice !== null) return { price: formatMoney(i.suggestedDiscountedPrice), note: null };
  if (i.offerId !== null) return { price: formatMoney(i.discountedPrice), note: "já definido pela MELI" };
  return { price: MISSING, note: null };
}

// ---- The batch

export const BATCH_WIDTH = 4;
export const NOTHING_SELECTED_MESSAGE = "Marque ao menos um item antes de propor.";

export const batchButtonText = (n: number) => (n > 0 ? `Propor entrada para ${n} ${n === 1 ? "item" : "itens"}` : "Propor entrada");
export const selectionText = (selected: number, available: number) => `${selected} de ${available} disponíveis selecionados`;

// One proposal per candidate; a price goes only where the marketplace set none with an offer.
export function batchRequest(campaign: Campaign, i: CampaignItem & { itemId: string }, rationale: string): ProposalRequest {
  return {
    operationType: "promotion.item.indicate",
    change: {
      itemId: i.itemId,
      promotionId: campaign.promotionId,
      promotionType: campaign.promotionType,
      ...(i.offerId === null ? { dealPrice: i.suggestedDiscountedPrice } : {}),
    },
    rationale,
  };
}

const BASE36 = "0123456789abcdefghijklmnopqrstuvwxyz";

export function randomBase36(length: number, random: () => number = Math.random): string {
  let text = "";
  for (let n = 0; n < length; n++) text += BASE36[Math.floor(random() * 36)];
  return text;
}

export const mintBatchKey = (promotionId: string, itemId: string, nowMs: number, random: () => number = Math.random) =>
  `promotion.item.indicate:batch:${promotionId}:${itemId}:${nowMs}:${randomBase36(6, random)}`;

// One held key per item: a retry of the same item with the same content reuses its key, so a
// proposal whose answer was lost is not made twice.
export function batchKeysFor(held: ReadonlyMap<string, HeldKey>, itemId: string, request: ProposalRequest, mint: () => string): HeldKey {
  return idempotencyKeyFor(held.get(itemId) ?? null, JSON.stringify(request), mint);
}

// Runs `run` over the inputs with at most `width` running at once; the results keep the inputs'
// order and a failure never stops the others.
export async function settleLimited<T, R>(inputs: readonly T[], width: number, run: (input: T) => Promise<R>): Promise<PromiseSettledResult<R>[]> {
  const results: PromiseSettledResult<R>[] = new Array(inputs.length);
  let next = 0;
  const worker = async () => {
    while (next < inputs.length) {
      const index = next++;
      try {
        results[index] = { status: "fulfilled", value: await run(inputs[index]) };
      } catch (reason) {
        results[index] = { status: "rejected", reason };
      }
    }
  };
  await Promise.all(Array.from({ length: Math.min(width, inputs.length) }, worker));
  return results;
}

export interface BatchOutcome {
  itemId: string;
  title: string;
  ok: boolean;
  // The next step of a created proposal, or the failure's message.
  detail: string | null;
}

export function batchToast(outcomes: readonly BatchOutcome[]): { tone: "success" | "error"; message: string; detail?: string } {
  const failed = outcomes.filter((o) => !o.ok).length;
  if (failed > 0) return { tone: "error", message: `${failed} de ${outcomes.length} propostas não foram criadas.`, detail: "Veja o detalhe de cada item abaixo." };
  return { tone: "success", message: outcomes.length === 1 ? "1 proposta criada." : `${outcomes.length} propostas criadas.` };
}

export const createdCountText = (n: number) => `${n} proposta(s) criada(s)`;
export const failedCountText = (n: number) => `${n} com erro`;
