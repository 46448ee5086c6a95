// The promotion screens' vocabulary and texts: statuses, types, periods, deadlines, the lists
// the overview derives and the impact's comparisons.
import { buyBoxStatus } from "@/domain/labels/listings";
import { labelOf, type Label, type LabelTable, type Tone } from "@/domain/labels/tone";
import { formatPercent, isFiniteNumber, MISSING } from "@/ui/format/numbers";
import type { Campaign, CampaignItem, ImpactItem, Opportunity } from "./promotions-types";

export const TITLE = "Promoções";
export const DESCRIPTION = "Campanhas, políticas de desconto e ações de promoção por conta.";
export const HELP_TOPIC = "promocoes";

export const NO_ACCOUNTS_TITLE = "Nenhuma conta conectada ainda";

const CAMPAIGN_STATUS: LabelTable = {
  started: { label: "Ativa", tone: "positive" },
  pending: { label: "Pendente", tone: "warning" },
  finished: { label: "Finalizada", tone: "neutral" },
  closed: { label: "Encerrada", tone: "neutral" },
  cancelled: { label: "Cancelada", tone: "negative" },
};

export const campaignStatus = (status: string | null): Label => (status === null ? { label: MISSING, tone: "neutral" } : labelOf(CAMPAIGN_STATUS, status));

// Long label (available campaigns), short label (the type filter).
const PROMOTION_TYPES: Readonly<Record<string, readonly [string, string]>> = {
  SELLER_CAMPAIGN: ["Sua própria campanha de desconto", "Campanha própria"],
  SMART: ["Campanha automática do Mercado Livre", "Smart (Mercado Livre)"],
  SELLER_COUPON_CAMPAIGN: ["Seu próprio cupom de desconto", "Cupom próprio"],
  UNHEALTHY_STOCK: ["Acelere suas vendas do Full", "Liquidação de estoque parado"],
  DEAL: ["Oferta do Mercado Livre", "Oferta do Mercado Livre"],
  MARKETPLACE_CAMPAIGN: ["Campanha do Mercado Livre", "Campanha de marketplace"],
  VOLUME: ["Desconto por quantidade comprada", "Desconto por volume"],
  PRE_NEGOTIATED: ["Condição negociada com o Mercado Livre", "Pré-negociada"],
  PRICE_MATCHING: ["Equalização de preço com a concorrência", "Equalização de preço"],
  BANK: ["Desconto com parceria de banco/cartão", "Parceria com banco"],
  PRICE_DISCOUNT: ["Desconto direto no preço", "Desconto direto"],
  LIGHTNING: ["Oferta relâmpago", "Oferta relâmpago"],
  DOD: ["Oferta do dia", "Oferta do dia"],
};

export function typeLongLabel(type: string | null): string {
  if (type === null) return "Tipo não informado";
  return Object.hasOwn(PROMOTION_TYPES, type) ? PROMOTION_TYPES[type][0] : type;
}

export function typeShortLabel(type: string | null): string {
  if (type === null) return "Sem tipo";
  return Object.hasOwn(PROMOTION_TYPES, type) ? PROMOTION_TYPES[type][1] : type;
}

// "SELLER_CAMPAIGN · FLASH", either alone, or a dash (codes as received).
export const typeText = (type: string | null, subType: string | null) => [type, subType].filter((part) => part !== null).join(" · ") || MISSING;

const MONTHS = ["janeiro", "fevereiro", "março", "abril", "maio", "junho", "julho", "agosto", "setembro", "outubro", "novembro", "dezembro"];
const ISO_DAY = /^(\d{4})-(\d{2})-(\d{2})/;

interface DayParts {
  year: string;
  text: string;
}

// Cut from the text itself, so no time zone moves the day.
function dayParts(text: string): DayParts | null {
  const match = ISO_DAY.exec(text);
  if (!match) return null;
  const month = Number(match[2]);
  const day = Number(match[3]);
  if (month < 1 || month > 12 || day < 1 || day > 31) return null;
  return { year: match[1], text: `${day} de ${MONTHS[month - 1]}` };
}

// "1 de dezembro – 24 de dezembro", with the years only when they differ.
export function periodText(start: string | null, finish: string | null): string {
  const from = start === null ? null : dayParts(start);
  const to = finish === null ? null : dayParts(finish);
  const startText = from?.text ?? start;
  const finishText = to?.text ?? finish;
  if (startText !== null && finishText !== null) {
    if (from && to && from.year !== to.year) return `${from.text} de ${from.year} – ${to.text} de ${to.year}`;
    return `${startText} – ${finishText}`;
  }
  if (startText !== null) return `A partir de ${startText}`;
  if (finishText !== null) return `Até ${finishText}`;
  return MISSING;
}

export function deadlineText(days: number | null): string {
  if (days === null) return "Sem prazo informado";
  if (days === 0) return "Termina hoje";
  if (days === 1) return "Termina amanhã";
  if (days > 1) return `Termina em ${days} dias`;
  return days === -1 ? "Prazo vencido há 1 dia" : `Prazo vencido há ${Math.abs(days)} dias`;
}

export const campaignTitle = (c: Campaign) => c.name ?? c.promotionId;
export const availableCampaignTitle = (c: Campaign) => c.name ?? typeLongLabel(c.promotionType);

// Started campaigns with something pre-approved waiting, the nearest deadline first (none last).
export function availableCampaigns(campaigns: readonly Campaign[]): Campaign[] {
  return campaigns
    .filter((c) => c.status === "started" && (c.candidateItemCount ?? 0) > 0)
    .sort((a, b) => (a.daysUntilFinish ?? Number.POSITIVE_INFINITY) - (b.daysUntilFinish ?? Number.POSITIVE_INFINITY));
}

// The filter's types in order of first appearance; no filter with fewer than two.
export function campaignTypes(campaigns: readonly Campaign[]): (string | null)[] {
  const types: (string | null)[] = [];
  for (const c of campaigns) if (!types.includes(c.promotionType)) types.push(c.promotionType);
  return types.length > 1 ? types : [];
}

// "all", or the type chosen (null for the campaigns without one).
export type TypeFilter = { kind: "all" } | { kind: "type"; type: string | null };

export const filterByType = (campaigns: readonly Campaign[], filter: TypeFilter) =>
  filter.kind === "all" ? [...campaigns] : campaigns.filter((c) => c.promotionType === filter.type);

const KIND_ORDER = ["discount_out_of_policy", "renewal_due", "eligible_item"];

const OPPORTUNITY_KINDS: LabelTable = {
  discount_out_of_policy: { label: "Desconto fora da política", tone: "negative" },
  renewal_due: { label: "Renovação vencendo", tone: "warning" },
  eligible_item: { label: "Item elegível", tone: "accent" },
};

export const opportunityKind = (kind: string | null): Label => (kind === null ? { label: MISSING, tone: "neutral" } : labelOf(OPPORTUNITY_KINDS, kind));

const kindRank = (kind: string | null) => {
  const index = kind === null ? -1 : KIND_ORDER.indexOf(kind);
  return index < 0 ? KIND_ORDER.length : index;
};

// By kind, keeping the server's order within one (Array.prototype.sort is stable).
export const sortOpportunities = (list: readonly Opportunity[]) => [...list].sort((a, b) => kindRank(a.kind) - kindRank(b.kind));

// ---- Changes and the impact

export type ChangeTone = "muted" | "positive" | "negative";

// "+12,5%", "-3,0%", "0,0%"; a missing base reads "sem base anterior".
export function changeText(percent: number | null): { text: string; tone: ChangeTone } {
  if (!isFiniteNumber(percent)) return { text: "sem base anterior", tone: "muted" };
  const text = `${percent > 0 ? "+" : ""}${formatPercent(percent, 1)}`;
  return { text, tone: percent > 0 ? "positive" : percent < 0 ? "negative" : "muted" };
}

// (during − before) / before × 100; none without a usable base.
export function relativeChange(before: number | null, during: number | null): number | null {
  if (!isFiniteNumber(before) || !isFiniteNumber(during) || before === 0) return null;
  return ((during - before) / before) * 100;
}

export type BuyBoxGroup = "mudou" | "manteve" | "nao_medido";

export const BUY_BOX_GROUP_ORDER: readonly BuyBoxGroup[] = ["mudou", "manteve", "nao_medido"];

const measured = (status: string | null): status is string => status !== null && status.trim() !== "";

export interface BuyBoxChange {
  group: BuyBoxGroup;
  label: string;
  tone: "ink" | "muted" | "warning";
}

const UNMEASURED = "não medido";
const statusLabel = (status: string | null) => (measured(status) ? buyBoxStatus(status).label : UNMEASURED);

export function buyBoxChange(before: string | null, during: string | null): BuyBoxChange {
  if (measured(before) && measured(during)) {
    if (before === during) return { group: "manteve", label: `${statusLabel(before)} (sem mudança)`, tone: "muted" };
    return { group: "mudou", label: `${statusLabel(before)} → ${statusLabel(during)}`, tone: "ink" };
  }
  const label = !measured(before) && !measured(during) ? UNMEASURED : `${statusLabel(before)} → ${statusLabel(during)}`;
  return { group: "nao_medido", label, tone: "warning" };
}

// The sort value that puts changed first, then kept, then unmeasured, each by its label.
export const buyBoxSortValue = (change: BuyBoxChange) => `${BUY_BOX_GROUP_ORDER.indexOf(change.group)} ${change.label}`;

export function buyBoxSummary(items: readonly ImpactItem[]): string {
  if (items.length === 0) return "Nenhum item nesta campanha — nada a comparar.";
  const groups = items.map((i) => buyBoxChange(i.buyboxStatusBefore, i.buyboxStatusDuring).group);
  const unmeasured = groups.filter((g) => g === "nao_medido").length;
  const measuredCount = groups.length - unmeasured;
  if (measuredCount === 0) {
    return `Nenhum dos ${items.length} itens tem status de buybox medido nas duas janelas — não dá para afirmar mudança nenhuma.`;
  }
  const changed = groups.filter((g) => g === "mudou").length;
  const sentence = `${changed} de ${measuredCount} ${measuredCount === 1 ? "item medido" : "itens medidos"} nas duas janelas mudaram de status de buybox.`;
  if (unmeasured === 0) return sentence;
  const rest = unmeasured === 1 ? "1 item ficou sem medição" : `${unmeasured} itens ficaram sem medição`;
  return `${sentence} ${rest} em pelo menos um dos lados — não entram nessa conta.`;
}

// ---- Items

export const itemTitle = (i: Pick<CampaignItem, "title">) => i.title ?? "Sem título sincronizado";
export const itemIdText = (i: Pick<CampaignItem, "itemId">) => i.itemId ?? MISSING;

export const toneClass: Record<Tone | ChangeTone | "ink", string> = {
  positive: "text-positive",
  negative: "text-negative",
  warning: "text-warning",
  accent: "text-accent-ink",
  neutral: "text-muted",
  muted: "text-muted",
  ink: "text-ink",
};
