// Listings, the listing studio, history and pricing.
// Every route answers an empty record or list until a screen needs more.
import { json } from "../common.mjs";
import { SALES_CATALOGUE } from "./sales.mjs";

export const ROUTES = [
  ["searchListings", "GET", "/api/admin/accounts/:accountId/listings/search"],
  ["accountListings", "GET", "/api/admin/accounts/:accountId/listings"],
  ["accountListingDetail", "GET", "/api/admin/accounts/:accountId/listings/:itemId/detail"],
  ["pendingProposalsForItems", "GET", "/api/admin/accounts/:accountId/listings/pending-proposals"],
  ["listingDrafts", "GET", "/api/admin/accounts/:accountId/listing-drafts"],
  ["listingDraft", "GET", "/api/admin/accounts/:accountId/listing-drafts/:draftId"],
  ["listingDraftVersions", "GET", "/api/admin/accounts/:accountId/listing-drafts/:draftId/versions"],
  ["listingDescriptionCoverage", "GET", "/api/admin/accounts/:accountId/listings-description-coverage"],
  ["auditListingContent", "POST", "/api/admin/accounts/:accountId/listing-studio/audits"],
  ["cloneListingToDraft", "POST", "/api/admin/accounts/:accountId/listing-clones"],
  ["listingHistory", "GET", "/api/admin/analytics/listing-history"],
  ["accountHistory", "GET", "/api/admin/analytics/account-history"],
  ["catalogBuyboxHistory", "GET", "/api/admin/analytics/catalog-buybox-history"],
  ["listingOperations", "GET", "/api/admin/accounts/:accountId/listing-operations"],
  ["simulateDecisionImpact", "POST", "/api/admin/accounts/:accountId/decision-simulations"],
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

export const HANDLERS = {
  listingClassification: ({ params }) => json(200, { listings: params.accountId === "acc-1" ? CLASSIFIED : [] }),
  searchListings: ({ query }) => {
    const needle = (query.get("q") ?? "").trim().toLowerCase();
    const limit = Number(query.get("limit") ?? 20) || 20;
    const found = SEARCHABLE_LISTINGS.filter((l) => [l.itemId, l.title, l.sellerSku].some((v) => typeof v === "string" && v.toLowerCase().includes(needle)));
    return json(200, { listings: found.slice(0, limit) });
  },
};
