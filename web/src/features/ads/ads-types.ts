// The advertising answers as the screens read them, each checked where it arrives: an answer that
// is not the record the screen reads fails its request; a field of another type reads as absent
// ("—" on the screen); a row without what names it is left out and counted.
import { flag, id, listOf, num, object, part, raw, record, rowsField, rowsOf, text, v, type Read } from "@/api/answer";

// A list the screen tells apart from no list at all: absent unless it is one.
const listOrAbsent = <T>(item: v.GenericSchema<unknown, T>) => v.fallback(v.optional(rowsOf(item)), undefined);

// A value passed into a sentence or a cell: a text or a number, anything else is absent.
const scalar = () => v.fallback(v.optional(v.union([v.string(), v.pipe(v.number(), v.finite())])), undefined);

// ---- The dashboard and the campaign detail

// A day is named by its date: a day without one is left out.
const AdsDailyRowShape = object({ date: id(), investment: num(), attributedRevenue: num(), roas: num(), tacosPercent: num() });

const AdsCampaignShape = object({
  campaignId: id(),
  name: text(),
  status: text(),
  budget: num(),
  itemCount: num(),
  sampleItems: listOf(object({ itemId: id(), thumbnailUrl: text() })),
  totals: part({ investment: num(), attributedRevenue: num(), impressions: num(), roas: num(), acosPercent: num(), ctrPercent: num(), cpc: num() }),
  comparison: record({ roas: record({ direction: text(), deltaPercent: num() }) }),
  daily: rowsField(AdsDailyRowShape),
});

export const AdsDashboardShape = object({
  consolidated: part({
    totals: part({ investment: num(), attributedRevenue: num(), roas: num(), acosPercent: num(), tacosPercent: num() }),
    daily: rowsField(AdsDailyRowShape),
  }),
  campaigns: rowsField(AdsCampaignShape),
  dataQuality: part({
    lastSuccessAt: text(),
    freshness: record({ asOf: text(), source: text() }),
    coverageWarning: text(),
    gapWarning: text(),
    midGapWarning: text(),
  }),
});

const AdsCampaignItemShape = object({
  itemId: id(),
  title: text(),
  sellerSku: text(),
  thumbnailUrl: text(),
  visits: num(),
  investment: num(),
  attributedRevenue: num(),
  roas: num(),
});

// The products and the history are the whole answer: not a list there is a failed request.
export const AdsCampaignItemsShape = object({ items: rowsOf(AdsCampaignItemShape) });

// A change has no identity to act on: any record is a row.
const AdsCampaignChangeShape = object({ date: text(), field: text(), previousValue: scalar(), newValue: scalar() });
export const AdsCampaignChangesShape = object({ changes: rowsOf(AdsCampaignChangeShape) });

export type AdsDailyRow = Read<typeof AdsDailyRowShape>;
export type AdsCampaign = Read<typeof AdsCampaignShape>;
export type AdsDashboard = Read<typeof AdsDashboardShape>;
export type AdsCampaignItem = Read<typeof AdsCampaignItemShape>;
export type AdsCampaignChange = Read<typeof AdsCampaignChangeShape>;

// ---- The analyses

const TodayCampaignShape = object({ campaignId: id(), name: text(), investment: num(), roas: num() });

const LastWindowShape = v.object({
  from: text(),
  to: text(),
  minutes: num(),
  investment: num(),
  attributedRevenue: num(),
  clicks: num(),
  attributionRevised: flag(),
});

export const TodayShape = object({
  date: text(),
  latest: record({ capturedAt: text(), investment: num(), attributedRevenue: num(), roas: num(), acosPercent: num() }),
  captureCount: num(),
  campaigns: rowsField(TodayCampaignShape),
  lastWindow: record(LastWindowShape.entries),
  dataQuality: record({ status: text(), lastCaptureAgeMinutes: num(), note: text() }),
});

const RecommendationShape = object({
  id: id(),
  recommendationType: text(),
  title: text(),
  campaignId: text(),
  campaignName: text(),
  // Drawn key by key; its values may be of any type.
  evidence: v.optional(raw()),
  caution: text(),
  actionable: flag(),
  blockedReason: text(),
});

// The list is the answer's `recommendations`, which the client already takes out.
export const RecommendationsShape = rowsOf(RecommendationShape);
export const RefreshAnswerShape = object({ created: num(), total: num() });
export const AcceptAnswerShape = object({ proposalId: text() });

const pagination = () => part({ total: num(), limit: num(), offset: num(), nextOffset: num() });
const listing = { itemId: id(), title: text(), sellerSku: text(), thumbnailUrl: text() };

const SuggestionShape = object({
  categoryId: id(),
  itemCount: num(),
  organicRevenue: num(),
  organicUnits: num(),
  items: rowsField(object({ itemId: id(), title: text() })),
});

export const CoverageShape = object({
  summary: part({ activeListings: num(), withAds: num(), withoutAds: num(), underperforming: num(), draggingCampaign: num() }),
  withoutAds: rowsField(object({ ...listing, organicRevenue: num() })),
  withoutAdsPagination: pagination(),
  underperforming: rowsField(
    object({
      ...listing,
      campaignId: text(),
      campaignName: text(),
      investment: num(),
      roas: num(),
      acosPercent: num(),
      dragsDownCampaign: flag(),
    }),
  ),
  underperformingPagination: pagination(),
  campaignGroupNote: text(),
  campaignGroupSuggestions: rowsField(SuggestionShape),
});

const ChecklistShape = object({
  id: id(),
  categoryId: text(),
  itemIds: listOf(id()),
  confirmedItemIds: listOf(id()),
  campaignId: text(),
  status: text(),
  proposalStatus: text(),
});

export const ChecklistsShape = object({ checklists: rowsOf(ChecklistShape) });
// Without a readable list of missing items, the card goes by the checklist's own confirmations.
export const ConfirmAnswerShape = object({ missingItemIds: listOrAbsent(id()) });

// A weekday is placed by its number and named by its label: without either it is left out.
const WeekdayRowShape = object({
  isoWeekday: v.pipe(v.number(), v.integer()),
  weekdayLabel: id(),
  daysObserved: num(),
  avgInvestment: num(),
  avgAttributedRevenue: num(),
  avgRoas: num(),
});

const BestDayShape = object({ date: id(), investment: num(), attributedRevenue: num(), roas: num() });

export const TemporalShape = object({
  dataQuality: record({ note: text() }),
  byWeekday: rowsField(WeekdayRowShape),
  bestDaysByRevenue: rowsField(BestDayShape),
});

const projectedMetric = () =>
  record({ projectedMonthTotal: num(), rangeLow: num(), rangeHigh: num(), observedTotal: num(), projectedRemaining: num() });

export const ProjectionShape = object({
  month: record({ reference: text(), observedDays: num(), remainingDays: num() }),
  investment: projectedMetric(),
  attributedRevenue: projectedMetric(),
  insufficientData: text(),
  // A text or a list of texts.
  assumptions: v.optional(raw()),
});

export type TodayAnswer = Read<typeof TodayShape>;
export type TodayCampaign = Read<typeof TodayCampaignShape>;
export type LastWindow = Read<typeof LastWindowShape>;
export type Recommendation = Read<typeof RecommendationShape>;
export type CoverageAnswer = Read<typeof CoverageShape>;
export type Suggestion = Read<typeof SuggestionShape>;
export type ServerPagination = CoverageAnswer["withoutAdsPagination"];
export type Checklist = Read<typeof ChecklistShape>;
export type WeekdayRow = Read<typeof WeekdayRowShape>;
export type BestDay = Read<typeof BestDayShape>;
export type ProjectionAnswer = Read<typeof ProjectionShape>;
export type ProjectedMetric = NonNullable<ProjectionAnswer["investment"]>;
