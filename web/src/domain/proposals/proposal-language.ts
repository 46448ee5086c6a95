// The words of proposals: action kinds, how a requested change is put into lines, risk, expiry,
// the proposal endpoints' error texts, rejection, bulk outcomes, what a card may do, and the
// autonomy policy's cap and statement. Pure: time comes in as `now` (epoch milliseconds).
import { toApiError } from "@/api/errors";
import { LISTING_STATUS } from "@/domain/labels/listings";
import { longDayLabel } from "@/ui/format/dates";
import { formatCount, formatMoney, formatNumber, formatPercent, isFiniteNumber, MISSING } from "@/ui/format/numbers";
import type { Tone } from "@/ui/widgets/tone";
import type { ReviewState } from "./proposal";
import type { Approval, BulkResultItem, Measurement } from "./proposal-answers";

const has = (table: object, key: string) => Object.hasOwn(table, key);
const isRecord = (value: unknown): value is Record<string, unknown> =>
  typeof value === "object" && value !== null && !Array.isArray(value);

// ---- Action kinds -------------------------------------------------------------------------------

export const ACTION_KINDS: Readonly<Record<string, { label: string; sentence: string }>> = {
  "listing.pause": { label: "Pausar anúncio", sentence: "Pausar o anúncio" },
  "listing.activate": { label: "Ativar anúncio", sentence: "Reativar o anúncio" },
  "listing.stock.update": { label: "Atualizar estoque do anúncio", sentence: "Alterar o estoque do anúncio" },
  "listing.price.update": { label: "Atualizar preço do anúncio", sentence: "Alterar o preço do anúncio" },
  "listing.content.update": { label: "Atualizar conteúdo do anúncio", sentence: "Alterar o conteúdo do anúncio" },
  "listing.shipping.update": { label: "Atualizar frete do anúncio", sentence: "Alterar o frete do anúncio" },
  "listing.picture.recover": { label: "Recuperar fotos do anúncio", sentence: "Repor as fotos que o Mercado Livre perdeu" },
  "listing.type.upgrade": {
    label: "Elevar o tipo do anúncio (tarifa de venda maior)",
    sentence: "Elevar o tipo do anúncio para uma exposição maior — a tarifa de venda sobe, e o rebaixamento de volta é permitido",
  },
  "inventory.stock.update": {
    label: "Atualizar estoque do produto do anúncio",
    sentence: "Alterar o estoque do produto que abastece este anúncio",
  },
  "inventory.group_replenish.update": {
    label: "Repor estoque do produto (todos os vínculos)",
    sentence: "Repor o estoque do produto em todos os anúncios vinculados",
  },
  "listing.publish": { label: "Publicar anúncio", sentence: "Publicar um anúncio novo" },
  "promotion.seller_campaign.update": { label: "Editar campanha de promoção", sentence: "Alterar uma campanha de promoção" },
  "promotion.item.remove_all": { label: "Remover item de todas as promoções", sentence: "Tirar o item de todas as promoções" },
  "promotion.exclusion.update": { label: "Atualizar exclusão de promoção", sentence: "Alterar a exclusão de promoção" },
  "promotion.seller_campaign.create": { label: "Criar campanha de promoção", sentence: "Criar uma campanha de promoção" },
  "promotion.seller_campaign.delete": { label: "Excluir campanha de promoção", sentence: "Excluir uma campanha de promoção" },
  "promotion.item.indicate": { label: "Indicar item em promoção", sentence: "Colocar o item em promoção" },
  "promotion.policy.renew": { label: "Renovar política de promoção", sentence: "Renovar a política de promoção" },
  "fiscal.product.upsert": { label: "Cadastrar/atualizar dados fiscais do produto", sentence: "Cadastrar os dados fiscais do produto" },
  "fiscal.item.link": { label: "Vincular produto fiscal ao anúncio", sentence: "Vincular o produto fiscal ao anúncio" },
  "invoice.issue": { label: "Emitir nota fiscal", sentence: "Emitir a nota fiscal" },
  "ads.campaign.update": { label: "Editar campanha de Ads", sentence: "Alterar uma campanha de Ads" },
  "ads.campaign.create": { label: "Criar campanha de Ads", sentence: "Criar uma campanha de Ads" },
  "ads.ad_group.status": { label: "Pausar/ativar anúncio no Ads", sentence: "Pausar ou reativar o anúncio no Ads" },
  "ads.ad_group.move": { label: "Mover anúncio entre campanhas de Ads", sentence: "Mover o anúncio entre campanhas de Ads" },
  "ads.ad_group.remove": { label: "Remover anúncio da campanha de Ads", sentence: "Tirar o anúncio da campanha de Ads" },
};

export type KindSentenceText = { known: true; text: string } | { known: false; key: string };

// An absent kind is the dash, not a key to translate.
export function kindShortLabel(kind: string | undefined): string {
  if (kind === undefined) return MISSING;
  return has(ACTION_KINDS, kind) ? ACTION_KINDS[kind].label : kind;
}

export function kindSentence(kind: string | undefined): KindSentenceText {
  if (kind === undefined) return { known: true, text: MISSING };
  return has(ACTION_KINDS, kind) ? { known: true, text: ACTION_KINDS[kind].sentence } : { known: false, key: kind };
}

export const UNTRANSLATED_KIND_TOOLTIP =
  'Tipo de operação sem tradução nesta versão do app — abra "Revisar" para ver o identificador técnico completo.';
export const untranslatedKindCompact = (key: string) => `${key} (sem tradução)`;
export const untranslatedKindOnCard = (key: string) => `Operação sem tradução: ${key}`;

// ---- Value formats ------------------------------------------------------------------------------

export const yesNo = (value: boolean) => (value ? "Sim" : "Não");

export function genericText(value: unknown): string {
  if (value === null || value === undefined) return MISSING;
  if (typeof value === "boolean") return yesNo(value);
  if (typeof value === "object") return JSON.stringify(value);
  return String(value);
}

// A currency code other than reais is written after the number, not guessed into a symbol.
export function moneyText(value: unknown, currencyId?: unknown): string {
  if (!isFiniteNumber(value)) return genericText(value);
  if (typeof currencyId === "string" && currencyId !== "" && currencyId !== "BRL") return `${formatNumber(value, 2)} ${currencyId}`;
  return formatMoney(value);
}

export function unitsText(value: unknown): string {
  if (!isFiniteNumber(value)) return genericText(value);
  return `${formatCount(value)} ${value === 1 ? "unidade" : "unidades"}`;
}

export const LONG_TEXT_WHOLE = 60;
const LONG_TEXT_SHOWN = 57;

// Counted in code points, so a cut never splits an emoji.
export function longText(value: unknown): string {
  if (typeof value !== "string") return genericText(value);
  const chars = [...value.trim()];
  if (chars.length <= LONG_TEXT_WHOLE) return chars.join("");
  return `${chars.slice(0, LONG_TEXT_SHOWN).join("")}… (${chars.length} caracteres)`;
}

const YMD = /^\d{4}-\d{2}-\d{2}/;

// Cut from the text itself, so no time zone can move the day.
export const dateText = (value: unknown): string => (typeof value === "string" && YMD.test(value) ? longDayLabel(value) : genericText(value));

const two = (n: number) => String(n).padStart(2, "0");

// dd/mm/yyyy hh:mm on the local clock; a dash when unreadable.
export function dateTimeText(value: unknown): string {
  if (typeof value !== "string" && typeof value !== "number" && !(value instanceof Date)) return MISSING;
  if (value === "") return MISSING;
  const date = value instanceof Date ? value : new Date(value);
  if (Number.isNaN(date.getTime())) return MISSING;
  return `${two(date.getDate())}/${two(date.getMonth() + 1)}/${date.getFullYear()} ${two(date.getHours())}:${two(date.getMinutes())}`;
}

const ratioFormat = new Intl.NumberFormat("pt-BR", { minimumFractionDigits: 2, maximumFractionDigits: 2 });
export const ratioText = (value: unknown) => (isFiniteNumber(value) ? `${ratioFormat.format(value)}x` : genericText(value));

const fromTable = (table: Readonly<Record<string, string>>) => (value: unknown) =>
  typeof value === "string" && has(table, value) ? table[value] : genericText(value);

// "<n> foto" / "<n> fotos": the count of an array, or the number itself.
const counted = (one: string, many: string) => (value: unknown) => {
  const n = Array.isArray(value) ? value.length : isFiniteNumber(value) ? value : undefined;
  return n === undefined ? genericText(value) : `${formatCount(n)} ${n === 1 ? one : many}`;
};

export const LISTING_TYPES: Readonly<Record<string, string>> = {
  gold_pro: "Premium",
  gold_special: "Clássico",
  gold_premium: "Diamante",
  gold: "Ouro",
  silver: "Prata",
  bronze: "Bronze",
  free: "Gratuito",
};

export const STOCK_MODES: Readonly<Record<string, string>> = {
  simple_item: "anúncio sem variação",
  simple_variation: "variação do anúncio",
  selling_address: "endereço de venda",
  seller_warehouse: "depósito próprio",
};

export const STRATEGIES: Readonly<Record<string, string>> = {
  profitability: "Rentabilidade",
  increase: "Crescimento",
  visibility: "Visibilidade",
};

const LISTING_STATUS_WORDS: Readonly<Record<string, string>> = Object.fromEntries(
  Object.entries(LISTING_STATUS).map(([code, { label }]) => [code, label]),
);

function shippingText(value: unknown): string {
  if (!isRecord(value)) return genericText(value);
  const parts: string[] = [];
  if ("free_shipping" in value) parts.push(value.free_shipping ? "frete grátis" : "sem frete grátis");
  if ("local_pick_up" in value) parts.push(value.local_pick_up ? "com retirada" : "sem retirada");
  return parts.length > 0 ? parts.join(" · ") : genericText(value);
}

// ---- Change-field table -------------------------------------------------------------------------

type Format = (value: unknown, change: Readonly<Record<string, unknown>>) => string;

export interface ChangeField {
  label: string;
  format: Format;
  previousKey?: string;
  foldedInto?: string;
  // Hidden in compact views: the kind's sentence already says it.
  selfEvident?: boolean;
}

const money: Format = (value, change) => moneyText(value, change.currency_id);
const plain: Format = (value) => genericText(value);

export const FISCAL_RATES: Readonly<Record<string, string>> = { icms_percent: "ICMS", pis_percent: "PIS", cofins_percent: "COFINS" };

export const CHANGE_FIELDS: Readonly<Record<string, ChangeField>> = {
  price: { label: "Preço", format: money, previousKey: "price" },
  currency_id: { label: "Moeda", format: plain, foldedInto: "price" },
  available_quantity: { label: "Estoque", format: unitsText, previousKey: "availableQuantity" },
  quantity: { label: "Estoque", format: unitsText, previousKey: "availableQuantity" },
  status: { label: "Situação", format: fromTable(LISTING_STATUS_WORDS), previousKey: "status" },
  title: { label: "Título", format: plain, previousKey: "title" },
  family_name: { label: "Nome da família", format: plain, previousKey: "familyName" },
  description: { label: "Descrição", format: longText },
  attributes: { label: "Ficha técnica", format: counted("atributo", "atributos") },
  pictures: { label: "Fotos", format: counted("foto", "fotos") },
  listingTypeId: { label: "Tipo de anúncio", format: fromTable(LISTING_TYPES), previousKey: "listingTypeId" },
  shipping: { label: "Frete", format: shippingText },
  mode: { label: "Tipo de estoque", format: fromTable(STOCK_MODES) },
  userProductId: { label: "Produto de usuário", format: plain },
  variationId: { label: "Variação", format: plain },
  locations: { label: "Depósitos", format: counted("depósito", "depósitos") },
  budget: { label: "Orçamento diário", format: money, previousKey: "budget" },
  roas_target: { label: "ROAS alvo", format: ratioText, previousKey: "roas_target" },
  strategy: { label: "Estratégia", format: fromTable(STRATEGIES), previousKey: "strategy" },
  channel: { label: "Canal", format: fromTable({ marketplace: "Mercado Livre" }), selfEvident: true },
  advertiser_id: { label: "Anunciante", format: plain },
  campaign_id: { label: "Campanha", format: plain, previousKey: "campaignId" },
  remove_from_campaign_id: { label: "Sai da campanha", format: plain },
  promotion_id: { label: "Campanha", format: plain },
  promotion_type: { label: "Tipo de campanha", format: fromTable({ SELLER_CAMPAIGN: "campanha própria do vendedor" }), selfEvident: true },
  sub_type: { label: "Modalidade", format: fromTable({ FLEXIBLE_PERCENTAGE: "desconto percentual flexível" }), selfEvident: true },
  name: { label: "Nome", format: plain, previousKey: "name" },
  start_date: { label: "Começa em", format: dateText, previousKey: "startDate" },
  startDate: { label: "Começa em", format: dateText },
  finish_date: { label: "Termina em", format: dateText, previousKey: "finishDate" },
  finishDate: { label: "Termina em", format: dateText },
  deal_price: { label: "Preço na promoção", format: money, previousKey: "price" },
  top_deal_price: { label: "Preço no Top Deal", format: money },
  excluded: { label: "Fora de promoções", format: plain },
  remove_all: { label: "Tirar de todas as promoções", format: plain, selfEvident: true },
  delete: { label: "Excluir a campanha", format: plain, selfEvident: true },
  policyId: { label: "Política", format: plain },
  campaignName: { label: "Nome da campanha", format: plain },
  items: { label: "Itens", format: counted("item", "itens") },
  skipped: { label: "Itens pulados", format: counted("item", "itens") },
  reason: { label: "Motivo", format: plain },
  payload: { label: "Dados do anúncio", format: () => "anúncio completo (ver campos técnicos)" },
  endpoint: { label: "Destino na API", format: plain },
  publicationMode: { label: "Modo de publicação", format: plain },
  contractKey: { label: "Contrato de publicação", format: plain },
  familyKey: { label: "Família", format: plain, previousKey: "familyKey" },
  itemCount: { label: "Anúncios na família", format: counted("anúncio", "anúncios") },
  pauseAfterPublish: { label: "Pausar após publicar", format: plain },
  targetQuantity: { label: "Estoque alvo", format: unitsText },
  links: { label: "Anúncios vinculados", format: counted("anúncio", "anúncios") },
  sku: { label: "SKU", format: plain },
  type: { label: "Tipo de produto", format: plain },
  measurement_unit: { label: "Unidade de medida", format: plain },
  cost: { label: "Custo", format: money },
  tax_information: { label: "Dados fiscais", format: plain },
  ncm_research_id: { label: "Pesquisa de NCM", format: plain },
  item_id: { label: "Anúncio", format: plain },
  variation_id: { label: "Variação", format: (value) => (value === "" ? "sem variação" : genericText(value)) },
  orders: { label: "Pedidos", format: counted("pedido", "pedidos") },
  ncm: { label: "NCM", format: plain },
  cest: { label: "CEST", format: plain },
  origem: { label: "Origem", format: plain },
  fonte: { label: "Fonte", format: plain },
  fiscal: { label: "Impostos", format: plain },
};

// ---- Change lines -------------------------------------------------------------------------------

export interface SubLine {
  label: string;
  value: string;
}

export type ChangeLine =
  | { kind: "untranslated"; field: string; raw: string }
  | { kind: "known"; field: string; label: string; after: string; before?: string; selfEvident: boolean; subLines?: SubLine[] };

function fiscalSubLines(rates: Record<string, unknown>): SubLine[] {
  return Object.entries(rates).map(([key, value]) =>
    has(FISCAL_RATES, key) && isFiniteNumber(value)
      ? { label: FISCAL_RATES[key], value: formatPercent(value, 1) }
      : { label: has(FISCAL_RATES, key) ? FISCAL_RATES[key] : `${key} (sem tradução)`, value: genericText(value) },
  );
}

// One line per entry of the change, in the object's key order.
export function changeLines(
  requestedChange: Readonly<Record<string, unknown>> | null | undefined,
  previousValues?: Readonly<Record<string, unknown>> | null,
): ChangeLine[] {
  const change = requestedChange ?? {};
  const lines: ChangeLine[] = [];
  for (const [field, value] of Object.entries(change)) {
    if (!has(CHANGE_FIELDS, field)) {
      lines.push({ kind: "untranslated", field, raw: genericText(value) });
      continue;
    }
    const entry = CHANGE_FIELDS[field];
    if (entry.foldedInto !== undefined && has(change, entry.foldedInto)) continue;
    if (field === "fiscal" && isRecord(value)) {
      lines.push({ kind: "known", field, label: entry.label, after: "", selfEvident: false, subLines: fiscalSubLines(value) });
      continue;
    }
    const after = entry.format(value, change);
    const line: ChangeLine = { kind: "known", field, label: entry.label, after, selfEvident: entry.selfEvident === true };
    const previous = entry.previousKey !== undefined && previousValues ? previousValues[entry.previousKey] : undefined;
    if (previous !== undefined && previous !== null) {
      const before = entry.format(previous, change);
      if (before !== after) line.before = before;
    }
    lines.push(line);
  }
  return lines;
}

export const visibleLines = (lines: readonly ChangeLine[]) => lines.filter((line) => line.kind === "untranslated" || !line.selfEvident);

export type CompactChange =
  | { kind: "single"; line: Extract<ChangeLine, { kind: "known" }> }
  | { kind: "count"; text: string }
  | { kind: "none" };

export const changedFieldsText = (n: number) => (n === 1 ? "1 campo alterado" : `${n} campos alterados`);

// Beside the sentence: one plain line as before → after, several as their count, none as nothing.
export function compactChange(lines: readonly ChangeLine[]): CompactChange {
  const visible = visibleLines(lines);
  const only = visible.length === 1 ? visible[0] : undefined;
  if (only && only.kind === "known" && only.subLines === undefined) return { kind: "single", line: only };
  if (visible.length > 0) return { kind: "count", text: changedFieldsText(visible.length) };
  return { kind: "none" };
}

export const UNTRANSLATED_FIELD_TOOLTIP =
  "Campo sem tradução nesta versão do app. O valor cru está sendo mostrado para nada se perder — avise o time para que ele ganhe um nome de usuário.";
export const untranslatedFieldText = (field: string) => `${field} (sem tradução)`;

// ---- Technical fields ---------------------------------------------------------------------------

export interface TechnicalRow {
  key: string;
  value: string;
}

const pretty = (value: unknown) => JSON.stringify(value, null, 2);

export function technicalRows(requestedChange: Readonly<Record<string, unknown>> | null | undefined): TechnicalRow[] {
  const rows: TechnicalRow[] = [];
  for (const [key, value] of Object.entries(requestedChange ?? {})) {
    if (value === null) rows.push({ key, value: "null" });
    else if (value === undefined) rows.push({ key, value: "undefined" });
    else if (key === "fiscal" && isRecord(value)) {
      rows.push({ key, value: pretty(value) });
      for (const [rate, label] of Object.entries(FISCAL_RATES)) {
        if (isFiniteNumber(value[rate])) rows.push({ key: label, value: `${value[rate]}%` });
      }
    } else if (key === "strategy" && typeof value === "string") rows.push({ key, value: fromTable(STRATEGIES)(value) });
    else if (typeof value === "object") rows.push({ key, value: pretty(value) });
    else rows.push({ key, value: String(value) });
  }
  return rows;
}

// ---- Risk ---------------------------------------------------------------------------------------

export const riskRank = (risk: string | null | undefined): number => (risk === "fiscal" ? 3 : risk === "high" ? 2 : 1);

export function riskLabel(risk: string | null | undefined): { label: string; tone: Tone } {
  if (risk === "fiscal") return { label: "Fiscal", tone: "negative" };
  if (risk === "high") return { label: "Alto risco", tone: "warning" };
  return { label: "Risco normal", tone: "neutral" };
}

export const EXPIRED_BADGE = "Expirada";

// ---- Expiry and waiting -------------------------------------------------------------------------

const MINUTE_MS = 60_000;
const HOUR_MIN = 60;
const DAY_MIN = 1_440;

// Rounded: an expiry 90 minutes ahead is "2 h".
function roundedSpan(minutes: number): string {
  if (minutes < HOUR_MIN) return `${minutes} min`;
  if (minutes < DAY_MIN) return `${Math.round(minutes / HOUR_MIN)} h`;
  return `${Math.round(minutes / DAY_MIN)} d`;
}

// Floored: 119 minutes of waiting are "1 h".
function flooredSpan(minutes: number): string {
  if (minutes < HOUR_MIN) return `${minutes} min`;
  if (minutes < DAY_MIN) return `${Math.floor(minutes / HOUR_MIN)} h`;
  return `${Math.floor(minutes / DAY_MIN)} d`;
}

export function expiryText(expiresAt: string | undefined, now: number): string {
  const at = Date.parse(expiresAt ?? "");
  if (!Number.isFinite(at)) return MISSING;
  const d = at - now;
  const span = roundedSpan(Math.round(Math.abs(d) / MINUTE_MS));
  return d <= 0 ? `expirada há ${span}` : `expira em ${span}`;
}

export const expiryTooltip = (expiresAt: string | undefined) => dateTimeText(expiresAt);

export function waitingText(approvedAt: string | undefined, now: number): string {
  const at = Date.parse(approvedAt ?? "");
  if (!Number.isFinite(at)) return MISSING;
  const minutes = Math.floor(Math.max(0, now - at) / MINUTE_MS);
  return `aguardando execução há ${flooredSpan(minutes)}`;
}

// ---- Errors of the proposal endpoints -----------------------------------------------------------

export const PROPOSAL_ERROR_TEXTS: Readonly<Record<string, string>> = {
  proposal_expired: "Esta proposta expirou. Gere uma nova para revalidar o estado antes de agir.",
  proposal_already_approved: "Você já aprovou esta proposta; falta outra pessoa aprovar.",
  proposal_self_approval_blocked: "Quem propôs a alteração não pode aprová-la — outra pessoa precisa revisar.",
  proposal_self_approval_identity_blocked: "Quem propôs a alteração não pode aprová-la — outra pessoa precisa revisar.",
  proposal_not_approvable: "Esta proposta não está mais em um estado que possa ser aprovado.",
  proposal_not_executable: "Esta proposta precisa estar aprovada antes de ser executada.",
  proposal_not_rejectable: "Esta proposta não pode mais ser rejeitada.",
  proposal_human_approval_missing: "Falta a aprovação humana registrada — não é possível executar.",
  proposal_insufficient_approvals: "Ainda faltam aprovações humanas distintas para poder executar.",
  proposal_not_found: "Proposta não encontrada — talvez já tenha sido resolvida por outra pessoa.",
};

export function proposalErrorText(error: unknown): string {
  const { code, message } = toApiError(error);
  return code !== undefined && has(PROPOSAL_ERROR_TEXTS, code) ? PROPOSAL_ERROR_TEXTS[code] : message;
}

// ---- Rejection ----------------------------------------------------------------------------------

export const REJECTION_CATEGORIES = [
  {
    value: "incorrect_suggestion",
    label: "A sugestão está errada",
    hint: "O sistema leu a situação errado. A conta ou o anúncio não estão como ele supôs.",
  },
  { value: "not_right_now", label: "Agora não", hint: "A ideia procede, o momento não. Pode voltar a fazer sentido depois." },
  {
    value: "never_for_this_client",
    label: "Nunca para este cliente",
    hint: "Regra deste cliente. O sistema deve parar de propor isto para ele.",
  },
] as const;

export type RejectionCategory = (typeof REJECTION_CATEGORIES)[number]["value"];

export const REJECTION_REASON_MIN = 3;
export const REJECTION_REASON_MAX = 500;

export const rejectionCounter = (reason: string) => `${reason.trim().length}/${REJECTION_REASON_MAX}`;

export type RejectionCheck = { ok: true; category: RejectionCategory; reason: string } | { ok: false; error: string };

// The category first, then the trimmed reason, which is what is sent.
export function validateRejection(category: string | null | undefined, reason: string): RejectionCheck {
  if (!category) return { ok: false, error: "Escolha o tipo da recusa." };
  const known = REJECTION_CATEGORIES.find((c) => c.value === category);
  if (!known) return { ok: false, error: "Tipo de recusa desconhecido." };
  const trimmed = reason.trim();
  if (trimmed === "") return { ok: false, error: "Informe o motivo da rejeição." };
  if (trimmed.length < REJECTION_REASON_MIN) return { ok: false, error: "O motivo precisa ter ao menos 3 caracteres." };
  if (trimmed.length > REJECTION_REASON_MAX) return { ok: false, error: "O motivo pode ter no máximo 500 caracteres." };
  return { ok: true, category: known.value, reason: trimmed };
}

// ---- Bulk outcomes ------------------------------------------------------------------------------

export function bulkOutcome(outcome: string | undefined): { label: string; tone: Tone } {
  if (outcome === "approved") return { label: "Aprovada", tone: "positive" };
  if (outcome === "awaiting_others") return { label: "Aguardando outras aprovações", tone: "warning" };
  return { label: "Erro", tone: "negative" };
}

export interface BulkSummary {
  approved: number;
  awaiting: number;
  errors: number;
  total: number;
}

export function bulkSummary(results: readonly BulkResultItem[]): BulkSummary {
  const approved = results.filter((r) => r.outcome === "approved").length;
  const awaiting = results.filter((r) => r.outcome === "awaiting_others").length;
  return { approved, awaiting, errors: results.length - approved - awaiting, total: results.length };
}

export const bulkBadgeTexts = (s: BulkSummary) => ({
  approved: `${s.approved} aprovada(s)`,
  awaiting: `${s.awaiting} aguardando outras aprovações`,
  errors: `${s.errors} com erro`,
});

export function bulkToast(s: BulkSummary): { tone: "success" | "error"; message: string; detail?: string } {
  if (s.errors > 0) {
    return { tone: "error", message: `${s.errors} de ${s.total} propostas não foram aprovadas.`, detail: "Veja o detalhe de cada uma abaixo." };
  }
  return { tone: "success", message: `${s.approved + s.awaiting} propostas processadas.` };
}

// ---- What a card may do -------------------------------------------------------------------------

export interface AllowedActions {
  approve: boolean;
  execute: boolean;
  reject: boolean;
  delete: boolean;
}

export function allowedActions(review: ReviewState["state"], expired: boolean): AllowedActions {
  const open = !expired;
  return {
    approve: open && review === "pending",
    execute: open && review === "approved",
    reject: open && (review === "pending" || review === "awaiting_others" || review === "approved"),
    delete: review === "rejected" || (review === "pending" && expired),
  };
}

export function approvalState(answer: Approval): ReviewState {
  if (answer.status === "approved") return { state: "approved" };
  return { state: "awaiting_others", approvalCount: answer.approvalCount, requiredApprovals: answer.requiredApprovals };
}

export const awaitingOthersText = (approvalCount: number | undefined, requiredApprovals: number | undefined) =>
  `Você aprovou — ${approvalCount ?? MISSING} de ${requiredApprovals ?? MISSING} aprovações. Falta outra pessoa aprovar antes de poder executar.`;

// What an execution answered, without its `ok`, for the evidence panel.
export function executionEvidence(answer: Readonly<Record<string, unknown>>): Record<string, unknown> {
  const { ok: _ok, ...rest } = answer;
  return rest;
}

// ---- Autonomy policy ----------------------------------------------------------------------------

export const AUTONOMY_KINDS: readonly string[] = ["promotion.item.indicate", "listing.content.update", "inventory.stock.update", "listing.publish"];

export const offersAutonomy = (kind: string | undefined, risk: string | undefined, approveAllowed: boolean) =>
  approveAllowed && kind !== undefined && AUTONOMY_KINDS.includes(kind) && risk !== "fiscal";

export const AUTONOMY_CAP_DEFAULT = 20;
export const AUTONOMY_CAP_MAX = 10_000;
export const AUTONOMY_CAP_ERROR = "O teto por hora precisa ser um número inteiro entre 1 e 10.000.";

// A whole number from 1 to 10 000 as typed, else none.
export function parseAutonomyCap(text: string): number | undefined {
  const trimmed = text.trim();
  if (!/^\d+$/.test(trimmed)) return undefined;
  const n = Number(trimmed);
  return n >= 1 && n <= AUTONOMY_CAP_MAX ? n : undefined;
}

export function autonomyStatement(kind: string | undefined, allAccounts: boolean, capText: string): string {
  const scope = allAccounts ? "todas as contas desta consultoria, inclusive as conectadas depois" : "esta conta";
  const cap = parseAutonomyCap(capText) ?? AUTONOMY_CAP_DEFAULT;
  return (
    `Autorizo a execução automática, sem aprovação individual, de propostas do tipo "${kind ?? MISSING}" em ${scope}, ` +
    `até ${cap} ação(ões) por hora. A autorização vale até ser revogada. ` +
    "Operações fiscais e operações que exigem mais de uma aprovação nunca são cobertas por esta política."
  );
}

export const autonomyDescription = (kind: string | undefined, accountName: string | undefined) =>
  `${kindShortLabel(kind)} — ${accountName ?? MISSING}. A partir de agora, propostas iguais a esta nesta conta executam sozinhas, sem pedir aprovação uma por uma.`;

export interface MeasurementRow {
  operationType: string;
  approvedCount?: number;
  autoApprovedCount?: number;
  executedCount?: number;
  failedCount?: number;
}

// The kind's row of the measurement, zeros when the kind has none; a count it could not read is
// absent.
export function measurementRow(answer: Measurement, kind: string): MeasurementRow {
  const row = answer.rows.find((r) => r.operationType === kind);
  if (!row) return { operationType: kind, approvedCount: 0, autoApprovedCount: 0, executedCount: 0, failedCount: 0 };
  return { ...row, operationType: kind };
}

const count = (n: number | undefined) => (n === undefined ? MISSING : String(n));

export const autonomyHistoryText = (row: MeasurementRow) =>
  `${count(row.approvedCount)} propostas deste tipo foram aprovadas — todas sem alteração humana (o sistema não tem um caminho de editar antes de aprovar). ` +
  `Dessas, ${count(row.autoApprovedCount)} já foram executadas sozinhas por uma política anterior, ${count(row.executedCount)} foram executadas no total e ${count(row.failedCount)} falharam.`;

export const autonomySignedText = (kind: string | undefined) =>
  `Próximas propostas de "${kindShortLabel(kind)}" nesta conta são aprovadas e executadas sozinhas, dentro do teto e sem passar fiscal ou dupla aprovação. ` +
  "Revogar é um clique, a qualquer momento, no Raio X desta conta.";

// A policy that acts by itself is signed only from a session with two-step verification.
export const AUTONOMY_TOTP_REQUIRED =
  "Para assinar uma política que executa sozinha, ative a verificação em duas etapas na sua conta (Configurações → Segurança).";

export const canSignAutonomy = (capText: string, totpEnabled: boolean | undefined, running: boolean) =>
  !running && totpEnabled === true && parseAutonomyCap(capText) !== undefined;
