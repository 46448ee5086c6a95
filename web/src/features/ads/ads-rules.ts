// The advertising screens' rules: campaign labels, the ROAS variation, filtering and paging in the
// page, freshness, the daily series with their gaps and the detail's summary.
import type { Rows } from "@/api/answer";
import type { Tone } from "@/domain/labels/tone";
import { shortDayLabel } from "@/ui/format/dates";
import { formatMoney, formatPercent, isFiniteNumber, MISSING } from "@/ui/format/numbers";
import type { AdsCampaign, AdsCampaignItem, AdsDailyRow, AdsDashboard } from "./ads-types";

export const NO_ACCOUNTS = { title: "Nenhuma conta conectada ainda", description: "Conecte uma conta do Mercado Livre para ver o dashboard de Ads." };

export const CAMPAIGN_STATUSES: Readonly<Record<string, { label: string; tone: Tone }>> = {
  active: { label: "Ativa", tone: "positive" },
  paused: { label: "Pausada", tone: "neutral" },
  under_review: { label: "Em revisão", tone: "warning" },
};

export function campaignStatus(status: string | null | undefined): { label: string; tone: Tone } {
  if (typeof status !== "string" || status === "") return { label: MISSING, tone: "neutral" };
  return Object.hasOwn(CAMPAIGN_STATUSES, status) ? CAMPAIGN_STATUSES[status] : { label: status, tone: "neutral" };
}

export const STRATEGIES = [
  { value: "profitability", label: "Rentabilidade" },
  { value: "increase", label: "Crescimento" },
  { value: "visibility", label: "Visibilidade" },
] as const;

export const campaignName = (c: Pick<AdsCampaign, "name" | "campaignId">) => (typeof c.name === "string" && c.name.trim() !== "" ? c.name : c.campaignId);

// "Var. ROAS": words for the cases without a comparison, else the signed percent.
export function roasVariation(comparison: AdsCampaign["comparison"]): { text: string; tone: Tone | "muted" } {
  const direction = comparison?.roas?.direction;
  const delta = comparison?.roas?.deltaPercent;
  if (direction === "not_applicable") return { text: "sem investimento no período", tone: "muted" };
  if (direction === "new") return { text: "novo", tone: "muted" };
  const text = isFiniteNumber(delta) ? `${delta > 0 ? "+" : ""}${formatPercent(delta, 1)}` : MISSING;
  return { text, tone: direction === "up" ? "positive" : direction === "down" ? "negative" : "muted" };
}

export function filterCampaigns(campaigns: readonly AdsCampaign[], search: string, status: string): AdsCampaign[] {
  const needle = search.trim().toLowerCase();
  return campaigns.filter(
    (c) => (status === "" || c.status === status) && (needle === "" || `${c.name ?? ""} ${c.campaignId}`.toLowerCase().includes(needle)),
  );
}

// The statuses the filter offers: those present, never null, in the order of their values.
export function campaignStatusOptions(campaigns: readonly AdsCampaign[]): { value: string; label: string }[] {
  const values = [...new Set(campaigns.map((c) => c.status).filter((s): s is string => typeof s === "string" && s !== ""))].sort();
  return values.map((value) => ({ value, label: campaignStatus(value).label }));
}

export function filterItems(items: readonly AdsCampaignItem[], search: string): AdsCampaignItem[] {
  const needle = search.trim().toLowerCase();
  if (needle === "") return [...items];
  return items.filter((item) => `${item.title ?? ""} ${item.sellerSku ?? ""} ${item.itemId}`.toLowerCase().includes(needle));
}

export const pageCount = (total: number, size: number) => Math.max(1, Math.ceil(total / size));
export const clampPage = (page: number, total: number, size: number) => Math.min(Math.max(1, page), pageCount(total, size));
export const pageRows = <T>(rows: readonly T[], page: number, size: number): T[] => rows.slice((page - 1) * size, page * size);

const HOUR_MS = 3_600_000;
const timeOf = (value: unknown): number | null => {
  if (typeof value !== "string" || value.trim() === "") return null;
  const time = Date.parse(value);
  return Number.isNaN(time) ? null : time;
};

const dayMonthTime = new Intl.DateTimeFormat("pt-BR", { day: "2-digit", month: "2-digit", hour: "2-digit", minute: "2-digit" });
const hourMinute = new Intl.DateTimeFormat("pt-BR", { hour: "2-digit", minute: "2-digit" });

// The header's "Ads sincronizado 05/12, 06:30", in warning from 24 hours on.
export function adsSyncedLabel(lastSuccessAt: unknown, now: Date): { text: string; tone: "neutral" | "warning" } | null {
  const time = timeOf(lastSuccessAt);
  if (time === null) return null;
  return { text: `Ads sincronizado ${dayMonthTime.format(time)}`, tone: now.getTime() - time >= 24 * HOUR_MS ? "warning" : "neutral" };
}

// Under the ROAS figure: "sincronizado 08:00" for the daily synchronisation, else "atualizado".
export function freshnessLine(freshness: AdsDashboard["dataQuality"]["freshness"], now: Date): { text: string; warning: boolean } | null {
  const time = timeOf(freshness?.asOf);
  if (time === null) return null;
  const word = freshness?.source === "daily_sync" ? "sincronizado" : "atualizado";
  return { text: `${word} ${hourMinute.format(time)}`, warning: now.getTime() - time >= 1.5 * HOUR_MS };
}

// A day has a ROAS only when money was spent: without investment the ROAS does not exist, and the
// chart's line breaks there instead of dropping to zero.
export const hasInvestment = (row: Pick<AdsDailyRow, "investment">) => isFiniteNumber(row.investment) && row.investment > 0;

// A day as the ROAS chart draws it: null where the line breaks.
export type RoasDay = Omit<AdsDailyRow, "roas"> & { roas?: number | null };

export function withRoasGaps(rows: readonly AdsDailyRow[]): RoasDay[] {
  return rows.map((row) => (hasInvestment(row) ? row : { ...row, roas: null }));
}

export const OVERVIEW_SERIES = "overview";

// The days of the chosen series, and how many of its days were left out as unreadable.
export function seriesRows(dashboard: AdsDashboard, series: string): Rows<AdsDailyRow> & { campaign: AdsCampaign | null } {
  const campaign = series === OVERVIEW_SERIES ? undefined : dashboard.campaigns.rows.find((c) => c.campaignId === series);
  if (!campaign) return { ...dashboard.consolidated.daily, campaign: null };
  return { ...campaign.daily, campaign };
}

const days = (n: number) => `${n} ${n === 1 ? "dia" : "dias"}`;
const IDLE_DAYS_SHOWN = 6;

// The sentence under the detail's ROAS chart.
export function dailySummary(rows: readonly AdsDailyRow[]): string {
  if (rows.length === 0) return "Sem nenhum dia de dado no período.";
  const first = rows[0]?.date;
  const last = rows[rows.length - 1]?.date;
  let text = `${days(rows.length)} com dado`;
  if (first && last) text += ` entre ${shortDayLabel(first)} e ${shortDayLabel(last)}`;
  text += ".";
  const idle = rows.filter((row) => !hasInvestment(row)).map((row) => shortDayLabel(row.date));
  if (idle.length > 0) {
    const shown = idle.slice(0, IDLE_DAYS_SHOWN).join(", ");
    const rest = idle.length > IDLE_DAYS_SHOWN ? ` e mais ${idle.length - IDLE_DAYS_SHOWN}` : "";
    text += ` Sem investimento em ${days(idle.length)} (${shown}${rest}): nesses dias o ROAS não existe — a linha fica interrompida, nunca em zero.`;
  }
  return text;
}

export const CHANGE_FIELDS: Readonly<Record<string, string>> = { budget: "Orçamento", status: "Status" };

export const changeFieldLabel = (field: unknown) => (typeof field === "string" ? (CHANGE_FIELDS[field] ?? field) : MISSING);

export function changeValueText(field: unknown, value: unknown): string {
  if (value === null || value === undefined || value === "") return MISSING;
  if (field === "budget") {
    const number = typeof value === "number" ? value : Number(value);
    return Number.isFinite(number) ? formatMoney(number) : String(value);
  }
  if (field === "status") return campaignStatus(String(value)).label;
  return String(value);
}

