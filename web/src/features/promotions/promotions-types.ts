// The promotion answers as the screens read them: whatever lacks the expected type is absent
// (null), never zero.
import { asList, asRecord, numberOrNull, textOrNull } from "@/domain/sales/records";

export interface Campaign {
  promotionId: string;
  name: string | null;
  promotionType: string | null;
  subType: string | null;
  status: string | null;
  startDate: string | null;
  finishDate: string | null;
  itemCount: number | null;
  candidateItemCount: number | null;
  daysUntilFinish: number | null;
}

export function readCampaign(value: unknown): Campaign {
  const c = asRecord(value);
  return {
    promotionId: textOrNull(c.promotionId) ?? "",
    name: textOrNull(c.name),
    promotionType: textOrNull(c.promotionType),
    subType: textOrNull(c.subType),
    status: textOrNull(c.status),
    startDate: textOrNull(c.startDate),
    finishDate: textOrNull(c.finishDate),
    itemCount: numberOrNull(c.itemCount),
    candidateItemCount: numberOrNull(c.candidateItemCount),
    daysUntilFinish: numberOrNull(c.daysUntilFinish),
  };
}

export interface CampaignsOverview {
  campaigns: Campaign[];
  note: string | null;
  accountName: string | null;
}

export function readCampaignsOverview(value: unknown): CampaignsOverview {
  const answer = asRecord(value);
  return {
    campaigns: asList(answer.campaigns)
      .map(readCampaign)
      .filter((c) => c.promotionId !== ""),
    note: textOrNull(answer.note),
    accountName: textOrNull(asRecord(answer.account).name),
  };
}

export interface CampaignItem {
  itemId: string | null;
  title: string | null;
  thumbnailUrl: string | null;
  status: string | null;
  offerId: string | null;
  originalPrice: number | null;
  discountPercent: number | null;
  discountAmount: number | null;
  discountedPrice: number | null;
  minDiscountedPrice: number | null;
  maxDiscountedPrice: number | null;
  suggestedDiscountedPrice: number | null;
  meliPercentage: number | null;
  sellerPercentage: number | null;
  cost: { totalEstimatedCost: number | null; note: string | null };
}

export function readCampaignItem(value: unknown): CampaignItem {
  const i = asRecord(value);
  const cost = asRecord(i.cost);
  return {
    itemId: textOrNull(i.itemId),
    title: textOrNull(i.title),
    thumbnailUrl: textOrNull(i.thumbnailUrl),
    status: textOrNull(i.status),
    offerId: textOrNull(i.offerId),
    originalPrice: numberOrNull(i.originalPrice),
    discountPercent: numberOrNull(i.discountPercent),
    discountAmount: numberOrNull(i.discountAmount),
    discountedPrice: numberOrNull(i.discountedPrice),
    minDiscountedPrice: numberOrNull(i.minDiscountedPrice),
    maxDiscountedPrice: numberOrNull(i.maxDiscountedPrice),
    suggestedDiscountedPrice: numberOrNull(i.suggestedDiscountedPrice),
    meliPercentage: numberOrNull(i.meliPercentage),
    sellerPercentage: numberOrNull(i.sellerPercentage),
    cost: { totalEstimatedCost: numberOrNull(cost.totalEstimatedCost), note: textOrNull(cost.note) },
  };
}

export interface CampaignItems {
  campaign: Campaign | null;
  items: CampaignItem[];
  note: string | null;
}

export function readCampaignItems(value: unknown): CampaignItems {
  const answer = asRecord(value);
  const campaign = readCampaign(answer.campaign);
  return { campaign: campaign.promotionId === "" ? null : campaign, items: asList(answer.items).map(readCampaignItem), note: textOrNull(answer.note) };
}

export interface Window {
  from: string | null;
  to: string | null;
}

export interface ImpactItem {
  itemId: string;
  unitsBefore: number | null;
  unitsDuring: number | null;
  revenueBefore: number | null;
  revenueDuring: number | null;
  buyboxStatusBefore: string | null;
  buyboxStatusDuring: string | null;
}

export interface Impact {
  realizedDays: number | null;
  note: string | null;
  windowBefore: Window;
  windowDuring: Window;
  totals: {
    unitsBefore: number | null;
    unitsDuring: number | null;
    unitsChangePercent: number | null;
    revenueBefore: number | null;
    revenueDuring: number | null;
    revenueChangePercent: number | null;
  };
  items: ImpactItem[];
}

const readWindow = (value: unknown): Window => {
  const w = asRecord(value);
  return { from: textOrNull(w.from), to: textOrNull(w.to) };
};

export function readImpact(value: unknown): Impact {
  const answer = asRecord(value);
  const t = asRecord(answer.totals);
  return {
    realizedDays: numberOrNull(answer.realizedDays),
    note: textOrNull(answer.note),
    windowBefore: readWindow(answer.windowBefore),
    windowDuring: readWindow(answer.windowDuring),
    totals: {
      unitsBefore: numberOrNull(t.unitsBefore),
      unitsDuring: numberOrNull(t.unitsDuring),
      unitsChangePercent: numberOrNull(t.unitsChangePercent),
      revenueBefore: numberOrNull(t.revenueBefore),
      revenueDuring: numberOrNull(t.revenueDuring),
      revenueChangePercent: numberOrNull(t.revenueChangePercent),
    },
    items: asList(answer.items).map((i) => ({
      itemId: textOrNull(i.itemId) ?? "—",
      unitsBefore: numberOrNull(i.unitsBefore),
      unitsDuring: numberOrNull(i.unitsDuring),
      revenueBefore: numberOrNull(i.revenueBefore),
      revenueDuring: numberOrNull(i.revenueDuring),
      buyboxStatusBefore: typeof i.buyboxStatusBefore === "string" ? i.buyboxStatusBefore : null,
      buyboxStatusDuring: typeof i.buyboxStatusDuring === "string" ? i.buyboxStatusDuring : null,
    })),
  };
}

export interface OpportunityAction {
  type: string | null;
  itemId: string | null;
  promotionId: string | null;
  dealPrice: number | null;
  rationale: string | null;
}

export interface Opportunity {
  kind: string | null;
  policyId: string | null;
  policyName: string | null;
  message: string | null;
  action: OpportunityAction;
}

export interface Opportunities {
  counters: {
    activeCampaigns: number | null;
    pendingProposals: number | null;
    itemsInPromotion: number | null;
    preApprovedCandidates: number | null;
    detectedOpportunities: number | null;
  };
  opportunities: Opportunity[];
  note: string | null;
}

export function readOpportunities(value: unknown): Opportunities {
  const answer = asRecord(value);
  const c = asRecord(answer.counters);
  return {
    counters: {
      activeCampaigns: numberOrNull(c.activeCampaigns),
      pendingProposals: numberOrNull(c.pendingProposals),
      itemsInPromotion: numberOrNull(c.itemsInPromotion),
      preApprovedCandidates: numberOrNull(c.preApprovedCandidates),
      detectedOpportunities: numberOrNull(c.detectedOpportunities),
    },
    opportunities: asList(answer.opportunities).map((o) => {
      const a = asRecord(o.action);
      return {
        kind: textOrNull(o.kind),
        policyId: textOrNull(o.policyId),
        policyName: textOrNull(o.policyName),
        message: textOrNull(o.message),
        action: { type: textOrNull(a.type), itemId: textOrNull(a.itemId), promotionId: textOrNull(a.promotionId), dealPrice: numberOrNull(a.dealPrice), rationale: textOrNull(a.rationale) },
      };
    }),
    note: textOrNull(answer.note),
  };
}

export interface OngoingCampaign {
  promotionId: string;
  name: string | null;
  startDate: string | null;
  finishDate: string | null;
  revenueDuring: number | null;
  revenueChangePercent: number | null;
}

export interface Management {
  suggestions: { promotionId: string; promotionName: string | null; message: string | null }[];
  ongoingCampaigns: OngoingCampaign[];
  totals: { revenueDuring: number | null; revenueChangePercent: number | null; unitsDuring: number | null; unitsChangePercent: number | null };
  note: string | null;
}

export function readManagement(value: unknown): Management {
  const answer = asRecord(value);
  const t = asRecord(answer.totals);
  return {
    suggestions: asList(answer.suggestions).map((s) => ({
      promotionId: textOrNull(s.promotionId) ?? "",
      promotionName: textOrNull(s.promotionName),
      message: textOrNull(s.message),
    })),
    ongoingCampaigns: asList(answer.ongoingCampaigns).map((c) => ({
      promotionId: textOrNull(c.promotionId) ?? "",
      name: textOrNull(c.name),
      startDate: textOrNull(c.startDate),
      finishDate: textOrNull(c.finishDate),
      revenueDuring: numberOrNull(c.revenueDuring),
      revenueChangePercent: numberOrNull(c.revenueChangePercent),
    })),
    totals: {
      revenueDuring: numberOrNull(t.revenueDuring),
      revenueChangePercent: numberOrNull(t.revenueChangePercent),
      unitsDuring: numberOrNull(t.unitsDuring),
      unitsChangePercent: numberOrNull(t.unitsChangePercent),
    },
    note: textOrNull(answer.note),
  };
}
