// The promotion proposal forms' checks and the proposal each sends. Every draft lists all its
// messages at once; a draft with a message has no request.
import { listingIdError, listingIdOf, presentErrors, rationaleError, readNumberText } from "@/domain/proposal-kit/rules";
import type { ProposalRequest } from "@/domain/proposal-kit/submit";
import { localIsoDate } from "@/ui/format/dates";

export interface Draft {
  errors: string[];
  request: ProposalRequest | null;
  // The idempotency key's prefix and target.
  keyPrefix: string;
  keyTarget: string;
}

const draft = (errors: string[], request: ProposalRequest, keyPrefix: string, keyTarget: string): Draft => ({
  errors,
  request: errors.length > 0 ? null : request,
  keyPrefix,
  keyTarget,
});

// ---- New campaign

export const CAMPAIGN_NAME_MESSAGE = "O nome da campanha deve ter entre 3 e 100 caracteres.";
export const CAMPAIGN_DATES_MESSAGE = "startDate e finishDate devem usar uma data válida no formato YYYY-MM-DD.";
export const DURATION_MESSAGE = "Duração máxima deve ser um número maior que 0.";
export const FINISH_BEFORE_START_MESSAGE = "A data final não pode ser anterior à data inicial.";
export const START_IN_PAST_MESSAGE = "A data inicial não pode ser anterior a hoje.";
export const MAX_CAMPAIGN_DAYS = 14;
export const campaignLimitMessage = (limit: number) => `O prazo máximo desta campanha é de ${limit} dia(s).`;

const DAY_MS = 86_400_000;

// A real calendar day written YYYY-MM-DD, as its UTC midnight; null otherwise ("2025-02-30").
export function calendarDay(text: string): number | null {
  const match = /^(\d{4})-(\d{2})-(\d{2})$/.exec(text.trim());
  if (!match) return null;
  const [year, month, day] = [Number(match[1]), Number(match[2]), Number(match[3])];
  const ms = Date.UTC(year, month - 1, day);
  const back = new Date(ms);
  return back.getUTCFullYear() === year && back.getUTCMonth() === month - 1 && back.getUTCDate() === day ? ms : null;
}

export interface NewCampaignFields {
  name: string;
  startDate: string;
  finishDate: string;
  maxDurationDays: string;
  listingIds: readonly string[];
  rationale: string;
}

export const intendedListingsText = (ids: readonly string[]) =>
  `Anúncios pretendidos para esta campanha (indicar cada um manualmente em "Editar promoção deste item" assim que a campanha existir, com o promotionId real): ${ids.join(", ")}.`;

// `now` decides "today" in the machine's own time zone: a person in Brazil at 22:00 still may
// start a campaign today, although it is already tomorrow in UTC.
export function newCampaignDraft(f: NewCampaignFields, now: Date): Draft {
  const name = f.name.trim();
  const nameLength = [...name].length;
  const start = calendarDay(f.startDate);
  const finish = calendarDay(f.finishDate);
  const durationText = f.maxDurationDays.trim();
  const duration = durationText === "" ? null : readNumberText(durationText);
  const durationValid = durationText === "" || (duration !== null && duration > 0);
  let relation: string | null = null;
  if (start !== null && finish !== null) {
    if (start > finish) relation = FINISH_BEFORE_START_MESSAGE;
    else if (f.startDate.trim() < localIsoDate(now)) relation = START_IN_PAST_MESSAGE;
    else if (durationValid) {
      const limit = Math.min(MAX_CAMPAIGN_DAYS, duration ?? MAX_CAMPAIGN_DAYS);
      if ((finish - start) / DAY_MS > limit) relation = campaignLimitMessage(limit);
    }
  }
  const errors = presentErrors(
    nameLength < 3 || nameLength > 100 ? CAMPAIGN_NAME_MESSAGE : null,
    start === null || finish === null ? CAMPAIGN_DATES_MESSAGE : null,
    durationValid ? null : DURATION_MESSAGE,
    relation,
    rationaleError(f.rationale),
  );
  const typed = f.rationale.trim();
  const rationale = f.listingIds.length > 0 ? `${typed}\n\n${intendedListingsText(f.listingIds)}` : typed;
  return draft(
    errors,
    {
      operationType: "promotion.seller_campaign.create",
      change: { name, startDate: f.startDate.trim(), finishDate: f.finishDate.trim(), ...(duration !== null ? { maxDurationDays: duration } : {}) },
      rationale,
    },
    "promotion-campaign-create",
    "",
  );
}

// ---- Campaign removal and exclusion

export function deleteCampaignDraft(promotionId: string, rationale: string): Draft {
  return draft(
    presentErrors(rationaleError(rationale)),
    { operationType: "promotion.seller_campaign.delete", targetId: promotionId, change: {}, rationale: rationale.trim() },
    "promotion-campaign-delete",
    promotionId,
  );
}

export type ExclusionScope = "seller" | "item";
export type ExclusionState = "exclude" | "include";

export const EXCLUSION_STATE_MESSAGE = "Selecione o estado desejado (excluir ou remover exclusão).";

export interface ExclusionFields {
  scope: ExclusionScope;
  listingId: string;
  desired: ExclusionState | null;
  rationale: string;
}

export function exclusionDraft(f: ExclusionFields): Draft {
  const target = f.scope === "seller" ? "seller" : listingIdOf(f.listingId);
  return draft(
    presentErrors(f.scope === "item" ? listingIdError(f.listingId) : null, f.desired === null ? EXCLUSION_STATE_MESSAGE : null, rationaleError(f.rationale)),
    { operationType: "promotion.exclusion.update", targetId: target, change: { excluded: f.desired === "exclude" }, rationale: f.rationale.trim() },
    "promotion-exclusion-update",
    target,
  );
}

// ---- One item of a campaign

export const PROMOTION_ID_MESSAGE = "Informe o ID da promoção.";
export const DEAL_PRICE_MESSAGE = "Preço com desconto deve ser um número maior que 0.";
export const TOP_DEAL_PRICE_MESSAGE = "Preço com desconto máximo deve ser maior que 0.";
export const TOP_ABOVE_DEAL_MESSAGE = "Preço com desconto máximo não pode ser maior que o preço com desconto.";

export interface ItemEditFields {
  dealPrice: string;
  topDealPrice: string;
  rationale: string;
}

// "1.500" is fifteen hundred reais, as a Brazilian types it.
export function itemEditDraft(itemId: string, promotionId: string, f: ItemEditFields): Draft {
  const deal = readNumberText(f.dealPrice);
  const dealValid = deal !== null && deal > 0;
  const topText = f.topDealPrice.trim();
  const top = topText === "" ? null : readNumberText(topText);
  const topValid = topText === "" || (top !== null && top > 0);
  const errors = presentErrors(
    promotionId.trim() === "" ? PROMOTION_ID_MESSAGE : null,
    dealValid ? null : DEAL_PRICE_MESSAGE,
    topValid ? null : TOP_DEAL_PRICE_MESSAGE,
    dealValid && topValid && top !== null && top > deal ? TOP_ABOVE_DEAL_MESSAGE : null,
    rationaleError(f.rationale),
  );
  return draft(
    errors,
    { operationType: "promotion.item.indicate", change: { itemId, promotionId, dealPrice: deal, ...(top !== null ? { topDealPrice: top } : {}) }, rationale: f.rationale.trim() },
    "promotion-item-indicate",
    `${itemId}:${promotionId}`,
  );
}

export function removeFromAllDraft(itemId: string, rationale: string): Draft {
  return draft(
    presentErrors(rationaleError(rationale)),
    { operationType: "promotion.item.remove_all", change: { itemId }, rationale: rationale.trim() },
    "promotion-item-remove-all",
    itemId,
  );
}
