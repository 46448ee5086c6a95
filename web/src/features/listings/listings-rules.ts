// The catalogue's pure rules: the names of listing types, logistic types, channels, inventory modes
// and operations; the estimated margin and its flags; the channel occupancy bar; and the texts the
// table, its export and the detail build from them.
import type { StoredCost } from "@/domain/listings/product-costs";
import { roundHalfUp } from "@/domain/pricing/pricing-rules";
import { isText, type Label, type Tone } from "@/domain/labels/tone";
import { formatCount, formatMoney, formatNumber, formatPercent } from "@/ui/format/numbers";

export const LISTINGS_PAGE_SIZE = 50;

// ---- Names ---------------------------------------------------------------------------------------

// A value this version has no name for: shown as it came, marked.
export interface Named {
  text: string;
  known: boolean;
}

export const untranslated = (raw: string) => `${raw} (sem tradução)`;

export const UNTRANSLATED_TOOLTIP = "Esta versão do app ainda não tem nome para este valor; ele aparece como veio do servidor.";
export const UNTRANSLATED_OPERATION_TOOLTIP =
  "Esta versão do app ainda não tem nome para este tipo de operação; a proposta aparece completa em Aprovações.";

export function listingTypeLabel(type: string | null): string {
  if (!isText(type)) return "Não informado";
  if (type === "gold_special") return "Clássico";
  if (type === "gold_pro") return "Premium";
  return "Outro tipo";
}

const LOGISTIC_TYPES: Readonly<Record<string, string>> = {
  fulfillment: "Full",
  self_service: "Flex",
  drop_off: "Coleta (agência)",
  xd_drop_off: "Coleta (cross-dock)",
  cross_docking: "Coleta (retirada)",
  not_specified: "Não especificado",
  custom: "Customizado",
  default: "Padrão",
};

const named = (table: Readonly<Record<string, string>>, code: string): Named =>
  Object.hasOwn(table, code) ? { text: table[code], known: true } : { text: untranslated(code), known: false };

export const logisticName = (type: string | null | undefined): Named => (!isText(type) ? { text: "Não informado", known: true } : named(LOGISTIC_TYPES, type));

export const logisticLabel = (type: string | null | undefined): string => logisticName(type).text;

const INVENTORY_MODES: Readonly<Record<string, string>> = {
  virtual_bundle: "Kit virtual",
  seller_warehouse: "Estoque próprio multiorigem",
  selling_address: "Endereço de venda",
  uninitialized_multi_origin: "Multiorigem não inicializado",
  full_managed: "Full (gerido pelo Mercado Livre)",
  simple_variation: "Variação simples",
  simple_item: "Anúncio simples",
};

export const inventoryModeName = (mode: string | null): Named => (!isText(mode) ? { text: "—", known: true } : named(INVENTORY_MODES, mode));

const OPERATIONS: Readonly<Record<string, string>> = {
  "listing.pause": "Pausar o anúncio",
  "listing.activate": "Reativar o anúncio",
  "listing.price.update": "Alterar o preço",
  "listing.content.update": "Alterar o conteúdo",
  "listing.shipping.update": "Alterar o frete",
  "inventory.stock.update": "Alterar o estoque",
  "listing.clone_to_draft": "Clonar para um rascunho no Estúdio",
};

export const operationName = (operation: string): Named => named(OPERATIONS, operation);

// ---- Channel groups and occupancy ----------------------------------------------------------------

// How the server counts listings that came without a logistic type.
const ABSENT_TYPE = "(campo ausente)";

export type ChannelGroup = "full" | "flex" | "coleta" | "nao_informado";

export const CHANNEL_GROUPS: readonly { key: ChannelGroup; label: string; tone: Tone | "muted"; types: readonly string[] }[] = [
  { key: "full", label: "Full", tone: "positive", types: ["fulfillment"] },
  { key: "flex", label: "Flex", tone: "accent", types: ["self_service"] },
  { key: "coleta", label: "Coleta", tone: "warning", types: ["drop_off", "xd_drop_off", "cross_docking"] },
  { key: "nao_informado", label: "Não informado", tone: "muted", types: ["not_specified", "custom", "default", ABSENT_TYPE] },
];

export interface LogisticGroups {
  groups: Partial<Record<ChannelGroup, { label: string | null; count: number }>>;
  raw: Readonly<Record<string, number>>;
  note: string | null;
}

export interface OccupancyGroup {
  key: ChannelGroup;
  label: string;
  tone: Tone | "muted";
  count: number;
  percent: number;
  tooltip: string;
}

export interface Occupancy {
  total: number;
  groups: OccupancyGroup[];
  // Only the groups with listings, each as wide as its share.
  segments: OccupancyGroup[];
  accessibleText: string;
}

export function occupancy(byGroup: LogisticGroups): Occupancy {
  const counted = CHANNEL_GROUPS.map((group) => ({ group, entry: byGroup.groups[group.key] }));
  const total = counted.reduce((sum, { entry }) => sum + (entry?.count ?? 0), 0);
  const groups = counted.map(({ group, entry }): OccupancyGroup => {
    const count = entry?.count ?? 0;
    const label = entry?.label ?? group.label;
    const percent = total > 0 ? (count / total) * 100 : 0;
    const parts = group.types
      .filter((type) => (byGroup.raw[type] ?? 0) > 0)
      .map((type) => `${type === ABSENT_TYPE ? type : logisticLabel(type)}: ${formatCount(byGroup.raw[type])}`);
    const breakdown = parts.length > 0 ? parts.join(" · ") : "Nenhum anúncio neste grupo.";
    return { key: group.key, label, tone: group.tone, count, percent, tooltip: `${label}: ${formatCount(count)} (${formatPercent(percent, 1)}) — ${breakdown}` };
  });
  return {
    total,
    groups,
    segments: groups.filter((group) => group.count > 0),
    accessibleText: groups.map((group) => `${group.label}: ${formatPercent(group.percent, 0)}`).join(", "),
  };
}

// ---- Estimated margin ----------------------------------------------------------------------------

export interface CategoryFee {
  categoryId: string;
  listingTypeId: string;
  percentageFee: number | null;
  fixedFee: number | null;
  priceProbed: number | null;
  fetchedAt: string | null;
}

export const feePairKey = (categoryId: string, listingTypeId: string) => `${categoryId}\u0000${listingTypeId}`;

export interface MarginListing {
  price: number | null;
  categoryId: string | null;
  listingTypeId: string | null;
}

export interface MarginFlags {
  costMissing: boolean;
  feeMissing: boolean;
  // A listing without a price has no margin: counting it as 0 would show a loss that is not there.
  priceMissing: boolean;
}

export type EstimatedMargin =
  | ({ kind: "missing" } & MarginFlags)
  | {
      kind: "estimated";
      totalCost: number;
      fee: number;
      tax: number;
      margin: number;
      marginPercent: number | null;
      // No tax rate stored: the tax counts as 0, and the margin says so.
      taxMissing: boolean;
      priceMoved: boolean;
      staleFee: boolean;
    };

const DAY_MS = 86_400_000;
export const STALE_FEE_MS = 7 * DAY_MS;
const PRICE_MOVED_RATIO = 0.2;

const r2 = (value: number) => roundHalfUp(value, 2);

export function estimatedMargin(listing: MarginListing, cost: StoredCost | undefined, fees: ReadonlyMap<string, CategoryFee>, now: number): EstimatedMargin {
  const fee = isText(listing.categoryId) && isText(listing.listingTypeId) ? fees.get(feePairKey(listing.categoryId, listing.listingTypeId)) : undefined;
  const costMissing = cost === undefined || cost.unitCost === null;
  const feeMissing = fee === undefined || fee.percentageFee === null;
  const priceMissing = listing.price === null;
  if (costMissing || feeMissing || priceMissing) return { kind: "missing", costMissing, feeMissing, priceMissing };

  const price = r2(listing.price!);
  const totalCost = r2(cost!.unitCost! + (cost!.packagingCost ?? 0) + (cost!.handlingCost ?? 0));
  const feeAmount = r2((price * fee!.percentageFee!) / 100 + (fee!.fixedFee ?? 0));
  const tax = r2((price * (cost!.taxRate ?? 0)) / 100);
  const margin = r2(price - totalCost - feeAmount - tax);
  const probed = fee!.priceProbed;
  const fetched = fee!.fetchedAt === null ? NaN : Date.parse(fee!.fetchedAt);
  return {
    kind: "estimated",
    totalCost,
    fee: feeAmount,
    tax,
    margin,
    marginPercent: price > 0 ? r2((margin / price) * 100) : null,
    taxMissing: cost!.taxRate === null,
    priceMoved: probed !== null && probed > 0 && Math.abs(price - probed) / probed > PRICE_MOVED_RATIO,
    staleFee: Number.isFinite(fetched) && now - fetched > STALE_FEE_MS,
  };
}

export const MARGIN_BADGES = {
  costMissing: { label: "Falta custo", tone: "warning", hint: "Nenhum custo cadastrado para este anúncio: suba a planilha de custos no Financeiro." },
  feeMissing: {
    label: "Falta tarifa",
    tone: "warning",
    hint: "A tarifa do Mercado Livre para esta categoria e tipo de anúncio ainda não é conhecida: use o botão de buscar tarifas.",
  },
  priceMissing: { label: "Sem preço", tone: "warning", hint: "O anúncio veio sem preço: sem ele não há margem a estimar." },
  taxMissing: { label: "sem imposto", tone: "warning", hint: "Nenhuma alíquota de imposto cadastrada: a margem foi calculada sem imposto." },
  priceMoved: { label: "Preço mudou desde a tarifa", tone: "warning", hint: "O preço de hoje está mais de 20% longe do preço em que a tarifa foi consultada." },
  staleFee: { label: "Tarifa pode estar velha", tone: "neutral", hint: "A tarifa foi consultada há mais de 7 dias." },
} as const satisfies Record<string, Label>;

export type MarginBadge = keyof typeof MARGIN_BADGES;

export function marginBadges(margin: EstimatedMargin): MarginBadge[] {
  if (margin.kind === "missing") return (["costMissing", "feeMissing", "priceMissing"] as const).filter((flag) => margin[flag]);
  return (["taxMissing", "priceMoved", "staleFee"] as const).filter((flag) => margin[flag]);
}

// The "Margem" column of the export.
export function marginExportText(margin: EstimatedMargin): string {
  if (margin.kind === "missing") {
    return [margin.costMissing && "falta custo", margin.feeMissing && "falta tarifa", margin.priceMissing && "sem preço"].filter(Boolean).join(" — ");
  }
  const text = `${formatMoney(margin.margin)} (${formatPercent(margin.marginPercent, 1)})`;
  return margin.taxMissing ? `${text} — sem imposto` : text;
}

// ---- Texts of the table and its export -----------------------------------------------------------

export const pendingBadgeText = (n: number) => (n === 1 ? "Proposta pendente" : `${formatCount(n)} propostas pendentes`);
export const pendingExportText = (n: number | undefined) => (!n ? "" : n === 1 ? "1 proposta pendente" : `${formatCount(n)} propostas pendentes`);

export interface StockNature {
  availableQuantity: number | null;
  fulfillment: boolean | null;
  logisticType: string | null;
  catalogListing: boolean | null;
}

export function stockExportText(listing: StockNature): string {
  const parts = [`${formatCount(listing.availableQuantity)} un.`];
  if (listing.fulfillment === true) parts.push("Full");
  if (listing.catalogListing === true) parts.push("Catálogo");
  if (listing.catalogListing === false) parts.push("Tradicional");
  if (listing.fulfillment !== true) parts.push(logisticLabel(listing.logisticType));
  return parts.join(" — ");
}

export const feeCoverageText = (withFee: number, total: number) => `Margem calculada em ${formatCount(withFee)} de ${formatCount(total)} anúncios da conta`;

export function warmUpText(live: number, cached: number, failed: number): string {
  const failedPart = failed > 0 ? `, ${formatCount(failed)} não puderam ser consultadas` : "";
  return `Consulta concluída: ${formatCount(live)} categoria(s) nova(s), ${formatCount(cached)} já estavam atualizadas${failedPart}.`;
}

export const agentFocusText = (itemId: string, title: string | null) => `Anúncio aberto: ${isText(title) ? title.trim() : itemId} (${itemId})`;

// The address parameter: only a non-empty text opens a listing.
export const linkedItemId = (value: string | null | undefined): string | null => (isText(value) ? value : null);

export const listingAddress = (itemId: string | null) => (itemId === null ? "/anuncios" : `/anuncios?${new URLSearchParams({ itemId })}`);

// ---- Detail texts --------------------------------------------------------------------------------

export function roasText(roas: number | null): string {
  return roas === null ? "—" : `${formatNumber(roas, 2)}x`;
}

export function conversionText(rate: number | null, visitsMeasured: boolean): string {
  if (rate !== null) return formatPercent(rate, 1);
  return visitsMeasured ? "—" : "sem leitura de visita";
}

export function medianText(median: number | null, itemsMeasured: number | null): string {
  return median === null
    ? `mediana da conta indisponível (${formatCount(itemsMeasured ?? 0)} itens medidos)`
    : `mediana da conta: ${formatPercent(median, 1)} (${formatCount(itemsMeasured ?? 0)} itens medidos)`;
}

export const organisationBadge = (organizedBy: string | null): Label =>
  organizedBy === "meli"
    ? { label: "organizada pela MELI", tone: "accent" }
    : organizedBy === "seller"
      ? { label: "criada pelo vendedor", tone: "neutral" }
      : { label: "organização desconhecida", tone: "neutral" };

export const fundingBadge = (funding: string | null): Label =>
  funding === "co_funded"
    ? { label: "custo dividido com a MELI", tone: "positive" }
    : funding === "seller"
      ? { label: "custo 100% vendedor", tone: "neutral" }
      : { label: "custeio desconhecido", tone: "neutral" };

export function buyBoxDifference(currentPrice: number | null, priceToWin: number | null): string {
  return currentPrice === null || priceToWin === null ? "sem os dois preços" : formatMoney(r2(currentPrice - priceToWin));
}

export function inspectionHeadline(writable: boolean, blockers: number): string {
  if (writable) return "O estoque deste anúncio aceita escrita agora.";
  if (blockers === 0) return "O estoque deste anúncio não aceita escrita agora, e o Mercado Livre não devolveu um motivo.";
  if (blockers === 1) return "O estoque deste anúncio não aceita escrita agora — 1 impedimento:";
  return `O estoque deste anúncio não aceita escrita agora — ${formatCount(blockers)} impedimentos:`;
}

const moment = new Intl.DateTimeFormat("pt-BR", { day: "2-digit", month: "2-digit", hour: "2-digit", minute: "2-digit" });

// "05/12 14:30" in the machine's time zone; the text as it came when it is not a moment.
export function dayMonthTime(value: string): string {
  const at = Date.parse(value);
  return Number.isFinite(at) ? moment.format(at).replace(",", "") : value;
}
