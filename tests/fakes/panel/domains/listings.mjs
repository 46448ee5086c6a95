// Listings, their detail, history and pricing.
// acc-1's listing page, pricing and descriptions answer from fixtures; the other routes answer an
// empty record or list until a screen needs more.
import { json } from "../common.mjs";
import { SALES_CATALOGUE } from "./sales.mjs";

export const ROUTES = [
  ["searchListings", "GET", "/api/admin/accounts/:accountId/listings/search"],
  ["accountListings", "GET", "/api/admin/accounts/:accountId/listings"],
  ["accountListingDetail", "GET", "/api/admin/accounts/:accountId/listings/:itemId/detail"],
  ["pendingProposalsForItems", "GET", "/api/admin/accounts/:accountId/listings/pending-proposals"],
  ["listingHistory", "GET", "/api/admin/analytics/listing-history"],
  ["catalogBuyboxHistory", "GET", "/api/admin/analytics/catalog-buybox-history"],
  ["listingOperations", "GET", "/api/admin/accounts/:accountId/listing-operations"],
  ["pricing", "GET", "/api/admin/accounts/:accountId/pricing/:itemId"],
  ["categoryFeeCoverage", "GET", "/api/admin/accounts/:accountId/pricing/category-fees"],
  ["warmCategoryFees", "POST", "/api/admin/accounts/:accountId/pricing/warm-category-fees"],
  ["listingDescription", "GET", "/api/admin/accounts/:accountId/listings/:itemId/description"],
  ["listingClassification", "GET", "/api/admin/accounts/:accountId/listing-classification"],
];

// The listings a picker finds: the query text in the id, title or SKU, case ignored.
const SEARCHABLE_LISTINGS = [
  { itemId: "MLB1001", title: "Cadeira gamer reclinável", sellerSku: "CAD-1", thumbnailUrl: null, status: "active", availableQuantity: 12, unitCost: 320.5 },
  { itemId: "MLB1002", title: "  Cadeira de escritório  ", sellerSku: null, thumbnailUrl: null, status: "paused", availableQuantity: 0, unitCost: null },
  { itemId: "MLB1003", title: "", sellerSku: "CAD-3", thumbnailUrl: null, status: "under_review", availableQuantity: 3, unitCost: 99 },
  { itemId: "MLB2050", title: "Teclado mecânico ABNT2", sellerSku: "TEC-50", thumbnailUrl: null, status: "closed", availableQuantity: 7, unitCost: 150 },
  { itemId: "MLB2051", title: "Teclado sem fio", sellerSku: "TEC-51", thumbnailUrl: null, status: "frozen", availableQuantity: 1, unitCost: 80 },
];

// The classification of acc-1's catalogue: every behaviour, curve and modality tag occurs; one
// listing never sold (curve E) and is not among the products.
const CURVES = ["A", "B", "C", "E"];
const MODALITIES = ["full", "flex", "catalogo", "tradicional", "nao_informado"];
const CLASSIFIED = [
  ...SALES_CATALOGUE.map((p, i) => ({
    itemId: p.itemId,
    title: p.title,
    thumbnailUrl: p.thumbnailUrl,
    revenue90d: Math.round(p.revenue * 2.7 * 100) / 100,
    units90d: p.units * 3,
    curve: CURVES[Math.min(2, Math.floor(i / 40))],
    modality: MODALITIES[i % MODALITIES.length],
    tags: { campeaoDeVendas: i === 0, maisVendido: i < 5, vendeuEParou: i % 9 === 8, nuncaVendeu: false },
  })),
  {
    itemId: "MLB2000002",
    title: "Mouse pad gigante",
    thumbnailUrl: null,
    revenue90d: 0,
    units90d: 0,
    curve: "E",
    modality: "tradicional",
    tags: { campeaoDeVendas: false, maisVendido: false, vendeuEParou: false, nuncaVendeu: true },
  },
];

// acc-1's listings as the account's listing page gives them, with their nature.
const ACCOUNT_LISTINGS = SALES_CATALOGUE.map((p, i) => ({
  itemId: p.itemId,
  title: p.title,
  sellerSku: p.sellerSku,
  thumbnailUrl: p.thumbnailUrl,
  status: p.status,
  currencyId: "BRL",
  fulfillment: i % 6 === 0,
  logisticType: i % 6 === 0 ? "fulfillment" : "cross_docking",
  catalogListing: i % 4 === 1 ? true : i % 4 === 3 ? null : false,
  catalogProductId: i % 4 === 1 ? `MLBP${i}` : null,
  variationsCount: i % 5 === 2 ? (i % 10 === 2 ? 1 : 3) : 0,
}));

// Pricing: MLB1000001 priced with the figures of the suggested-price example; MLB1000002 blocked
// by its cost and category, MLB1000003 by its price and listing type; the rest priced.
const BLOCKED = { MLB1000002: ["product_cost", "category"], MLB1000003: ["listing_price", "listing_type"] };

function pricingOf(itemId) {
  if (BLOCKED[itemId]) return { priced: false, missing: BLOCKED[itemId] };
  const first = itemId === "MLB1000001";
  const unitCost = first ? 30 : 40;
  const currentPrice = first ? 79.9 : 120;
  const commissionPercent = 16;
  const commissionFixedFee = first ? 6 : 0;
  const taxRatePercent = 6;
  const totalUnitCost = unitCost + 3;
  const commissionAmount = Math.round((currentPrice * commissionPercent) / 100 * 100) / 100 + commissionFixedFee;
  const margin = Math.round((currentPrice - totalUnitCost - commissionAmount - (currentPrice * taxRatePercent) / 100) * 100) / 100;
  return {
    priced: true,
    currentPrice,
    currentMarginAmount: margin,
    currentMarginPercent: Math.round((margin / currentPrice) * 10000) / 100,
    unitCost,
    packagingCost: 2,
    handlingCost: 1,
    totalUnitCost,
    commissionPercent,
    commissionAmountAtCurrentPrice: commissionAmount,
    commissionFixedFee,
    feeSource: first ? "cache" : "live",
    feeFetchedAt: first ? "2026-12-05T13:00:00Z" : "agora há pouco",
    taxRatePercent,
    taxRateSource: first ? "product" : "account",
    markupPercent: Math.round(((currentPrice - totalUnitCost) / totalUnitCost) * 10000) / 100,
    markupAmount: Math.round((currentPrice - totalUnitCost) * 100) / 100,
    desiredMarginRatePercent: 20,
  };
}

function descriptionOf(itemId) {
  if (itemId === "MLB1000002") return { coverage: "missing", note: "A captura de descrições desta conta ainda não rodou." };
  if (itemId === "MLB1000003") return { coverage: "captured", plainText: null, note: null };
  return { coverage: "captured", plainText: `Descrição de ${itemId}.\nGarantia de 90 dias.`, truncated: itemId === "MLB1000001", fetchedAt: "2026-12-04T15:30:00Z", note: "Texto sem formatação." };
}

const SORTABLE = new Set(["title", "status"]);

export const HANDLERS = {
  accountListings: ({ params, query }) => {
    const all = params.accountId === "acc-1" ? ACCOUNT_LISTINGS : [];
    const status = query.get("status");
    const needle = (query.get("search") ?? "").trim().toLowerCase();
    let found = all.filter(
      (l) => (!status || l.status === status) && (!needle || [l.itemId, l.title, l.sellerSku].some((v) => typeof v === "string" && v.toLowerCase().includes(needle))),
    );
    const by = query.get("sortBy");
    if (SORTABLE.has(by)) {
      const sign = query.get("sortDir") === "desc" ? -1 : 1;
      found = [...found].sort((a, b) => sign * String(a[by]).localeCompare(String(b[by]), "pt-BR"));
    }
    const limit = Number(query.get("limit")) > 0 ? Number(query.get("limit")) : 50;
    const offset = Number(query.get("offset")) || 0;
    const page = found.slice(offset, offset + limit);
    return json(200, { listings: page, totals: { matched: found.length }, pagination: { nextOffset: offset + limit < found.length ? offset + limit : null } });
  },
  pricing: ({ params }) => json(200, pricingOf(params.itemId)),
  listingDescription: ({ params }) => json(200, descriptionOf(params.itemId)),
  listingClassification: ({ params }) => json(200, { listings: params.accountId === "acc-1" ? CLASSIFIED : [] }),
  searchListings: ({ query }) => {
    const needle = (query.get("q") ?? "").trim().toLowerCase();
    const limit = Number(query.get("limit") ?? 20) || 20;
    const found = SEARCHABLE_LISTINGS.filter((l) => [l.itemId, l.title, l.sellerSku].some((v) => typeof v === "string" && v.toLowerCase().includes(needle)));
    return json(200, { listings: found.slice(0, limit) });
  },
};
