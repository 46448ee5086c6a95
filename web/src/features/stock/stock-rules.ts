// The rules of the master stock and of the listing links: quantities, filters, groups, sentences.
import type { LinkListing, Movement, Product, ProductCost, RuptureRisks, UnlinkedListing, UnlinkedListings } from "./records";
import { dashOr, plural, pt } from "./counting";

export const QUANTITY_MAX = 999_999;

export const LOGISTICS: Record<string, string> = { full: "Full", flex: "Flex", me2: "Mercado Envios 2", custom: "Própria", unknown: "Desconhecida" };

// A logistics code by its label; one without a label as it came.
export const logisticsLabel = (mode: string | null) => {
  const code = mode ?? "unknown";
  return Object.hasOwn(LOGISTICS, code) ? LOGISTICS[code] : code;
};

export const PRODUCT_ROW_CAP = 100;

// A whole number from 0 to 999999, digits only after trimming; anything else is refused.
export function parseQuantity(input: string): number | null {
  const trimmed = input.trim();
  if (!/^\d+$/.test(trimmed)) return null;
  const value = Number(trimmed);
  return value <= QUANTITY_MAX ? value : null;
}

export const INITIAL_QUANTITY_ERROR = "Saldo inicial inválido. Informe um número inteiro de 0 a 999999 antes de criar o produto.";
export const groupQuantityError = (sku: string) =>
  `Quantidade inválida no grupo ${sku}. Informe um número inteiro de 0 a 999999 antes de confirmar.`;

// --- Products -------------------------------------------------------------------------------

export type PilotFilter = "" | "on" | "off";

export function filterProducts(products: readonly Product[], search: string, pilot: PilotFilter): Product[] {
  const needle = search.trim().toLocaleLowerCase("pt-BR");
  return products.filter(
    (p) =>
      (needle === "" || `${p.sku} ${p.name ?? ""}`.toLocaleLowerCase("pt-BR").includes(needle)) &&
      (pilot === "" || (pilot === "on") === p.autopilotEnabled),
  );
}

export const filterNotice = (shown: number, total: number) => `Mostrando ${pt(shown)} de ${pt(total)} ${plural(total, "produto", "produtos")}.`;

export const capNotice = (filtered: number) =>
  `Só os primeiros ${PRODUCT_ROW_CAP} de ${pt(filtered)} produtos filtrados estão desenhados, e a ordenação por coluna fica desligada até a busca ser refinada.`;

export const exportNote = (all: boolean, count: number) =>
  all
    ? `A exportação leva todos os ${pt(count)} produtos filtrados.`
    : `A exportação leva os ${pt(count)} produtos na tela.`;

// Approved costs per product: the coverage card's figure and sentence.
export function costCoverage(products: readonly Product[], costs: readonly ProductCost[]) {
  const approved = approvedCosts(costs);
  const withCost = products.filter((p) => approved.has(p.id)).length;
  const total = products.length;
  const percent = total === 0 ? null : Math.round((withCost / total) * 100);
  const sentence =
    `${pt(withCost)} de ${pt(total)} produtos com custo cadastrado.` +
    (withCost < total ? " É o que falta para calcular margem no resto do catálogo." : "");
  return { percent, withCost, total, sentence };
}

export function approvedCosts(costs: readonly ProductCost[]): Map<string, ProductCost> {
  const map = new Map<string, ProductCost>();
  for (const cost of costs) if (cost.productId && cost.status === "approved" && cost.unitCost !== null) map.set(cost.productId, cost);
  return map;
}

export type BadgeTone = "positive" | "negative" | "warning";

export function linkBadges(p: Product): { text: string; tone: BadgeTone }[] {
  const badges: { text: string; tone: BadgeTone }[] = [{ text: `${dashOr(p.confirmedLinks)} confirmados`, tone: "positive" }];
  if (p.blockedLinks !== null && p.blockedLinks > 0) badges.push({ text: `${pt(p.blockedLinks)} bloqueados`, tone: "negative" });
  if (p.needsIncreaseLinks !== null && p.needsIncreaseLinks > 0) badges.push({ text: `${pt(p.needsIncreaseLinks)} precisam subir`, tone: "warning" });
  if (p.hasOpenOversell) badges.push({ text: "venda sem lastro", tone: "negative" });
  return badges;
}

// --- Stock proposal ---------------------------------------------------------------------------

export const NO_CONFIRMED_LINK_FOR_PROPOSAL =
  "Nenhum anúncio confirmado vinculado a este produto — confirme um vínculo em Vínculos antes de propor.";
export const FULL_LINK_FOR_PROPOSAL =
  "Este produto tem anúncio confirmado em Full — o Mercado Livre controla esse estoque; ajuste não é oferecido para Full.";
export const RATIONALE_ERROR = "Justifique a mudança com 10 a 1000 caracteres.";

// A link whose status did not come counts as confirmed, as the panel's links are unless they say
// otherwise.
export const confirmedLinks = (links: readonly LinkListing[]) => links.filter((l) => (l.linkStatus ?? "confirmed") === "confirmed");

// Why a stock proposal is not offered, or null when it is.
export function proposalBlock(links: readonly LinkListing[]): string | null {
  const confirmed = confirmedLinks(links);
  if (confirmed.length === 0) return NO_CONFIRMED_LINK_FOR_PROPOSAL;
  if (confirmed.some((l) => l.fulfillment)) return FULL_LINK_FOR_PROPOSAL;
  return null;
}

export function checkRationale(input: string): string | null {
  const trimmed = input.trim();
  return trimmed.length >= 10 && trimmed.length <= 1000 ? trimmed : null;
}

export const replenishKey = (productId: string, quantity: number, ms: number) => `product-replenish:${productId}:${quantity}:${ms}`;

// One key per form and quantity: a retry sends the same key, so the panel makes one proposal.
export function keyFor(current: { quantity: number; key: string } | null, productId: string, quantity: number, now: () => number) {
  return current && current.quantity === quantity ? current : { quantity, key: replenishKey(productId, quantity, now()) };
}

// --- Movements --------------------------------------------------------------------------------

export const MOVEMENT_KINDS = [
  { value: "recount", label: "Recontagem" },
  { value: "purchase", label: "Compra de fornecedor" },
  { value: "direct_sale", label: "Venda fora da MELI" },
  { value: "loss", label: "Perda / quebra" },
  { value: "manual_adjust", label: "Outro ajuste" },
] as const;

const kindLabel = (kind: string | null) => MOVEMENT_KINDS.find((k) => k.value === kind)?.label ?? kind ?? "—";

// The movement line's parts: the main text, the oversold note and the reason.
export function movementLine(m: Movement): { main: string; oversold: string | null; reason: string | null } {
  const delta = m.delta !== null && m.delta > 0 ? `+${pt(m.delta)}` : dashOr(m.delta);
  return {
    main: `${kindLabel(m.kind)} · ${delta} → saldo ${dashOr(m.balanceAfter)}`,
    oversold: m.oversoldQuantity !== null && m.oversoldQuantity > 0 ? ` (sem lastro: ${pt(m.oversoldQuantity)})` : null,
    reason: m.reason && m.reason.trim() !== "" ? ` — ${m.reason}` : null,
  };
}

// A manual movement: a whole, non-zero delta and a reason of at least 3 characters.
export function checkMovement(delta: string, reason: string): { delta: number; reason: string } | null {
  const trimmed = delta.trim();
  if (!/^[+-]?\d+$/.test(trimmed)) return null;
  const value = Number(trimmed);
  const why = reason.trim();
  return value !== 0 && why.length >= 3 ? { delta: value, reason: why } : null;
}

// --- Rupture ----------------------------------------------------------------------------------

const days = (n: number | null) => `${n === null ? "—" : pt(n)} ${plural(n ?? 0, "dia", "dias")}`;

export function assumptionsSentence(r: RuptureRisks, dayLabel: (iso: string | null) => string): string {
  const a = r.assumptions;
  const base =
    `Premissas do cálculo: Janela de ${days(a.period.days)} (${dayLabel(a.period.from)} a ${dayLabel(a.period.to)}); ` +
    `prazo de reposição de ${days(a.defaultLeadTimeDays)}; estoque de segurança de ${days(a.defaultSafetyStockDays)}; ` +
    `entram na lista os itens com até ${days(a.maxDaysCover)} de cobertura.`;
  const own = a.configuredPolicyItems ?? 0;
  return own > 0 ? `${base} ${pt(own)} ${plural(own, "item", "itens")} desta lista ${plural(own, "roda", "rodam")} com política própria em vez do padrão.` : base;
}

export const ruptureCutNotice = (shown: number, matched: number) =>
  shown < matched ? `Mostrando os primeiros ${pt(shown)} de ${pt(matched)} ${plural(matched, "item", "itens")} em risco.` : null;

// --- Unlinked listings ------------------------------------------------------------------------

export interface ListingGroup {
  id: string;
  sku: string | null;
  listings: UnlinkedListing[];
}

// Several listings of one SKU first, then single listings with a SKU, then those without; within
// each, more listings first.
export function listingGroups(answer: Pick<UnlinkedListings, "groupedBySku" | "withoutSku">): ListingGroup[] {
  const withSku = answer.groupedBySku
    .filter((g) => g.listings.length > 0)
    .map((g) => ({ id: `sku:${g.sku}`, sku: g.sku, listings: g.listings }));
  const rank = (g: ListingGroup) => (g.sku === null ? 2 : g.listings.length > 1 ? 0 : 1);
  const groups = [...withSku, ...answer.withoutSku.map((l) => ({ id: `sem-sku:${l.itemId}`, sku: null, listings: [l] }))];
  return groups
    .map((g, i) => ({ g, i }))
    .sort((a, b) => rank(a.g) - rank(b.g) || b.g.listings.length - a.g.listings.length || a.i - b.i)
    .map(({ g }) => g);
}

export type GroupFilter = "all" | "sku" | "no-sku";

export function filterGroups(groups: readonly ListingGroup[], search: string, kind: GroupFilter): ListingGroup[] {
  const needle = search.trim().toLocaleLowerCase("pt-BR");
  return groups.filter((g) => {
    if (kind === "sku" && g.sku === null) return false;
    if (kind === "no-sku" && g.sku !== null) return false;
    if (needle === "") return true;
    const haystack = [g.sku ?? "", ...g.listings.flatMap((l) => [l.title ?? "", l.itemId])];
    return haystack.some((part) => part.toLocaleLowerCase("pt-BR").includes(needle));
  });
}

export function linkTotals(products: readonly Product[]) {
  // The known counts: a product whose count did not come adds nothing.
  const sum = (f: (p: Product) => number | null) => products.reduce((n, p) => n + (f(p) ?? 0), 0);
  return {
    confirmed: sum((p) => p.confirmedLinks),
    suggested: sum((p) => p.suggestedLinks),
    blocked: sum((p) => p.blockedLinks),
    needsIncrease: sum((p) => p.needsIncreaseLinks),
  };
}

export function selectionFooter(selected: ReadonlySet<string>, groups: readonly ListingGroup[], shown: readonly ListingGroup[]): string {
  if (selected.size > 0) {
    const whole = groups.filter((g) => g.listings.length > 1 && g.listings.every((l) => selected.has(l.itemId))).length;
    const head = `${pt(selected.size)} ${plural(selected.size, "anúncio selecionado", "anúncios selecionados")}`;
    return whole > 0 ? `${head} · ${pt(whole)} ${plural(whole, "conjunto inteiro", "conjuntos inteiros")}` : head;
  }
  const listings = (list: readonly ListingGroup[]) => list.reduce((n, g) => n + g.listings.length, 0);
  return `Mostrando ${pt(shown.length)} de ${pt(groups.length)} ${plural(groups.length, "grupo", "grupos")} · ${pt(listings(shown))} de ${pt(listings(groups))} ${plural(listings(groups), "anúncio", "anúncios")}`;
}

// The note under a one-group preview: several listings of the SKU share one real quantity.
export function previewNote(listingCount: number, proposedQuantity: number | null): string {
  const filled = "Nome e SKU preenchidos a partir do anúncio selecionado.";
  if (listingCount <= 1) return filled;
  return `${filled} Este SKU tem ${pt(listingCount)} anúncios; o maior estoque entre eles é ${dashOr(proposedQuantity)} unidades — confirme a quantidade real antes de criar.`;
}

// The included groups of the initial catalogue, each with its checked quantity. An emptied field
// takes the group's proposed quantity, the one the field opened with (and shows while empty);
// anything else that is not a valid quantity is refused, and so is an emptied field of a group
// whose proposed quantity did not come.
export function bootstrapGroups(
  groups: readonly { sku: string; listings: readonly UnlinkedListing[]; proposedQuantity: number | null }[],
  quantities: Readonly<Record<string, string>>,
): { ok: true; groups: { sku: string; name: null; quantityOnHand: number; listingItemIds: string[] }[] } | { ok: false; error: string } {
  const out = [];
  for (const g of groups) {
    const typed = quantities[g.sku] ?? "";
    const quantity = typed.trim() !== "" ? parseQuantity(typed) : g.proposedQuantity === null ? null : parseQuantity(String(g.proposedQuantity));
    if (quantity === null) return { ok: false, error: groupQuantityError(g.sku) };
    out.push({ sku: g.sku, name: null, quantityOnHand: quantity, listingItemIds: g.listings.map((l) => l.itemId) });
  }
  return { ok: true, groups: out };
}
