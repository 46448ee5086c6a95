// The stock answers, each read by its declared shape where it arrives. A field that is missing or
// of another type is absent (null), never zero; a row without what identifies it is left out and
// counted; an answer that is not the record the screen reads fails as its request.
import { flag, id, isTrue, num, object, orNull, part, rowsField, rowsOf, text, v, type Read } from "@/api/answer";

const Product = v.pipe(
  v.object({
    id: id(),
    // Every label and action names the product by its SKU.
    sku: id(),
    name: text(),
    quantity_on_hand: num(),
    autopilot_enabled: flag(),
    confirmed_links: num(),
    suggested_links: num(),
    blocked_links: num(),
    needs_increase_links: num(),
    has_open_oversell: flag(),
  }),
  v.transform((p) => ({
    id: p.id,
    sku: p.sku,
    name: p.name ?? null,
    quantityOnHand: p.quantity_on_hand ?? null,
    autopilotEnabled: p.autopilot_enabled === true,
    confirmedLinks: p.confirmed_links ?? null,
    suggestedLinks: p.suggested_links ?? null,
    blockedLinks: p.blocked_links ?? null,
    needsIncreaseLinks: p.needs_increase_links ?? null,
    hasOpenOversell: p.has_open_oversell === true,
  })),
);
export type Product = Read<typeof Product>;
export const ProductsAnswer = v.pipe(v.object({ products: rowsOf(Product) }), v.transform((a) => a.products));

const ProductCost = v.object({ productId: id(), status: orNull(text()), unitCost: orNull(num()), currencyId: orNull(text()) });
export type ProductCost = Read<typeof ProductCost>;
export const CostsAnswer = v.pipe(v.object({ costs: rowsOf(ProductCost) }), v.transform((a) => a.costs));

const LinkListing = v.object({
  linkId: orNull(text()),
  itemId: id(),
  title: orNull(text()),
  sellerSku: orNull(text()),
  thumbnailUrl: orNull(text()),
  permalink: orNull(text()),
  availableQuantity: orNull(num()),
  unitsSold: orNull(num()),
  coverageDays: orNull(num()),
  visits: orNull(num()),
  status: orNull(text()),
  fulfillment: isTrue(),
  logisticType: orNull(text()),
  syncStatus: orNull(text()),
  linkStatus: orNull(text()),
  blockReason: orNull(text()),
});
export type LinkListing = Read<typeof LinkListing>;
export const LinksAnswer = v.pipe(v.object({ links: rowsOf(LinkListing) }), v.transform((a) => a.links));

const Movement = v.pipe(
  v.object({ id: id(), kind: text(), delta: num(), balance_after: num(), oversold_quantity: num(), reason: text() }),
  v.transform((m) => ({
    id: m.id,
    kind: m.kind ?? null,
    delta: m.delta ?? null,
    balanceAfter: m.balance_after ?? null,
    oversoldQuantity: m.oversold_quantity ?? null,
    reason: m.reason ?? null,
  })),
);
export type Movement = Read<typeof Movement>;
export const MovementsAnswer = v.pipe(v.object({ movements: rowsOf(Movement) }), v.transform((a) => a.movements));

const OversellIncident = v.object({ id: id(), quantity: orNull(num()), source_order_id: orNull(text()) });
export type OversellIncident = Read<typeof OversellIncident>;
export const IncidentsAnswer = v.pipe(v.object({ incidents: rowsOf(OversellIncident) }), v.transform((a) => a.incidents));

const RuptureItem = v.object({
  itemId: id(),
  title: orNull(text()),
  sellerSku: orNull(text()),
  thumbnailUrl: orNull(text()),
  fulfillmentMode: orNull(text()),
  risk: orNull(text()),
  availableQuantity: orNull(num()),
  unitsSoldInPeriod: orNull(num()),
  averageUnitsPerDay: orNull(num()),
  coverageDays: orNull(num()),
});
export type RuptureItem = Read<typeof RuptureItem>;

export const RuptureAnswer = object({
  totals: part({ rupture: orNull(num()), critical: orNull(num()), attention: orNull(num()), sem_previsao: orNull(num()) }),
  assumptions: part({
    period: part({ days: orNull(num()), from: orNull(text()), to: orNull(text()) }),
    defaultLeadTimeDays: orNull(num()),
    defaultSafetyStockDays: orNull(num()),
    maxDaysCover: orNull(num()),
    configuredPolicyItems: orNull(num()),
  }),
  caution: orNull(text()),
  matched: orNull(num()),
  items: rowsField(RuptureItem),
});
export type RuptureRisks = Read<typeof RuptureAnswer>;

const UnlinkedListing = v.object({ itemId: id(), title: orNull(text()), thumbnailUrl: orNull(text()) });
export type UnlinkedListing = Read<typeof UnlinkedListing>;

// A group is read whole: one listing it cannot read leaves the group out, so no product is ever
// made from part of a set.
const SkuGroup = v.object({ sku: id(), listings: v.array(UnlinkedListing) });

export const UnlinkedAnswer = v.pipe(
  object({ groupedBySku: rowsField(SkuGroup), withoutSku: rowsField(UnlinkedListing) }),
  v.transform((a) => ({ groupedBySku: a.groupedBySku.rows, withoutSku: a.withoutSku.rows, leftOut: a.groupedBySku.leftOut + a.withoutSku.leftOut })),
);
export type UnlinkedListings = Read<typeof UnlinkedAnswer>;

const PreviewGroup = v.object({ sku: id(), listings: v.array(UnlinkedListing), proposedQuantity: orNull(num()), sampleTitle: orNull(text()) });
export type PreviewGroup = Read<typeof PreviewGroup>;
export const PreviewGroupsAnswer = v.pipe(v.object({ groups: rowsOf(PreviewGroup) }), v.transform((a) => a.groups));

const CommitResult = v.object({ sku: id(), status: orNull(text()), error: orNull(text()) });
export type CommitResult = Read<typeof CommitResult>;
export const CommitAnswer = v.pipe(v.object({ results: rowsOf(CommitResult) }), v.transform((a) => a.results));

// The created proposal, alone or under `proposal`.
const CreatedProposal = v.object({ id: orNull(text()), nextStep: orNull(text()) });
export const ProposalCreatedAnswer = v.union([v.pipe(v.object({ proposal: CreatedProposal }), v.transform((a) => a.proposal)), object(CreatedProposal.entries)]);
