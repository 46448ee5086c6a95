// The stock answers read into typed records. Whatever the panel leaves out reads as absent, never
// as zero.
const obj = (value: unknown): Record<string, unknown> => (value && typeof value === "object" ? (value as Record<string, unknown>) : {});
const list = (value: unknown): unknown[] => (Array.isArray(value) ? value : []);
const text = (value: unknown): string | null => (typeof value === "string" ? value : null);
const num = (value: unknown): number | null => (typeof value === "number" && Number.isFinite(value) ? value : null);
const count = (value: unknown): number => num(value) ?? 0;

export interface Product {
  id: string;
  sku: string;
  name: string | null;
  quantityOnHand: number;
  autopilotEnabled: boolean;
  confirmedLinks: number;
  suggestedLinks: number;
  blockedLinks: number;
  needsIncreaseLinks: number;
  hasOpenOversell: boolean;
}

export function readProducts(answer: unknown): Product[] {
  return list(obj(answer).products).map((raw) => {
    const p = obj(raw);
    return {
      id: String(p.id ?? ""),
      sku: text(p.sku) ?? "",
      name: text(p.name),
      quantityOnHand: count(p.quantity_on_hand),
      autopilotEnabled: p.autopilot_enabled === true,
      confirmedLinks: count(p.confirmed_links),
      suggestedLinks: count(p.suggested_links),
      blockedLinks: count(p.blocked_links),
      needsIncreaseLinks: count(p.needs_increase_links),
      hasOpenOversell: p.has_open_oversell === true,
    };
  });
}

export interface ProductCost {
  productId: string | null;
  status: string | null;
  unitCost: number | null;
  currencyId: string | null;
}

export function readCosts(answer: unknown): ProductCost[] {
  return list(obj(answer).costs).map((raw) => {
    const c = obj(raw);
    return { productId: text(c.productId), status: text(c.status), unitCost: num(c.unitCost), currencyId: text(c.currencyId) };
  });
}

export interface LinkListing {
  linkId: string;
  itemId: string;
  title: string | null;
  sellerSku: string | null;
  thumbnailUrl: string | null;
  permalink: string | null;
  availableQuantity: number | null;
  unitsSold: number | null;
  coverageDays: number | null;
  visits: number | null;
  status: string | null;
  fulfillment: boolean;
  logisticType: string | null;
  syncStatus: string;
  linkStatus: string;
  blockReason: string | null;
}

export function readLinkListings(answer: unknown): LinkListing[] {
  return list(obj(answer).links).map((raw) => {
    const l = obj(raw);
    return {
      linkId: String(l.linkId ?? l.itemId ?? ""),
      itemId: text(l.itemId) ?? "",
      title: text(l.title),
      sellerSku: text(l.sellerSku),
      thumbnailUrl: text(l.thumbnailUrl),
      permalink: text(l.permalink),
      availableQuantity: num(l.availableQuantity),
      unitsSold: num(l.unitsSold),
      coverageDays: num(l.coverageDays),
      visits: num(l.visits),
      status: text(l.status),
      fulfillment: l.fulfillment === true,
      logisticType: text(l.logisticType),
      syncStatus: text(l.syncStatus) ?? "unknown",
      linkStatus: text(l.linkStatus) ?? "confirmed",
      blockReason: text(l.blockReason),
    };
  });
}

export interface Movement {
  id: string;
  kind: string;
  delta: number;
  balanceAfter: number | null;
  oversoldQuantity: number;
  reason: string | null;
}

export function readMovements(answer: unknown): Movement[] {
  return list(obj(answer).movements).map((raw) => {
    const m = obj(raw);
    return {
      id: String(m.id ?? ""),
      kind: text(m.kind) ?? "",
      delta: count(m.delta),
      balanceAfter: num(m.balance_after),
      oversoldQuantity: count(m.oversold_quantity),
      reason: text(m.reason),
    };
  });
}

export interface OversellIncident {
  id: string;
  quantity: number;
  sourceOrderId: string;
}

export function readIncidents(answer: unknown): OversellIncident[] {
  return list(obj(answer).incidents).map((raw) => {
    const i = obj(raw);
    return { id: String(i.id ?? ""), quantity: count(i.quantity), sourceOrderId: String(i.source_order_id ?? "") };
  });
}

export interface RuptureItem {
  itemId: string;
  title: string | null;
  sellerSku: string | null;
  thumbnailUrl: string | null;
  fulfillmentMode: string | null;
  risk: string;
  availableQuantity: number | null;
  unitsSoldInPeriod: number | null;
  averageUnitsPerDay: number | null;
  coverageDays: number | null;
}

export interface RuptureRisks {
  totals: { rupture: number; critical: number; attention: number; sem_previsao: number };
  assumptions: {
    days: number | null;
    from: string | null;
    to: string | null;
    defaultLeadTimeDays: number | null;
    defaultSafetyStockDays: number | null;
    maxDaysCover: number | null;
    configuredPolicyItems: number;
  };
  caution: string | null;
  matched: number;
  items: RuptureItem[];
}

export function readRuptureRisks(answer: unknown): RuptureRisks {
  const a = obj(answer);
  const totals = obj(a.totals);
  const assumptions = obj(a.assumptions);
  const period = obj(assumptions.period);
  const items = list(a.items).map((raw) => {
    const i = obj(raw);
    return {
      itemId: text(i.itemId) ?? "",
      title: text(i.title),
      sellerSku: text(i.sellerSku),
      thumbnailUrl: text(i.thumbnailUrl),
      fulfillmentMode: text(i.fulfillmentMode),
      risk: text(i.risk) ?? "sem_previsao",
      availableQuantity: num(i.availableQuantity),
      unitsSoldInPeriod: num(i.unitsSoldInPeriod),
      averageUnitsPerDay: num(i.averageUnitsPerDay),
      coverageDays: num(i.coverageDays),
    };
  });
  return {
    totals: { rupture: count(totals.rupture), critical: count(totals.critical), attention: count(totals.attention), sem_previsao: count(totals.sem_previsao) },
    assumptions: {
      days: num(period.days),
      from: text(period.from),
      to: text(period.to),
      defaultLeadTimeDays: num(assumptions.defaultLeadTimeDays),
      defaultSafetyStockDays: num(assumptions.defaultSafetyStockDays),
      maxDaysCover: num(assumptions.maxDaysCover),
      configuredPolicyItems: count(assumptions.configuredPolicyItems),
    },
    caution: text(a.caution),
    matched: num(a.matched) ?? items.length,
    items,
  };
}

export interface UnlinkedListing {
  itemId: string;
  title: string | null;
  thumbnailUrl: string | null;
}

export interface UnlinkedListings {
  groupedBySku: { sku: string; listings: UnlinkedListing[] }[];
  withoutSku: UnlinkedListing[];
}

const readUnlinked = (raw: unknown): UnlinkedListing => {
  const l = obj(raw);
  return { itemId: text(l.itemId) ?? "", title: text(l.title), thumbnailUrl: text(l.thumbnailUrl) };
};

export function readUnlinkedListings(answer: unknown): UnlinkedListings {
  const a = obj(answer);
  return {
    groupedBySku: list(a.groupedBySku).map((raw) => {
      const g = obj(raw);
      return { sku: text(g.sku) ?? "", listings: list(g.listings).map(readUnlinked) };
    }),
    withoutSku: list(a.withoutSku).map(readUnlinked),
  };
}

export interface PreviewGroup {
  sku: string;
  listings: UnlinkedListing[];
  proposedQuantity: number;
  sampleTitle: string | null;
}

export function readPreviewGroups(answer: unknown): PreviewGroup[] {
  return list(obj(answer).groups).map((raw) => {
    const g = obj(raw);
    return { sku: text(g.sku) ?? "", listings: list(g.listings).map(readUnlinked), proposedQuantity: count(g.proposedQuantity), sampleTitle: text(g.sampleTitle) };
  });
}

export interface CommitResult {
  sku: string;
  status: string;
  error: string | null;
}

export const readCommitResults = (answer: unknown): CommitResult[] =>
  list(obj(answer).results).map((raw) => {
    const r = obj(raw);
    return { sku: text(r.sku) ?? "", status: text(r.status) ?? "", error: text(r.error) };
  });

export const readProposalCreated = (answer: unknown) => {
  const a = obj(answer);
  const proposal = a.proposal ? obj(a.proposal) : a;
  return { id: String(proposal.id ?? ""), nextStep: text(proposal.nextStep) ?? text(a.nextStep) };
};

export { obj, list, text, num, count };
