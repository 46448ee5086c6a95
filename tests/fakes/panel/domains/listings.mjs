// Listings, their detail, history and pricing.
// acc-1's catalogue answers from fixtures: its listing page (some listings without price, category
// or a known listing type), the category fees (one stale, one probed far from today's price), the
// detail (one full, the others sparse; 404 for a listing the account does not have), the daily
// and buy box histories (full, partial, empty, without points or prices) and the live inspection
// (0 to 3 blockers, an operation the page does not name). Pending proposals are the state's
// pending proposals that target the asked listings. Other accounts have an empty catalogue.
import { error, json } from "../common.mjs";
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
// Every tenth has no price, every eighth no category, every eleventh a listing type without a name.
const ACCOUNT_LISTINGS = SALES_CATALOGUE.map((p, i) => ({
  itemId: p.itemId,
  title: p.title,
  sellerSku: p.sellerSku,
  thumbnailUrl: p.thumbnailUrl,
  status: p.status,
  currencyId: "BRL",
  currency: "BRL",
  ...(i % 10 === 9 ? {} : { price: i === 0 ? 100 : 60 + i * 2 }),
  availableQuantity: p.availableQuantity,
  categoryId: i % 8 === 7 ? null : `MLB${1000 + (i % 3)}`,
  listingTypeId: i % 11 === 10 ? "free" : i % 2 === 0 ? "gold_pro" : "gold_special",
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

// The fee of each category and listing type the catalogue uses, but MLB1002 Clássico. MLB1001
// Premium was read long ago; MLB1000 Clássico was probed at a price far from today's.
const FEE_PAIRS = [
  { categoryId: "MLB1000", listingTypeId: "gold_pro", fee: { percentageFee: 16, fixedFee: 5, priceProbed: 100, fetchedAt: "2026-12-08T12:00:00Z" } },
  { categoryId: "MLB1000", listingTypeId: "gold_special", fee: { percentageFee: 11.5, fixedFee: 6, priceProbed: 20, fetchedAt: "2026-12-08T12:00:00Z" } },
  { categoryId: "MLB1001", listingTypeId: "gold_pro", fee: { percentageFee: 16.5, fixedFee: 0, priceProbed: 120, fetchedAt: "2026-10-01T12:00:00Z" } },
  { categoryId: "MLB1001", listingTypeId: "gold_special", fee: { percentageFee: 12, fixedFee: 6, priceProbed: null, fetchedAt: "2026-12-08T12:00:00Z" } },
  { categoryId: "MLB1002", listingTypeId: "gold_pro", fee: { percentageFee: 14, fixedFee: 0, priceProbed: 150, fetchedAt: null } },
];

const hasFee = (l) => FEE_PAIRS.some((p) => p.categoryId === l.categoryId && p.listingTypeId === l.listingTypeId);

const GROUP_OF = { fulfillment: "full", self_service: "flex", drop_off: "coleta", xd_drop_off: "coleta", cross_docking: "coleta" };
const GROUP_LABELS = { full: "Full", flex: "Flex", coleta: "Coleta", nao_informado: "Não informado" };

// The account's listings by channel group, and by logistic type as it came.
function byLogisticGroup(listings) {
  const groups = Object.fromEntries(Object.entries(GROUP_LABELS).map(([key, label]) => [key, { label, count: 0 }]));
  const raw = {};
  for (const l of listings) {
    const type = l.logisticType ?? "(campo ausente)";
    raw[type] = (raw[type] ?? 0) + 1;
    groups[GROUP_OF[type] ?? "nao_informado"].count += 1;
  }
  return { groups, raw, note: "Contagem de todos os anúncios sincronizados da conta, sem o filtro aplicado." };
}

// MLB1000001 has every part of the detail; the others are sparse.
function detailOf(listing) {
  if (listing.itemId !== "MLB1000001") {
    return { traffic: { visitsMeasured: false, orders: 2 }, ads: { dataAvailable: false, unavailableReason: "Sem campanha de Ads ligada a este anúncio." }, channel: { groupLabel: "Coleta", logisticType: listing.logisticType } };
  }
  return {
    traffic: { visits: 1520, visitsMeasured: true, orders: 38, grossRevenue: 3799.62, conversionRate: 2.5, accountMedianConversionRate: 1.8, accountMedianItemsMeasured: 96 },
    ads: { dataAvailable: true, spend: 410.5, attributedRevenue: 1893.2, roas: 4.6119, attributedUnits: 19 },
    channel: { groupLabel: "Full", logisticType: "fulfillment" },
    siblings: {
      note: null,
      items: [
        { itemId: "MLB1000061", title: "Cadeira gamer (kit com 2)", price: 189.9, visits: 300, visitsMeasured: true, orders: 6, conversionRate: 2 },
        { itemId: "MLB1000062", title: null, price: null, visits: null, visitsMeasured: false, orders: 0, conversionRate: null },
      ],
    },
    promotions: {
      items: [
        { label: "Oferta do dia", name: "Black Friday", organizedBy: "meli", funding: "co_funded" },
        { label: "Desconto próprio", name: null, organizedBy: "seller", funding: "seller" },
        { label: "Campanha sem dono", name: null, organizedBy: null, funding: null },
      ],
      collectionNote: "Promoções lidas na última sincronização.",
    },
  };
}

const day = (d) => `2026-12-${String(d).padStart(2, "0")}`;

// MLB1000001: ten days, the first before the capture started and the third a capture failure.
// MLB1000002: nothing captured. The rest: a week, all captured.
function historyOf(mlb) {
  if (mlb === "MLB1000002") {
    return { dateFrom: day(1), dateTo: day(7), coverageStartDate: null, series: Array.from({ length: 7 }, (_, i) => ({ date: day(i + 1), covered: false })) };
  }
  const n = mlb === "MLB1000001" ? 10 : 7;
  const series = Array.from({ length: n }, (_, i) => {
    const covered = mlb !== "MLB1000001" || (i !== 0 && i !== 2);
    return covered ? { date: day(i + 1), covered, price: 99 + i, availableQty: 40 - i, soldQtyTotal: 100 + i * 3 } : { date: day(i + 1), covered };
  });
  return { dateFrom: day(1), dateTo: day(n), coverageStartDate: mlb === "MLB1000001" ? day(2) : day(1), series };
}

// Catalogue listings: MLB1000002 with prices, MLB1000006 never captured, MLB1000010 captured
// without prices, MLB1000014 captured before the period; the rest one status-only point.
function buyBoxOf(mlb) {
  if (mlb === "MLB1000006") return { coverage: "missing", points: [] };
  if (mlb === "MLB1000014") return { coverage: "partial", points: [] };
  if (mlb === "MLB1000010") {
    return { coverage: "partial", points: [{ capturedAt: "2026-12-04T09:00:00Z", status: "competing", currentPrice: null, priceToWin: null, competitorsSharingFirstPlace: null }] };
  }
  if (mlb === "MLB1000002") {
    return {
      coverage: "complete",
      points: [
        { capturedAt: "2026-12-04T09:00:00Z", status: "competing", currentPrice: 129.9, priceToWin: 119.9, competitorsSharingFirstPlace: 0 },
        { capturedAt: "2026-12-05T15:00:00Z", status: "status_novo", currentPrice: null, priceToWin: null, competitorsSharingFirstPlace: null },
        { capturedAt: "2026-12-06T01:30:00Z", status: "sharing_first_place", currentPrice: 119.9, priceToWin: 119.9, competitorsSharingFirstPlace: 2 },
      ],
    };
  }
  return { coverage: "complete", points: [{ capturedAt: "2026-12-06T01:30:00Z", status: null, currentPrice: null, priceToWin: null, competitorsSharingFirstPlace: null }] };
}

// MLB1000001 accepts a stock write; the others are locked by 0 to 3 blockers.
function operationsOf(itemId) {
  const n = Number(itemId.slice(3)) - 1000000;
  const item = { status: "active", availableQuantity: 12, lastUpdated: n === 2 ? null : "2026-12-05T13:00:00Z" };
  if (n === 1) {
    return {
      inventory: { writable: true, mode: "simple_item", reason: null, locations: [{ type: "selling_address", quantity: 12, storeId: null, networkNodeId: null }] },
      blockers: [],
      item,
      supportedOperations: ["listing.pause", "listing.price.update", "inventory.stock.update", "listing.clone_to_draft"],
    };
  }
  const blockers = ["O anúncio é Full: o estoque é do Mercado Livre.", "Há uma venda em andamento.", "A variação está em revisão."].slice(0, (n - 2) % 4);
  return {
    inventory: {
      writable: false,
      mode: n === 2 ? "modo_novo" : "full_managed",
      reason: "Leitura feita agora no Mercado Livre.",
      locations: [{ type: "meli_facility", quantity: 7, storeId: 31, networkNodeId: "BRSP01" }],
    },
    blockers,
    item,
    supportedOperations: ["listing.pause", "listing.video.update"],
  };
}

export const HANDLERS = {
  accountListings: ({ params, query }) => {
    const all = params.accountId === "acc-1" ? ACCOUNT_LISTINGS : [];
    const status = query.get("status");
    const needle = (query.get("search") ?? "").trim().toLowerCase();
    let found = all.filter(
      (l) => (!status || l.status === status) && (!needle || [l.itemId, l.title, l.sellerSku].some((v) => typeof v === "string" && v.toLowerCase().includes(needle))),
    );
    const by = query.get("sortBy");
    const sign = query.get("sortDir") === "desc" ? -1 : 1;
    if (SORTABLE.has(by)) {
      found = [...found].sort((a, b) => sign * String(a[by]).localeCompare(String(b[by]), "pt-BR"));
    } else if (by === "price") {
      // Listings without a price go last either way.
      found = [...found].sort((a, b) => (a.price === undefined) - (b.price === undefined) || sign * ((a.price ?? 0) - (b.price ?? 0)));
    }
    const limit = Number(query.get("limit")) > 0 ? Number(query.get("limit")) : 50;
    const offset = Number(query.get("offset")) || 0;
    const page = found.slice(offset, offset + limit);
    return json(200, {
      listings: page,
      totals: { matched: found.length, byLogisticGroup: byLogisticGroup(all) },
      pagination: { offset, limit, returned: page.length, nextOffset: offset + limit < found.length ? offset + limit : null },
    });
  },
  categoryFeeCoverage: ({ params }) => {
    const all = params.accountId === "acc-1" ? ACCOUNT_LISTINGS : [];
    return json(200, { coverage: { listingsWithFee: all.filter(hasFee).length, listingsTotal: all.length }, pairs: all.length > 0 ? FEE_PAIRS : [] });
  },
  warmCategoryFees: () => json(200, { pairsFetchedLive: 2, pairsAlreadyCached: 5, pairsFailed: 1 }),
  pendingProposalsForItems: ({ state, params, query }) => {
    const ids = (query.get("itemIds") ?? "").split(",").filter(Boolean);
    const byItem = Object.fromEntries(ids.map((id) => [id, []]));
    for (const p of state.proposals ?? []) {
      if (p.status === "pending" && p.accountId === params.accountId && ids.includes(p.targetId)) {
        byItem[p.targetId].push({ id: p.id, operationType: p.operationType, riskLevel: p.riskLevel, expiresAt: p.expiresAt });
      }
    }
    return json(200, { byItem });
  },
  accountListingDetail: ({ params }) => {
    const listing = params.accountId === "acc-1" ? ACCOUNT_LISTINGS.find((l) => l.itemId === params.itemId) : undefined;
    return listing ? json(200, detailOf(listing)) : error(404, "Anúncio não encontrado nesta conta.", "listing_not_found");
  },
  listingHistory: ({ query }) => json(200, historyOf(query.get("mlb") ?? "")),
  catalogBuyboxHistory: ({ query }) => json(200, buyBoxOf(query.get("mlb") ?? "")),
  listingOperations: ({ query }) => json(200, operationsOf(query.get("itemId") ?? "")),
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
