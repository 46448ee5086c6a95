// Stock, products, product links and the stock autopilot, kept in `state.stock`. acc-1 is full:
// products with confirmed, suggested, blocked and Full links, an open oversell, a tripped breaker
// and a Full plan with items with and without depot stock; acc-2 is empty. Switching the pilot on
// (per product or per account) and unlocking the breaker need a 2FA session (403 `totp_required`);
// a stock proposal is made once per idempotency key.
import { error, json } from "../common.mjs";
import { queuePendingProposal } from "./proposals.mjs";

export const ROUTES = [
  ["inventoryIntelligence", "GET", "/api/admin/accounts/:accountId/inventory-intelligence"],
  ["generateInventoryPlan", "POST", "/api/admin/accounts/:accountId/inventory-intelligence/generate"],
  ["updateInventoryPolicy", "PUT", "/api/admin/accounts/:accountId/inventory-policies"],
  ["products", "GET", "/api/admin/accounts/:accountId/products"],
  ["updateProduct", "PATCH", "/api/admin/products/:productId"],
  ["productMovements", "GET", "/api/admin/products/:productId/movements"],
  ["createMovement", "POST", "/api/admin/products/:productId/movements"],
  ["oversellIncidents", "GET", "/api/admin/accounts/:accountId/oversell-incidents"],
  ["resolveOversellIncident", "POST", "/api/admin/oversell-incidents/:incidentId/resolve"],
  ["productLinks", "GET", "/api/admin/products/:productId/links"],
  ["productLinkListings", "GET", "/api/admin/products/:productId/link-listings"],
  ["unlinkedListings", "GET", "/api/admin/accounts/:accountId/unlinked-listings"],
  ["linkListingsToProduct", "POST", "/api/admin/products/:productId/links"],
  ["createProductFromListings", "POST", "/api/admin/accounts/:accountId/products/from-listings"],
  ["bootstrapPreview", "GET", "/api/admin/accounts/:accountId/products/bootstrap-preview"],
  ["bootstrapCommit", "POST", "/api/admin/accounts/:accountId/products/bootstrap-commit"],
  ["bootstrapPreviewSelection", "POST", "/api/admin/accounts/:accountId/products/bootstrap-preview-selection"],
  ["stockAutopilot", "GET", "/api/admin/accounts/:accountId/stock-autopilot"],
  ["updateStockAutopilot", "PATCH", "/api/admin/accounts/:accountId/stock-autopilot"],
  ["stockAutopilotSummary", "GET", "/api/admin/accounts/:accountId/stock-autopilot/summary"],
  ["stockAutopilotActions", "GET", "/api/admin/accounts/:accountId/stock-autopilot/actions"],
  ["replenishProposal", "POST", "/api/admin/products/:productId/replenish-proposal"],
  ["stockRuptureRisks", "GET", "/api/admin/accounts/:accountId/stock-rupture-risks"],
];

const DAY = 86_400_000;
const HOUR = 3_600_000;
const ago = (ms) => new Date(Date.now() - ms).toISOString();

const link = (itemId, title, extra = {}) => ({
  linkId: `link-${itemId}`,
  itemId,
  title,
  sellerSku: extra.sellerSku ?? null,
  thumbnailUrl: null,
  permalink: title === null ? null : `https://produto.mercadolivre.com.br/${itemId.replace("MLB", "MLB-")}-item`,
  availableQuantity: 4,
  unitsSold: 6,
  coverageDays: 20,
  visits: 130,
  status: "active",
  fulfillment: false,
  logisticType: "me2",
  syncStatus: "in_sync",
  linkStatus: "confirmed",
  blockReason: null,
  ...extra,
});

const product = (id, sku, name, quantity, autopilot) => ({ id, accountId: "acc-1", sku, name, quantity_on_hand: quantity, autopilot_enabled: autopilot });

function acc1() {
  return {
    products: [
      product("prod-1", "CAMISA-AZUL", "Camisa azul", 12, false),
      product("prod-2", "TENIS-FULL", "Tênis corrida", 5, false),
      product("prod-3", "BONE-PRETO", "Boné preto", 0, true),
      product("prod-4", "MEIA-AVULSA", "Meia avulsa", 3, false),
      product("prod-5", "CALCA-JEANS", null, 8, false),
    ],
    links: {
      "prod-1": [
        link("MLB2000001", "Camisa azul P", { sellerSku: "CAMISA-AZUL", availableQuantity: null, coverageDays: null, visits: null }),
        link("MLB2000002", "Camisa azul M", { sellerSku: "CAMISA-AZUL", syncStatus: "needs_increase" }),
        link("MLB2000003", null, { linkStatus: "suggested", syncStatus: "unknown" }),
      ],
      "prod-2": [link("MLB2000010", "Tênis corrida Full", { fulfillment: true, logisticType: "fulfillment" })],
      "prod-3": [
        link("MLB2000020", "Boné preto", { syncStatus: "blocked", blockReason: "Anúncio em oferta relâmpago: o Mercado Livre não aceita mudança de estoque." }),
        link("MLB2000021", "Boné preto infantil"),
      ],
      "prod-4": [],
      "prod-5": [link("MLB2000030", "Calça jeans")],
    },
    movements: {
      "prod-1": [
        { id: "mov-2", kind: "direct_sale", delta: -3, balance_after: 12, oversold_quantity: 2, reason: "Venda no balcão" },
        { id: "mov-1", kind: "purchase", delta: 15, balance_after: 15, oversold_quantity: 0, reason: null },
      ],
    },
    incidents: [{ id: "inc-1", productId: "prod-1", quantity: 2, source_order_id: "2000000123", status: "open" }],
    unlinked: {
      groupedBySku: [
        { sku: "SOLO-1", listings: [{ itemId: "MLB3000001", title: "Caneca solo", thumbnailUrl: null, availableQuantity: 9 }] },
        {
          sku: "KIT-3",
          listings: [
            { itemId: "MLB3000011", title: "Kit três peças", thumbnailUrl: null, availableQuantity: 4 },
            { itemId: "MLB3000012", title: "Kit três peças azul", thumbnailUrl: null, availableQuantity: 7 },
            { itemId: "MLB3000013", title: "Kit três peças verde", thumbnailUrl: null, availableQuantity: 2 },
          ],
        },
        {
          sku: "DUO-2",
          listings: [
            { itemId: "MLB3000021", title: "Par de luvas", thumbnailUrl: null, availableQuantity: 1 },
            { itemId: "MLB3000022", title: "Par de luvas G", thumbnailUrl: null, availableQuantity: 3 },
          ],
        },
      ],
      withoutSku: [{ itemId: "MLB3000090", title: "Anúncio sem código", thumbnailUrl: null, availableQuantity: 5 }],
    },
    autopilot: {
      enabled: true,
      maxActionsPerHour: 30,
      trippedAt: ago(5 * HOUR),
      trippedReason: "42 reduções em 60 minutos, acima do teto de 30.",
      trippedKind: "write_ceiling",
    },
    plan: {
      generatedAt: "2026-12-10T12:00:00Z",
      caution: "Velocidade medida nos últimos 30 dias.",
      recommendations: [
        rec("MLB4000001", "FULL-A", "rupture", "A", { coverage: "0", depot: { availableQuantity: 7, listingCount: 2 }, reorder: 20, revenue: "1520.50" }),
        rec("MLB4000002", "FULL-B", "rupture", "B", { coverage: "1.5", depot: { availableQuantity: 0, listingCount: 0 }, reorder: 10, revenue: "300" }),
        rec("MLB4000003", "FULL-C", "critical", "C", { coverage: "4", reorder: 6, revenue: "99.9" }),
        rec("MLB4000004", "FULL-D", "critical", null, { coverage: null, reorder: 3, revenue: null }),
        rec("MLB4000005", "FULL-E", "attention", "A", { coverage: "12", reorder: 0 }),
        rec("MLB4000006", "FULL-F", "overstock", "B", { coverage: "190", reorder: 0, policy: { source: "configured", leadTimeDays: 10, safetyStockDays: 5, targetCoverageDays: 45 } }),
        rec("MLB4000007", "FULL-G", "healthy", "A", { coverage: "35", reorder: 0 }),
      ],
    },
  };
}

function rec(itemId, sku, risk, classification, { coverage = "10", depot = null, reorder = 0, revenue = "0", policy = null }) {
  return {
    item_id: itemId,
    title: `Item ${sku}`,
    seller_sku: sku,
    thumbnail_url: null,
    fulfillment_mode: "full",
    classification,
    risk,
    daily_velocity: "1.25",
    available_quantity: risk === "rupture" ? 0 : 10,
    coverage_days: coverage,
    reorder_quantity: reorder,
    estimated_revenue_at_risk: revenue,
    recommendation: `Repor ${reorder} unidades de ${sku} no Full antes do fim de semana para não perder vendas.`,
    evidence: {
      policy: policy ?? { source: "default", leadTimeDays: 7, safetyStockDays: 7, targetCoverageDays: 30 },
      ...(depot ? { depot } : {}),
    },
  };
}

export function initialState() {
  const one = acc1();
  return {
    stock: {
      products: one.products,
      links: one.links,
      movements: one.movements,
      incidents: one.incidents,
      unlinked: { "acc-1": one.unlinked, "acc-2": { groupedBySku: [], withoutSku: [] } },
      autopilot: {
        "acc-1": one.autopilot,
        "acc-2": { enabled: false, maxActionsPerHour: 30, trippedAt: null, trippedReason: null, trippedKind: null },
      },
      plans: { "acc-1": one.plan, "acc-2": { generatedAt: null, caution: null, recommendations: [] } },
      policies: [],
      proposalsByKey: {},
      nextId: 1,
    },
  };
}

const linksOf = (state, productId) => state.stock.links[productId] ?? [];

function productRecord(state, p) {
  const links = linksOf(state, p.id);
  return {
    id: p.id,
    sku: p.sku,
    name: p.name,
    quantity_on_hand: p.quantity_on_hand,
    autopilot_enabled: p.autopilot_enabled,
    confirmed_links: links.filter((l) => l.linkStatus === "confirmed").length,
    suggested_links: links.filter((l) => l.linkStatus === "suggested").length,
    blocked_links: links.filter((l) => l.syncStatus === "blocked").length,
    needs_increase_links: links.filter((l) => l.syncStatus === "needs_increase").length,
    has_open_oversell: state.stock.incidents.some((i) => i.productId === p.id && i.status === "open"),
  };
}

const findProduct = (state, productId) => state.stock.products.find((p) => p.id === productId);
const productMissing = () => error(404, "Produto não encontrado.", "product_not_found");
const totpRequired = () => error(403, "Ligar o piloto exige uma sessão confirmada com verificação em duas etapas.", "totp_required");
const isQuantity = (v) => Number.isInteger(v) && v >= 0 && v <= 999_999;

function unlinkedOf(state, accountId) {
  return (state.stock.unlinked[accountId] ??= { groupedBySku: [], withoutSku: [] });
}

// Takes listings out of the unlinked lists; answers what was taken, with its SKU.
function takeUnlinked(state, accountId, itemIds) {
  const unlinked = unlinkedOf(state, accountId);
  const taken = [];
  for (const group of unlinked.groupedBySku) {
    for (const l of group.listings) if (itemIds.includes(l.itemId)) taken.push({ ...l, sku: group.sku });
    group.listings = group.listings.filter((l) => !itemIds.includes(l.itemId));
  }
  unlinked.groupedBySku = unlinked.groupedBySku.filter((g) => g.listings.length > 0);
  for (const l of unlinked.withoutSku) if (itemIds.includes(l.itemId)) taken.push({ ...l, sku: null });
  unlinked.withoutSku = unlinked.withoutSku.filter((l) => !itemIds.includes(l.itemId));
  return taken;
}

const previewGroup = (sku, listings) => ({
  sku,
  listings: listings.map(({ itemId, title, thumbnailUrl }) => ({ itemId, title, thumbnailUrl })),
  proposedQuantity: Math.max(0, ...listings.map((l) => l.availableQuantity ?? 0)),
  sampleTitle: listings[0]?.title ?? null,
});

function createProduct(state, accountId, { sku, name, quantityOnHand, itemIds }) {
  const id = `prod-new-${state.stock.nextId++}`;
  const taken = takeUnlinked(state, accountId, itemIds);
  // Born with the pilot on: the reason the initial quantity is never pre-filled.
  state.stock.products.push({ id, accountId, sku, name, quantity_on_hand: quantityOnHand, autopilot_enabled: true });
  state.stock.links[id] = taken.map((l) => link(l.itemId, l.title, { sellerSku: l.sku }));
  return id;
}

const skuTaken = (state, accountId, sku) => state.stock.products.some((p) => p.accountId === accountId && p.sku === sku);

export const HANDLERS = {
  products: ({ state, params }) =>
    json(200, { products: state.stock.products.filter((p) => p.accountId === params.accountId).map((p) => productRecord(state, p)) }),
  updateProduct: ({ state, params, body, who }) => {
    const p = findProduct(state, params.productId);
    if (!p) return productMissing();
    if (typeof body?.autopilotEnabled !== "boolean") return error(400, "Informe autopilotEnabled.", "invalid_body");
    if (body.autopilotEnabled && !who.user.totpEnabled) return totpRequired();
    p.autopilot_enabled = body.autopilotEnabled;
    return json(200, { product: productRecord(state, p) });
  },
  productLinkListings: ({ state, params }) => (findProduct(state, params.productId) ? json(200, { links: linksOf(state, params.productId) }) : productMissing()),
  productLinks: ({ state, params }) =>
    findProduct(state, params.productId)
      ? json(200, {
          links: linksOf(state, params.productId).map((l) => ({ sync_status: l.syncStatus, external_listing_id: l.itemId, block_reason: l.blockReason })),
        })
      : productMissing(),
  productMovements: ({ state, params, query }) => {
    if (!findProduct(state, params.productId)) return productMissing();
    const limit = Number(query.get("limit") ?? 20);
    return json(200, { movements: (state.stock.movements[params.productId] ?? []).slice(0, limit) });
  },
  createMovement: ({ state, params, body }) => {
    const p = findProduct(state, params.productId);
    if (!p) return productMissing();
    const kinds = ["recount", "purchase", "direct_sale", "loss", "manual_adjust"];
    if (!kinds.includes(body?.kind) || !Number.isInteger(body?.delta) || body.delta === 0) return error(400, "Movimento inválido.", "invalid_movement");
    if (typeof body.reason !== "string" || body.reason.trim().length < 3) return error(400, "Informe o motivo do ajuste.", "invalid_movement");
    p.quantity_on_hand = Math.max(0, p.quantity_on_hand + body.delta);
    const movement = { id: `mov-new-${state.stock.nextId++}`, kind: body.kind, delta: body.delta, balance_after: p.quantity_on_hand, oversold_quantity: 0, reason: body.reason };
    (state.stock.movements[p.id] ??= []).unshift(movement);
    return json(201, { movement });
  },
  oversellIncidents: ({ state, params, query }) => {
    const ids = state.stock.products.filter((p) => p.accountId === params.accountId).map((p) => p.id);
    const incidents = state.stock.incidents.filter((i) => ids.includes(i.productId) && (!query.has("status") || i.status === query.get("status")));
    return json(200, { incidents: incidents.map(({ id, quantity, source_order_id }) => ({ id, quantity, source_order_id })) });
  },
  resolveOversellIncident: ({ state, params, body }) => {
    const incident = state.stock.incidents.find((i) => i.id === params.incidentId);
    if (!incident) return error(404, "Venda sem lastro não encontrada.", "incident_not_found");
    if (!["stock_existed", "order_cancelled", "accepted_loss"].includes(body?.resolution)) return error(400, "Resolução inválida.", "invalid_resolution");
    if (incident.status !== "open") return error(409, "Esta venda sem lastro já foi resolvida.", "incident_already_resolved");
    incident.status = "resolved";
    incident.resolution = body.resolution;
    return json(200, { ok: true });
  },
  replenishProposal: ({ state, params, body }) => {
    const p = findProduct(state, params.productId);
    if (!p) return productMissing();
    if (typeof body?.idempotencyKey !== "string" || body.idempotencyKey === "") return error(400, "Informe a chave de idempotência.", "invalid_body");
    const existing = state.stock.proposalsByKey[body.idempotencyKey];
    if (existing) return json(200, existing);
    const rationale = typeof body.rationale === "string" ? body.rationale.trim() : "";
    if (rationale.length < 10 || rationale.length > 1000) return error(400, "Justifique a mudança com 10 a 1000 caracteres.", "invalid_rationale");
    const confirmed = linksOf(state, p.id).filter((l) => l.linkStatus === "confirmed");
    if (confirmed.length === 0 || confirmed.some((l) => l.fulfillment)) return error(409, "Este produto não aceita proposta de estoque.", "replenish_not_allowed");
    const id = `prop-replenish-${state.stock.nextId++}`;
    queuePendingProposal(state, {
      id,
      accountId: p.accountId,
      accountName: "Loja Centro",
      operationType: "listing.stock.update",
      targetId: confirmed[0].itemId,
      targetTitle: confirmed[0].title,
      targetThumbnailUrl: null,
      requestedChange: { available_quantity: body.quantity },
      previousValues: { available_quantity: confirmed[0].availableQuantity },
      rationale,
    });
    const answer = { id, nextStep: "A proposta está na fila de Aprovações: aprove e depois execute para o Mercado Livre receber o estoque." };
    state.stock.proposalsByKey[body.idempotencyKey] = answer;
    return json(201, answer);
  },
  stockRuptureRisks: ({ params, query }) => {
    const full = params.accountId === "acc-1";
    const items = full
      ? [
          { itemId: "MLB2000002", title: "Camisa azul M", sellerSku: "CAMISA-AZUL", thumbnailUrl: null, fulfillmentMode: "me2", risk: "rupture", availableQuantity: 0, unitsSoldInPeriod: 9, averageUnitsPerDay: 0.3, coverageDays: 0 },
          { itemId: "MLB2000010", title: "Tênis corrida Full", sellerSku: "TENIS-FULL", thumbnailUrl: null, fulfillmentMode: "full", risk: "critical", availableQuantity: 2, unitsSoldInPeriod: 12, averageUnitsPerDay: 0.4, coverageDays: 5 },
          { itemId: "MLB2000021", title: "Boné preto infantil", sellerSku: "BONE-PRETO", thumbnailUrl: null, fulfillmentMode: "flex", risk: "sem_previsao", availableQuantity: 4, unitsSoldInPeriod: 0, averageUnitsPerDay: 0, coverageDays: null },
        ]
      : [];
    return json(200, {
      totals: full ? { rupture: 1, critical: 1, attention: 0, sem_previsao: 1 } : { rupture: 0, critical: 0, attention: 0, sem_previsao: 0 },
      assumptions: {
        period: { days: 30, from: query.get("dateFrom"), to: query.get("dateTo") },
        defaultLeadTimeDays: 7,
        defaultSafetyStockDays: 7,
        maxDaysCover: 14,
        configuredPolicyItems: full ? 1 : 0,
      },
      caution: full ? "Vendas de hoje ainda não entraram na conta." : null,
      matched: full ? 4 : 0,
      items,
    });
  },
  unlinkedListings: ({ state, params }) => {
    const u = unlinkedOf(state, params.accountId);
    const bare = ({ itemId, title, thumbnailUrl }) => ({ itemId, title, thumbnailUrl });
    return json(200, { groupedBySku: u.groupedBySku.map((g) => ({ sku: g.sku, listings: g.listings.map(bare) })), withoutSku: u.withoutSku.map(bare) });
  },
  linkListingsToProduct: ({ state, params, body }) => {
    const p = findProduct(state, params.productId);
    if (!p) return productMissing();
    const ids = Array.isArray(body?.listings) ? body.listings.map((l) => l?.itemId).filter((id) => typeof id === "string") : [];
    if (ids.length === 0) return error(400, "Informe os anúncios.", "invalid_body");
    const taken = takeUnlinked(state, p.accountId, ids);
    state.stock.links[p.id] = [...linksOf(state, p.id), ...taken.map((l) => link(l.itemId, l.title, { sellerSku: l.sku }))];
    return json(200, { linked: taken.length });
  },
  bootstrapPreviewSelection: ({ state, params, body }) => {
    const ids = Array.isArray(body?.itemIds) ? body.itemIds : [];
    const u = unlinkedOf(state, params.accountId);
    const groups = u.groupedBySku
      .map((g) => ({ sku: g.sku, listings: g.listings.filter((l) => ids.includes(l.itemId)) }))
      .filter((g) => g.listings.length > 0)
      .map((g) => previewGroup(g.sku, u.groupedBySku.find((x) => x.sku === g.sku).listings));
    return json(200, { groups });
  },
  createProductFromListings: ({ state, params, body }) => {
    const sku = typeof body?.sku === "string" ? body.sku.trim() : "";
    const ids = Array.isArray(body?.listings) ? body.listings.map((l) => l?.itemId).filter((id) => typeof id === "string") : [];
    if (sku === "" || ids.length === 0) return error(400, "Informe o SKU e os anúncios.", "invalid_body");
    if (!isQuantity(body.quantityOnHand)) return error(400, "Saldo inicial inválido.", "invalid_quantity");
    if (skuTaken(state, params.accountId, sku)) return error(409, `Já existe um produto com o SKU ${sku}.`, "sku_exists");
    const id = createProduct(state, params.accountId, { sku, name: body.name ?? null, quantityOnHand: body.quantityOnHand, itemIds: ids });
    return json(201, { product: productRecord(state, findProduct(state, id)) });
  },
  bootstrapPreview: ({ state, params }) => json(200, { groups: unlinkedOf(state, params.accountId).groupedBySku.map((g) => previewGroup(g.sku, g.listings)) }),
  bootstrapCommit: ({ state, params, body }) => {
    const groups = Array.isArray(body?.groups) ? body.groups : [];
    if (groups.length === 0 || groups.some((g) => !isQuantity(g?.quantityOnHand))) return error(400, "Quantidade inválida.", "invalid_quantity");
    const results = groups.map((g) => {
      if (skuTaken(state, params.accountId, g.sku)) return { sku: g.sku, status: "failed", error: "SKU já cadastrado." };
      createProduct(state, params.accountId, { sku: g.sku, name: null, quantityOnHand: g.quantityOnHand, itemIds: g.listingItemIds ?? [] });
      return { sku: g.sku, status: "created", error: null };
    });
    return json(200, { results });
  },
  stockAutopilot: ({ state, params }) => json(200, state.stock.autopilot[params.accountId] ?? { enabled: false, maxActionsPerHour: 30, trippedAt: null, trippedReason: null, trippedKind: null }),
  updateStockAutopilot: ({ state, params, body, who }) => {
    const a = (state.stock.autopilot[params.accountId] ??= { enabled: false, maxActionsPerHour: 30, trippedAt: null, trippedReason: null, trippedKind: null });
    if (body?.clearTrip === true) {
      // Unlocking re-arms a pilot that acts alone: the same proof as switching it on.
      if (!who.user.totpEnabled) return totpRequired();
      Object.assign(a, { trippedAt: null, trippedReason: null, trippedKind: null });
      return json(200, a);
    }
    if (typeof body?.enabled !== "boolean") return error(400, "Informe enabled ou clearTrip.", "invalid_body");
    if (body.enabled && !who.user.totpEnabled) return totpRequired();
    a.enabled = body.enabled;
    return json(200, a);
  },
  stockAutopilotSummary: ({ params, query }) => {
    if (params.accountId !== "acc-1") return json(200, { windowDays: query.get("windowDays") === "0" ? 0 : 7, groups: [], lastRun: null });
    if (query.get("windowDays") === "0") {
      return json(200, {
        windowDays: 0,
        groups: [
          { trigger: "sweep", status: "applied", count: 5, lastAt: ago(3 * DAY) },
          { trigger: "master_edit", status: "applied", count: 2, lastAt: ago(10 * DAY) },
          { trigger: "order_webhook", status: "skipped", count: 4, lastAt: ago(1 * DAY) },
          { trigger: "sweep", status: "failed", count: 1, lastAt: ago(20 * DAY) },
        ],
        lastRun: null,
      });
    }
    return json(200, {
      windowDays: 7,
      groups: [{ trigger: "sweep", status: "applied", count: 2, lastAt: ago(3 * DAY) }],
      lastRun: {
        status: "failed",
        finishedAt: ago(2 * HOUR + 5 * 60_000),
        thisAccount: { outcome: "succeeded", linksEvaluated: 14 },
        errorMessage: "Tempo esgotado ao falar com o Mercado Livre.",
        totals: { accountsAttempted: 12, accountsSucceeded: 10, accountsFailed: 1, accountsTripped: 1 },
      },
    });
  },
  stockAutopilotActions: ({ params }) =>
    json(200, {
      actions:
        params.accountId === "acc-1"
          ? [
              { id: "act-1", skip_reason: "credential_failure", error_message: "invalid_grant: token revogado", created_at: ago(2 * DAY) },
              { id: "act-2", skip_reason: "below_threshold", error_message: null, created_at: ago(1 * DAY) },
              { id: "act-3", skip_reason: "access_blocked", error_message: null, created_at: ago(4 * DAY) },
            ]
          : [],
    }),
  inventoryIntelligence: ({ state, params }) => json(200, state.stock.plans[params.accountId] ?? { generatedAt: null, caution: null, recommendations: [] }),
  generateInventoryPlan: ({ state, params, body }) => {
    if (typeof body?.dateFrom !== "string" || typeof body?.dateTo !== "string") return error(400, "Informe o período.", "invalid_period");
    const plan = (state.stock.plans[params.accountId] ??= { generatedAt: null, caution: null, recommendations: [] });
    plan.generatedAt = new Date().toISOString();
    return json(200, { artifactId: `art-full-${state.stock.nextId++}`, documentTitle: "Plano de reposição Full" });
  },
  updateInventoryPolicy: ({ state, params, body }) => {
    const within = (v, min, max) => Number.isInteger(v) && v >= min && v <= max;
    if (typeof body?.itemId !== "string" || !/^MLB\d+$/.test(body.itemId)) return error(400, "ID do item inválido.", "invalid_item");
    if (!within(body.leadTimeDays, 0, 365) || !within(body.safetyStockDays, 0, 365) || !within(body.targetCoverageDays, 1, 730)) {
      return error(400, "Política inválida.", "invalid_policy");
    }
    if ("minimumOrderQuantity" in body && !within(body.minimumOrderQuantity, 0, Number.MAX_SAFE_INTEGER)) return error(400, "Política inválida.", "invalid_policy");
    const policy = { accountId: params.accountId, ...body };
    state.stock.policies.push(policy);
    return json(200, { policy });
  },
};
