// Client accounts, their synchronisation and diagnostics, the consultancy overview and the
// comparison of accounts.
import { error, json } from "../common.mjs";

export const ROUTES = [
  ["accounts", "GET", "/api/admin/accounts", "accounts"],
  ["consultancyOverview", "GET", "/api/admin/consultancy-overview"],
  ["syncCenter", "GET", "/api/admin/sync-center"],
  ["diagnostics", "GET", "/api/admin/diagnostics"],
  ["capabilityCatalog", "GET", "/api/admin/capability-catalog"],
  ["accountCapabilities", "GET", "/api/admin/capabilities"],
  ["notifications", "GET", "/api/admin/notifications", "notifications"],
  ["syncAccount", "POST", "/api/admin/accounts/:accountId/sync"],
  ["retrySync", "POST", "/api/admin/accounts/:accountId/sync/retry"],
  ["cancelSync", "POST", "/api/admin/accounts/:accountId/sync/cancel"],
  ["recoverSync", "POST", "/api/admin/accounts/:accountId/sync/recover"],
  ["setBackfill", "POST", "/api/admin/accounts/:accountId/backfills/:domain/:action"],
  ["operationDigest", "GET", "/api/admin/operation-digest"],
  ["compareAccounts", "GET", "/api/admin/compare-accounts"],
];

export function initialState() {
  return {
    accounts: [
      { id: "acc-1", label: "Loja Centro", clientName: "Centro Comércio Ltda", nickname: "LOJACENTRO", meliUserId: 123456789, status: "active", syncState: "ok", lastSyncAt: "2026-12-05T10:00:00Z" },
      { id: "acc-2", label: null, clientName: "Casa & Jardim", nickname: "CASAJARDIM", meliUserId: 987654321, status: "active", syncState: "error", syncError: "invalid_grant: refresh token revoked" },
    ],
    syncCenter: { staleAfterMinutes: null, details: syncDetails(), recentRuns: syncRuns(3) },
    diagnostics: structuredClone(DIAGNOSTICS),
    operationalNotifications: structuredClone(NOTIFICATIONS),
    comparison: structuredClone(COMPARISON),
  };
}

// The portfolio overview: cards measured exactly, at least and not at all; growth rows measured,
// measured for sales only and not measured; a maintenance row with overlap; every health band and
// state, a null ROAS.
const OVERVIEW = {
  period: { from: "2026-11-05", to: "2026-12-04", days: 30 },
  coverage: { clientsVisible: 3, accountsVisible: 4, accountsInTotals: 3, accountsWithAds: 2 },
  faixa: {
    cartoes: [
      {
        id: "faturamento",
        rotulo: "Faturamento da carteira",
        medida: { tipo: "exato", valor: 182450.5 },
        formato: "dinheiro",
        legendas: ["líquido, sem canceladas"],
        procedencia: "Soma dos pedidos pagos das contas com dados de pedidos.",
        destino: { filtro: "porFaturamento", secao: "carteira" },
      },
      {
        id: "roas",
        rotulo: "ROAS da carteira",
        medida: { tipo: "peloMenos", valor: 4.2, motivo: "Duas contas sem dados de Ads entram como zero." },
        formato: "razao",
        legendas: ["receita de Ads ÷ investimento"],
        procedencia: "Relatórios de Product Ads das contas cobertas.",
        destino: { filtro: "porRoas", secao: "carteira" },
      },
      {
        id: "criticos",
        rotulo: "Contas críticas",
        medida: { tipo: "exato", valor: 1 },
        formato: "contagem",
        legendas: ["avaliação abaixo de 40"],
        procedencia: "Avaliação geral de cada conta.",
        destino: { filtro: "critico", secao: "precisa-de-voce" },
      },
      {
        id: "mudancas",
        rotulo: "Mudanças executadas no período",
        medida: { tipo: "naoMedido", motivo: "O histórico de execuções ainda está sendo importado." },
        formato: "contagem",
        legendas: [],
        procedencia: "Execuções registradas pelo motor.",
        destino: { secao: "ranking" },
      },
    ],
    cobertura: "3 de 4 contas com dados de pedidos no período.",
  },
  ranking: {
    titulo: "Depois de cada mudança",
    procedencia: "Comparação de 14 dias antes e depois de cada execução.",
    aviso: "Correlação, não causa: outras coisas mudaram ao mesmo tempo.",
    cabecalhos: {
      mudancas: "Mudanças",
      deuParaMedir: "Deu para medir",
      venderamMais: "Venderam mais",
      venderamMenos: "Venderam menos",
      deuParaCompararVisita: "Deu para comparar",
      ganharamVisita: "Ganharam visita",
      perderamVisita: "Perderam visita",
    },
    crescimento: [
      {
        operacao: "price.update",
        rotulo: "Preço",
        frase: "12 mudanças de preço em 10 anúncios de 2 contas.",
        anuncios: 10,
        contas: 2,
        mudancas: 12,
        medicao: { mensuraveis: 9, venda: { subiram: 5, cairam: 1 }, visita: { comparaveis: 8, ganharam: 3, perderam: 2 } },
      },
      {
        operacao: "promotion.join",
        rotulo: "Entrada em promoção",
        frase: "4 entradas em promoção em 4 anúncios de 1 conta.",
        anuncios: 4,
        contas: 1,
        mudancas: 4,
        sobreposicao: { frase: "3 destes anúncios também mudaram de preço na mesma janela." },
        medicao: { mensuraveis: 4, venda: { subiram: 2, cairam: 1 }, visita: { tipo: "naoMedido", motivo: "visitas ainda não coletadas" } },
      },
      {
        operacao: "title.update",
        rotulo: "Título",
        frase: "2 mudanças de título.",
        anuncios: 2,
        contas: 1,
        mudancas: 2,
        medicao: { tipo: "naoMedido", motivo: "Janela de verificação ainda aberta." },
      },
    ],
    manutencao: [
      {
        operacao: "stock.update",
        rotulo: "Estoque",
        frase: "7 ajustes de estoque; 5 venderam no período.",
        anuncios: 7,
        contas: 2,
        mudancas: 7,
        medicao: { mensuraveis: 6, venda: { subiram: 0, cairam: 0 }, visita: { comparaveis: 6, ganharam: 1, perderam: 1 } },
      },
    ],
    manutencaoNota: "Manutenção: o sucesso é o anúncio continuar vendendo, não vender mais.",
  },
  accounts: [
    {
      accountId: "acc-1",
      name: "Loja Centro",
      nickname: "LOJACENTRO",
      meliUserId: "123456789",
      level: { powerSellerLabel: "MercadoLíder Gold", levelLabel: "Verde", powerSellerStatus: "gold" },
      state: "ok",
      revenue: 120500.25,
      revenueGrowth: { deltaPercent: 12.34, direction: "up" },
      roas: 5.1,
      adsInvestment: 3200,
      tacosPercent: 2.6,
      adsFreshness: { asOf: "2026-12-05T12:30:00Z", source: "daily_sync" },
      coverage: { ads: { covered: true } },
      openSignals: 2,
      pendingProposals: 3,
      ordersToday: 14,
      paidOrders: 410,
      conversionRate: 3.4,
      listings: { active: 120, paused: 8, atRisk: 2 },
      campaigns: { promotionsActive: 2, adsActive: 3 },
      healthScore: { score: 88, band: "excelente", causes: [] },
      healthNarrative: { text: "Conta estável, crescendo com preço.", generatedAt: "2026-12-05T09:15:00Z" },
    },
    {
      accountId: "acc-2",
      name: "Casa & Jardim",
      nickname: "CASAJARDIM",
      meliUserId: "987654321",
      level: null,
      state: "sync_error",
      stateNote: "A sincronização parou em 03/12; os números podem estar atrasados.",
      revenue: 42000,
      revenueGrowth: { deltaPercent: -8.05, direction: "down" },
      roas: null,
      adsInvestment: null,
      tacosPercent: null,
      adsFreshness: null,
      coverage: { ads: { covered: false } },
      openSignals: 1,
      pendingProposals: 0,
      ordersToday: 3,
      paidOrders: 150,
      conversionRate: 2.1,
      listings: { active: 40, paused: 2, atRisk: 0 },
      campaigns: { promotionsActive: 1, adsActive: 0 },
      healthScore: { score: 31, band: "critico", causes: [{ label: "Sincronização com erro", points: -40 }, { label: "Queda de vendas", points: -20 }] },
      healthNarrative: { text: "Conta sem sincronizar.", generatedAt: "não é data" },
    },
    {
      accountId: "acc-3",
      name: "Bazar Azul",
      nickname: null,
      meliUserId: null,
      level: null,
      state: "no_sales",
      revenue: 19950,
      revenueGrowth: { deltaPercent: null, direction: "flat" },
      roas: 5.1,
      adsInvestment: 900,
      tacosPercent: 4.5,
      adsFreshness: { asOf: "2026-12-05T10:00:00Z", source: "manual" },
      coverage: { ads: { covered: true } },
      openSignals: 0,
      pendingProposals: 1,
      ordersToday: 0,
      paidOrders: null,
      conversionRate: null,
      listings: null,
      campaigns: { promotionsActive: 0, adsActive: 1 },
      healthScore: { score: 55, band: "atencao", causes: [{ label: "Sem venda no período", points: -30 }] },
      healthNarrative: null,
    },
    {
      accountId: "acc-4",
      name: "Armazém Sul",
      nickname: "ARMSUL",
      meliUserId: "555",
      level: { levelLabel: "Amarelo" },
      state: "not_synced",
      revenue: null,
      revenueGrowth: null,
      roas: null,
      adsInvestment: null,
      tacosPercent: null,
      adsFreshness: null,
      coverage: { ads: { covered: false } },
      openSignals: 0,
      pendingProposals: 0,
      ordersToday: 0,
      paidOrders: null,
      conversionRate: null,
      listings: null,
      campaigns: { promotionsActive: 0, adsActive: 0 },
      healthScore: { score: 70, band: "bom", causes: [] },
      healthNarrative: null,
    },
  ],
  limitations: ["Pedidos cancelados depois do período não são descontados.", "Full e Flex entram juntos."],
};

// Per account: what the sync center adds to the account list.
function syncDetails() {
  return {
    "acc-1": {
      run: null,
      job: null,
      domains: [
        { domain: "orders", status: "ok", lastSuccessAt: "2026-12-05T10:00:00Z" },
        { domain: "product_ads", status: "paused", lastSuccessAt: null },
        { domain: "custom_feed", status: "error", lastSuccessAt: null },
      ],
      backfills: [
        { domain: "orders", status: "active", cursorTo: "2026-06-01T00:00:00Z", targetFrom: "2025-12-01T00:00:00Z", rowsCollected: 1520 },
        { domain: "traffic", status: "paused", cursorTo: "2026-09-01", targetFrom: "sem data", rowsCollected: 0 },
        { domain: "core", status: "completed", cursorTo: null, targetFrom: null, rowsCollected: 90 },
      ],
    },
    "acc-2": { run: null, job: null, domains: [], backfills: [] },
  };
}

const RUN_STATUSES = ["done", "error", "running", "cancelled", "dead", "pending"];

// n recent runs, the newest at `newest`, one every ten minutes before it.
function syncRuns(n, newest = "2026-12-05T12:00:00Z") {
  const start = Date.parse(newest);
  return Array.from({ length: n }, (_, i) => {
    const at = new Date(start - i * 600_000).toISOString();
    return {
      id: `run-${i + 1}`,
      accountName: i % 2 === 0 ? "Loja Centro" : "Casa & Jardim",
      stageLabel: i % 2 === 0 ? "Pedidos" : "Anúncios",
      status: RUN_STATUSES[i % RUN_STATUSES.length],
      progress: i % 2 === 0 ? 100 : 40,
      startedAt: at,
      heartbeatAt: null,
      finishedAt: i === 0 ? at : null,
    };
  });
}

const DIAGNOSTICS = {
  status: "degraded",
  application: { environment: "staging", version: "5.10.1", uptimeSeconds: 90_061 },
  database: { status: "ok", latencyMs: 12 },
  meliRateLimit: {
    queued: { orders: 3, listings: 1, custom_family: 0 },
    limitsPerSecond: { orders: 10, listings: 5 },
    blockedForMs: { orders: 1200, listings: 300 },
    rateLimitedResponses: 4,
    lastRateLimitedAt: "2026-12-05T12:40:00Z",
  },
  integrations: {
    meliOauthConfigured: true,
    mcpEnabled: true,
    mcpAuthentication: "token",
    gptActionsEnabled: false,
    brainCoreEnabled: true,
    signalsEnabled: true,
    whatsappEnabled: false,
    desktopReleasesEnabled: true,
  },
  warnings: [{ code: "disk_low", severity: "warning", message: "Disco do servidor acima de 85%." }],
};

const NOTIFICATIONS = [
  { id: "ntf-1", severity: "critical", title: "Token expirado", message: "Casa & Jardim precisa reconectar.", createdAt: "2026-12-05T11:00:00Z" },
  { id: "ntf-2", severity: "info", title: "Backfill concluído", message: "Histórico de Núcleo completo.", createdAt: null },
];

// The catalogue: a screen, a screen reached from an account, a chat-only tool that writes, a
// conversation ability, and a route that is not an address of the page.
const CAPABILITY_CATALOG = {
  total: 5,
  counts: { "sem-tela": 1, tela: 3, "so-agente": 1 },
  groups: [
    {
      key: "estoque",
      label: "Estoque",
      description: "Ruptura, cobertura e reposição.",
      total: 3,
      capabilities: [
        { name: "stock_overview", title: "Painel de estoque", summary: "Estoque crítico e cobertura por anúncio.", route: "/inventory", surfaceKind: "tela", destructive: false },
        { name: "account_detail", title: "Detalhe da conta", summary: "Números de uma conta.", route: "/clientes/$accountId", surfaceKind: "tela", destructive: false },
        { name: "pause_listing", title: "Pausar anúncio", summary: "Pausa um anúncio no Mercado Livre.", route: null, surfaceKind: "sem-tela", destructive: true },
      ],
    },
    {
      key: "conversa",
      label: "Conversa",
      description: "O que só se faz conversando.",
      total: 2,
      capabilities: [
        { name: "explain_metric", title: "Explicar métrica", summary: "Explica o que um número quer dizer.", route: null, surfaceKind: "so-agente", destructive: false },
        { name: "outside_link", title: "Página externa", summary: "Uma rota que não é deste painel.", route: "//outro.exemplo/x", surfaceKind: "tela", destructive: false },
      ],
    },
  ],
};

// One section of each coverage: measured with items, not measured, and a coverage the page does not know.
const OPERATION_DIGEST = {
  periodFrom: "2026-11-28",
  periodTo: "2026-12-05",
  generatedAt: "2026-12-05T12:30:00Z",
  sections: [
    {
      key: "tokens",
      title: "Conexões",
      coverage: "complete",
      items: [
        { accountId: "acc-1", accountName: "Casa & Jardim", message: "Token expirado.", action: "Reconecte a conta." },
        { accountId: null, accountName: null, message: "Sincronização atrasada.", action: "Aguarde a próxima janela." },
      ],
    },
    { key: "sync", title: "Sincronização", coverage: "complete", items: [] },
    { key: "fiscal", title: "Fiscal", coverage: "missing", items: [{ accountId: null, accountName: null, message: "Sem fonte de dado fiscal.", action: "Nada a fazer ainda." }] },
    { key: "reputacao", title: "Reputação", coverage: "partial", items: [{ accountId: "acc-2", accountName: "Núcleo", message: "Reputação caindo.", action: "Veja as reclamações." }] },
  ],
};

export const FIXTURES = {
  consultancyOverview: OVERVIEW,
  capabilityCatalog: CAPABILITY_CATALOG,
  operationDigest: OPERATION_DIGEST,
};

const managing = (who) => who.user.role === "owner" || who.user.role === "admin";
const forbidden = () => error(403, "Apenas proprietários e administradores veem isto.", "forbidden");

function withAccount(state, accountId, change) {
  const account = state.accounts.find((a) => a.id === accountId);
  if (!account) return error(404, "Conta não encontrada.", "account_not_found");
  change(account);
  return json(200, { ok: true, accountId, syncState: account.syncState });
}

// Dates of the comparison rows, per account: measured on different days unless a test says so.
const COMPARISON = {
  "acc-1": { grossRevenue: 130000, netRevenue: 120500.25, recognizedRevenue: 118000, orders: 410, averageTicket: 293.9, revenueChangePercent: 12.34, visits: 12000, updatedAt: "2026-12-05T10:00:00Z" },
  "acc-2": { grossRevenue: 45000, netRevenue: 42000, recognizedRevenue: 40000, orders: 150, averageTicket: 280, revenueChangePercent: -8.05, visits: 5100, updatedAt: "2026-12-04T01:00:00Z" },
};

export const HANDLERS = {
  accounts: ({ state }) => json(200, { accounts: state.accounts }),
  // The marketplace keeps advertising writes closed for acc-2.
  accountCapabilities: ({ query }) =>
    json(200, {
      capabilities:
        query.get("account") === "acc-2"
          ? [{ key: "ads.write", classification: "not_available", knownLimits: ["Conta sem Product Ads ativo", "Gerenciador bloqueado pelo Mercado Livre"] }]
          : [{ key: "ads.write", classification: "available", knownLimits: [] }],
    }),
  syncCenter: ({ state }) =>
    json(200, {
      staleAfterMinutes: state.syncCenter.staleAfterMinutes,
      accounts: state.accounts
        .filter((a) => state.syncCenter.details[a.id])
        .map((a) => ({ accountId: a.id, syncState: a.syncState ?? "never", ...state.syncCenter.details[a.id] })),
      recentRuns: state.syncCenter.recentRuns,
    }),
  diagnostics: ({ state, who }) => (managing(who) ? json(200, state.diagnostics) : forbidden()),
  notifications: ({ state, who }) => (managing(who) ? json(200, { notifications: state.operationalNotifications }) : forbidden()),
  syncAccount: ({ state, params }) =>
    withAccount(state, params.accountId, (a) => {
      a.syncState = "queued";
    }),
  retrySync: ({ state, params }) =>
    withAccount(state, params.accountId, (a) => {
      a.syncState = "queued";
      delete a.syncError;
    }),
  cancelSync: ({ state, params }) =>
    withAccount(state, params.accountId, (a) => {
      a.syncCancellationRequested = true;
    }),
  recoverSync: ({ state, params }) =>
    withAccount(state, params.accountId, (a) => {
      a.syncState = "queued";
      a.syncHeartbeatAt = null;
    }),
  setBackfill: ({ state, params }) => {
    const backfill = state.syncCenter.details[params.accountId]?.backfills.find((b) => b.domain === params.domain);
    if (!backfill) return error(404, "Histórico não encontrado.", "backfill_not_found");
    if (params.action !== "pause" && params.action !== "resume") return error(400, "Ação inválida.", "invalid_action");
    backfill.status = params.action === "pause" ? "paused" : "active";
    return json(200, { ok: true, backfill });
  },
  compareAccounts: ({ state, query }) => {
    const selectors = (query.get("accounts") ?? "").split(",").filter((id) => id !== "");
    const periodDays = Number(query.get("periodDays") ?? 30);
    const rows = [];
    const unavailableAccounts = [];
    for (const selector of selectors) {
      const account = state.accounts.find((a) => a.id === selector);
      const figures = state.comparison[selector];
      if (!account || !figures) {
        unavailableAccounts.push({ selector, reason: account ? "sem dados de pedidos no período" : "conta não encontrada" });
        continue;
      }
      const { updatedAt, ...rest } = figures;
      rows.push({ account: { id: account.id, name: account.label ?? account.clientName, nickname: account.nickname }, ...rest, dataFreshness: { updatedAt } });
    }
    const to = new Date("2026-12-04T00:00:00Z");
    const from = new Date(to.getTime() - (periodDays - 1) * 86_400_000);
    return json(200, {
      rows,
      unavailableAccounts,
      period: { from: from.toISOString().slice(0, 10), to: to.toISOString().slice(0, 10) },
      revenueDefinition: "receita líquida de canceladas",
    });
  },
};
