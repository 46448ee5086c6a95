// The promotion answers, each read by its declared shape where it arrives: a field that is
// missing, blank or of another type is absent (null), never zero; a row the screens cannot act on
// is left out and counted; an answer that is not the record the screen reads fails as its request.
import { id, num, object, orNull, part, readAnswer, rowsField, rowsOf, text, v, type Read } from "@/api/answer";

// A text that counts only when it is not blank.
export const filled = () => orNull(id());

const CampaignFields = {
  name: filled(),
  promotionType: filled(),
  subType: filled(),
  status: filled(),
  startDate: filled(),
  finishDate: filled(),
  itemCount: orNull(num()),
  candidateItemCount: orNull(num()),
  daysUntilFinish: orNull(num()),
};
const Campaign = v.object({ promotionId: id(), ...CampaignFields });
export type Campaign = Read<typeof Campaign>;

export const readCampaign = (value: unknown): Campaign => readAnswer(Campaign, value);
// A campaign known only by its address: nothing else about it read.
export const campaignById = (promotionId: string): Campaign => ({ ...v.parse(v.object(CampaignFields), {}), promotionId });

export const CampaignsOverviewAnswer = v.pipe(
  object({ campaigns: rowsOf(Campaign), note: filled(), account: part({ name: filled() }) }),
  v.transform((a) => ({ campaigns: a.campaigns.rows, leftOut: a.campaigns.leftOut, note: a.note, accountName: a.account.name })),
);
export type CampaignsOverview = Read<typeof CampaignsOverviewAnswer>;

// A campaign's item may come without its id: it is drawn, and offers nothing to act on.
const CampaignItem = v.object({
  itemId: filled(),
  title: filled(),
  thumbnailUrl: filled(),
  status: filled(),
  offerId: filled(),
  originalPrice: orNull(num()),
  discountPercent: orNull(num()),
  discountAmount: orNull(num()),
  discountedPrice: orNull(num()),
  minDiscountedPrice: orNull(num()),
  maxDiscountedPrice: orNull(num()),
  suggestedDiscountedPrice: orNull(num()),
  meliPercentage: orNull(num()),
  sellerPercentage: orNull(num()),
  cost: part({ totalEstimatedCost: orNull(num()), note: filled() }),
});
export type CampaignItem = Read<typeof CampaignItem>;

export const readCampaignItem = (value: unknown): CampaignItem => readAnswer(CampaignItem, value);

export const CampaignItemsAnswer = v.pipe(
  object({ campaign: orNull(Campaign), items: rowsOf(CampaignItem), note: filled() }),
  v.transform((a) => ({ campaign: a.campaign, items: a.items.rows, leftOut: a.items.leftOut, note: a.note })),
);
export type CampaignItems = Read<typeof CampaignItemsAnswer>;

const Window = part({ from: filled(), to: filled() });
export type Window = Read<typeof Window>;

// A buy box status stays as it came: a blank one is "not measured", which the rules tell apart.
const ImpactItem = v.object({
  itemId: id(),
  unitsBefore: orNull(num()),
  unitsDuring: orNull(num()),
  revenueBefore: orNull(num()),
  revenueDuring: orNull(num()),
  buyboxStatusBefore: orNull(text()),
  buyboxStatusDuring: orNull(text()),
});
export type ImpactItem = Read<typeof ImpactItem>;

export const ImpactAnswer = v.pipe(
  object({
    realizedDays: orNull(num()),
    note: filled(),
    windowBefore: Window,
    windowDuring: Window,
    totals: part({
      unitsBefore: orNull(num()),
      unitsDuring: orNull(num()),
      unitsChangePercent: orNull(num()),
      revenueBefore: orNull(num()),
      revenueDuring: orNull(num()),
      revenueChangePercent: orNull(num()),
    }),
    items: rowsField(ImpactItem),
  }),
  v.transform(({ items, ...impact }) => ({ ...impact, items: items.rows, leftOut: items.leftOut })),
);
export type Impact = Read<typeof ImpactAnswer>;

// An opportunity without the ids its action needs is still drawn, with no action to take.
const Opportunity = v.object({
  kind: filled(),
  policyId: filled(),
  policyName: filled(),
  message: filled(),
  action: part({ type: filled(), itemId: filled(), promotionId: filled(), dealPrice: orNull(num()), rationale: filled() }),
});
export type Opportunity = Read<typeof Opportunity>;

const OpportunitiesAnswer = v.pipe(
  object({
    counters: part({
      activeCampaigns: orNull(num()),
      pendingProposals: orNull(num()),
      itemsInPromotion: orNull(num()),
      preApprovedCandidates: orNull(num()),
      detectedOpportunities: orNull(num()),
    }),
    opportunities: rowsField(Opportunity),
    note: filled(),
  }),
  v.transform((a) => ({ counters: a.counters, opportunities: a.opportunities.rows, leftOut: a.opportunities.leftOut, note: a.note })),
);
export type Opportunities = Read<typeof OpportunitiesAnswer>;

export const readOpportunities = (value: unknown): Opportunities => readAnswer(OpportunitiesAnswer, value);

const Suggestion = v.object({ promotionId: id(), promotionName: filled(), message: filled() });
const OngoingCampaign = v.object({
  promotionId: id(),
  name: filled(),
  startDate: filled(),
  finishDate: filled(),
  revenueDuring: orNull(num()),
  revenueChangePercent: orNull(num()),
});
export type OngoingCampaign = Read<typeof OngoingCampaign>;

export const ManagementAnswer = v.pipe(
  object({
    suggestions: rowsField(Suggestion),
    ongoingCampaigns: rowsField(OngoingCampaign),
    totals: part({ revenueDuring: orNull(num()), revenueChangePercent: orNull(num()), unitsDuring: orNull(num()), unitsChangePercent: orNull(num()) }),
    note: filled(),
  }),
  v.transform((a) => ({
    suggestions: a.suggestions.rows,
    ongoingCampaigns: a.ongoingCampaigns.rows,
    leftOut: a.suggestions.leftOut + a.ongoingCampaigns.leftOut,
    totals: a.totals,
    note: a.note,
  })),
);
export type Management = Read<typeof ManagementAnswer>;

// A policy renewed now: its run and the proposal waiting for approval.
export const RenewedAnswer = object({ runId: filled(), proposalId: filled() });
