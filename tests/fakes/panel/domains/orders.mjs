// Orders of an account and their favourite marks (in the state, `orders` by account id). The list
// honours the period, the three filters, the favourites switch and the page asked for, in the
// state's order; a test may replace an account's list with records of its own.
import { error, json } from "../common.mjs";

export const ROUTES = [
  ["ordersPanel", "GET", "/api/admin/accounts/:accountId/orders"],
  ["setOrderFavorite", "PUT", "/api/admin/accounts/:accountId/orders/:orderId/favorite"],
];

const COMPLETE = {
  sellerShippingCoverage: "complete",
  taxCoverage: "complete",
  taxCoverageNote: null,
  costCoverage: "complete",
  costCoverageNote: null,
  adsCoverage: "complete",
  adsCoverageNote: null,
};

const economics = (revenue, fields = {}) => ({
  revenue,
  commission: Math.round(revenue * 0.14 * 100) / 100,
  sellerShippingCost: 21.5,
  taxes: Math.round(revenue * 0.06 * 100) / 100,
  productCost: Math.round(revenue * 0.4 * 100) / 100,
  packagingAndHandling: 3,
  adsAllocated: 4.2,
  grossProfit: Math.round(revenue * 0.3 * 100) / 100,
  netProfit: Math.round(revenue * 0.22 * 100) / 100,
  marginAfterAdsPercent: 22.4,
  ...COMPLETE,
  ...fields,
});

const item = (itemId, title, fields = {}) => ({
  itemId,
  variationId: 0,
  title,
  sellerSku: null,
  thumbnailUrl: null,
  quantity: 1,
  modality: "tradicional",
  listingTypeId: "gold_special",
  measures: { available: false, dimensions: null },
  ...fields,
});

function order(orderId, dateTime, items, fields = {}) {
  const [first] = items;
  return {
    orderId,
    status: "paid",
    dateTime,
    favorited: false,
    itemCount: items.length,
    primaryItem: first
      ? { itemId: first.itemId, title: first.title, sellerSku: first.sellerSku, thumbnailUrl: first.thumbnailUrl, logisticType: "drop_off", modality: first.modality, listingTypeId: first.listingTypeId }
      : { itemId: "", title: null, sellerSku: null, thumbnailUrl: null, logisticType: null, modality: null, listingTypeId: null },
    items,
    payment: { known: true, paymentType: "Pix", installments: 1 },
    buyer: { note: "Comprador recorrente: terceira compra na loja." },
    shipment: { available: false, logisticType: null, trackingNumber: null },
    economics: economics(100),
    economicsNote: null,
    ...fields,
  };
}

function centreOrders() {
  const kit = [
    item("MLB4012345678", "Fone de ouvido Bluetooth sem fio", {
      sellerSku: "FONE-BT-01",
      modality: "full",
      listingTypeId: "gold_pro",
      measures: { available: true, dimensions: { Altura: "12 cm", Largura: "8 cm", Peso: "" } },
    }),
    item("MLB4012345690", "Garrafa térmica inox 1 litro", { variationId: 180044, quantity: 2, modality: "full", listingTypeId: "gold_pro" }),
    item("MLB4012345701", "Kit 3 panos de microfibra", { measures: { available: true, dimensions: { Altura: "", Peso: null } } }),
  ];
  const special = [
    order("2000000001", "2026-12-04T17:45:00Z", kit, {
      primaryItem: { ...kit[0], logisticType: "fulfillment" },
      payment: { known: true, paymentType: "Cartão de crédito", installments: 3 },
      shipment: { available: true, logisticType: "fulfillment", trackingNumber: "BR123456789" },
      economics: economics(459.7),
    }),
    order("2000000002", "2026-12-03T12:10:00Z", [item("MLB4012345712", "Cafeteira elétrica 30 xícaras")], {
      status: "cancelled",
      favorited: true,
      economics: economics(189.9, {
        sellerShippingCoverage: "missing",
        taxCoverage: "partial",
        costCoverage: "missing",
        costCoverageNote: "Custo do MLB4012345712 não cadastrado.",
        adsCoverage: "missing",
      }),
    }),
    order("2000000003", "2026-12-02T09:00:00Z", [], {
      status: "payment_required",
      payment: { known: false, paymentType: null, installments: 0 },
      economics: null,
      economicsNote: "Pedido ainda sem conciliação financeira.",
    }),
    order("2000000004", "ontem à tarde", [item("MLB4012345723", "Luminária de mesa LED articulada")], {
      status: "em_disputa",
      primaryItem: { itemId: "MLB4012345723", title: "Luminária de mesa LED articulada", logisticType: "self_service", modality: "flex", listingTypeId: "free" },
    }),
  ];
  // Enough plain sales for four pages.
  const plain = Array.from({ length: 76 }, (_, i) => {
    const day = String(1 + (i % 28)).padStart(2, "0");
    return order(`2000001${String(i).padStart(3, "0")}`, `2026-11-${day}T1${i % 10}:00:00Z`, [item(`MLB50000${String(i).padStart(5, "0")}`, `Produto de linha ${i + 1}`)], {
      favorited: i % 10 === 0,
    });
  });
  return [...special, ...plain];
}

export function initialState() {
  return {
    orders: {
      "acc-1": centreOrders(),
      "acc-2": [order("3000000001", "2026-12-01T15:00:00Z", [item("MLB5023456789", "Vaso autoirrigável 22 cm")])],
    },
  };
}

const dayOf = (dateTime) => (/^\d{4}-\d{2}-\d{2}/.test(dateTime ?? "") ? dateTime.slice(0, 10) : null);

function matches(row, query) {
  const day = dayOf(row.dateTime);
  if (day !== null && query.get("dateFrom") && day < query.get("dateFrom")) return false;
  if (day !== null && query.get("dateTo") && day > query.get("dateTo")) return false;
  if (query.get("status") && row.status !== query.get("status")) return false;
  if (query.get("shippingMethod") && row.primaryItem?.logisticType !== query.get("shippingMethod")) return false;
  if (query.get("modality") && row.primaryItem?.modality !== query.get("modality")) return false;
  if (query.get("favoritesOnly") === "true" && !row.favorited) return false;
  return true;
}

export const HANDLERS = {
  ordersPanel: ({ state, params, query }) => {
    const limit = Number(query.get("limit") ?? 25);
    const offset = Number(query.get("offset") ?? 0);
    const matched = (state.orders[params.accountId] ?? []).filter((row) => matches(row, query));
    const rows = matched.slice(offset, offset + limit);
    const nextOffset = offset + limit < matched.length ? offset + limit : null;
    return json(200, { rows, pagination: { matched: matched.length, nextOffset } });
  },
  setOrderFavorite: ({ state, params, body }) => {
    if (typeof body?.favorited !== "boolean") return error(400, "Informe se o pedido é favorito.", "invalid_body");
    const row = (state.orders[params.accountId] ?? []).find((r) => r.orderId === params.orderId);
    if (!row) return error(404, "Pedido não encontrado.", "order_not_found");
    row.favorited = body.favorited;
    return json(200, { orderId: row.orderId, favorited: row.favorited });
  },
};
