// The advertising answers as the screens read them; the readers give every list a list and every
// record its fields, so a partial answer draws as "—" instead of breaking the screen.

export interface AdsDailyRow {
  date: string;
  investment: number | null;
  attributedRevenue: number | null;
  roas: number | null;
  tacosPercent?: number | null;
}

export interface AdsCampaign {
  campaignId: string;
  name: string | null;
  status: string | null;
  budget: number | null;
  itemCount: number | null;
  sampleItems: { itemId: string; thumbnailUrl?: string | null }[];
  totals: {
    investment?: number | null;
    attributedRevenue?: number | null;
    impressions?: number | null;
    roas?: number | null;
    acosPercent?: number | null;
    ctrPercent?: number | null;
    cpc?: number | null;
  };
  comparison?: { roas?: { direction?: string | null; deltaPercent?: number | null } | null } | null;
  daily: AdsDailyRow[];
}

export interface AdsDashboard {
  consolidated: {
    totals: { investment?: number | null; attributedRevenue?: number | null; roas?: number | null; acosPercent?: number | null; tacosPercent?: number | null };
    daily: AdsDailyRow[];
  };
  campaigns: AdsCampaign[];
  dataQuality: {
    lastSuccessAt?: string | null;
    freshness?: { asOf?: string | null; source?: string | null } | null;
    coverageWarning?: string | null;
    gapWarning?: string | null;
    midGapWarning?: string | null;
  };
}

export interface AdsCampaignItem {
  itemId: string;
  title?: string | null;
  sellerSku?: string | null;
  thumbnailUrl?: string | null;
  visits?: number | null;
  investment?: number | null;
  attributedRevenue?: number | null;
  roas?: number | null;
}

export interface AdsCampaignChange {
  date?: string | null;
  field?: string | null;
  previousValue?: unknown;
  newValue?: unknown;
}

type Loose = Record<string, unknown>;

export const asRecord = (value: unknown): Loose => (typeof value === "object" && value !== null && !Array.isArray(value) ? (value as Loose) : {});
export const asList = <T = Loose>(value: unknown): T[] => (Array.isArray(value) ? (value.filter((v) => typeof v === "object" && v !== null) as T[]) : []);

function readCampaign(value: Loose): AdsCampaign {
  return {
    ...(value as unknown as AdsCampaign),
    campaignId: String(value.campaignId ?? ""),
    name: typeof value.name === "string" ? value.name : null,
    status: typeof value.status === "string" ? value.status : null,
    sampleItems: asList(value.sampleItems) as AdsCampaign["sampleItems"],
    totals: asRecord(value.totals) as AdsCampaign["totals"],
    daily: asList(value.daily) as unknown as AdsDailyRow[],
  };
}

export function readDashboard(answer: unknown): AdsDashboard {
  const record = asRecord(answer);
  const consolidated = asRecord(record.consolidated);
  return {
    consolidated: { totals: asRecord(consolidated.totals), daily: asList(consolidated.daily) as unknown as AdsDailyRow[] },
    campaigns: asList(record.campaigns).map(readCampaign).filter((c) => c.campaignId !== ""),
    dataQuality: asRecord(record.dataQuality) as AdsDashboard["dataQuality"],
  };
}
