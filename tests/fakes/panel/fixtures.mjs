// The stand-in panel's starting data: one consultancy with three users, two client accounts and a
// few proposals. Each server gets a fresh copy, so flows that change it start from the same place.

export const TOTP_CODE = "123456";

export function initialState() {
  return {
    consultancy: { id: "cons-1", name: "Consultoria Aurora", slug: "aurora", requireTwoFactor: false },
    users: [
      { id: "user-ana", workspace: "aurora", username: "ana", password: "senha-da-ana", displayName: "Ana Lima", role: "owner", totpEnabled: false, isActive: true },
      { id: "user-bruno", workspace: "aurora", username: "bruno", password: "senha-do-bruno", displayName: "Bruno Reis", role: "admin", totpEnabled: true, isActive: true },
      { id: "user-carla", workspace: "aurora", username: "carla", password: "senha-da-carla", displayName: "Carla Dias", role: "consultant", totpEnabled: false, isActive: true },
    ],
    accounts: [
      { id: "acc-1", label: "Loja Centro", clientName: "Centro Comércio Ltda", nickname: "LOJACENTRO", meliUserId: 123456789, status: "active", syncState: "ok", lastSyncAt: "2026-12-05T10:00:00Z" },
      { id: "acc-2", label: null, clientName: "Casa & Jardim", nickname: "CASAJARDIM", meliUserId: 987654321, status: "active", syncState: "error", syncError: "invalid_grant: refresh token revoked" },
    ],
    proposals: [
      { id: "prop-1", accountId: "acc-1", operationType: "ads_pause_campaign", status: "pending", title: "Pausar campanha sem retorno", createdAt: "2026-12-01T12:00:00Z" },
      { id: "prop-2", accountId: "acc-1", operationType: "price_change", status: "pending", title: "Ajustar preço do anúncio MLB123", createdAt: "2026-12-02T09:30:00Z" },
      { id: "prop-3", accountId: "acc-2", operationType: "promotion_join", status: "approved", title: "Entrar na campanha de dezembro", createdAt: "2026-12-03T15:10:00Z" },
    ],
    // token -> { id, tokenHash, userId, userAgent, createdAt, lastSeenAt, expiresAt, pending }
    sessions: new Map(),
    // userId -> secret of a verification-code setup not yet confirmed
    totpSetups: new Map(),
    nextId: 1,
  };
}

// The answer of a verification-code setup: a 1 × 1 PNG stands for the QR image.
export const TOTP_SETUP = {
  qrDataUrl: "data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==",
  secret: "JBSWY3DPEHPK3PXP",
};

export const RECOVERY_CODES = ["k7q2-9xm4", "p3v8-2nd6", "w5t1-8hc3", "r9j4-6fb2", "m2z7-4ks9", "d6g3-1wy5", "h8n5-7pe4", "s4c9-3qa1", "b1x6-5tr8", "f7l2-9uv3"];

// Answers of routes that keep no state, by client method; the rest answer {} or an empty list.
export const FIXTURES = {
  syncCenter: { accounts: [] },
  chatStatus: { available: true },
  dailyQuotaStatus: { used: 0, limit: 100 },
  // The installed build's own version comes first, as the server lists every release.
  desktopReleaseHistory: {
    releases: [
      { version: "5.10.1", title: "Esta versão", introduction: "", highlights: [], publishedAt: "2026-12-10T12:00:00Z" },
      {
        version: "5.10.0",
        title: "Importador local mais rápido",
        introduction: "Referências grandes entram no pacote sem travar a janela.",
        highlights: [{ title: "Importador", description: "Leitura em partes.", items: ["Arquivos de até 200 MB", "Progresso por arquivo"] }],
        publishedAt: "2026-11-30T23:30:00-03:00",
      },
      { version: "5.9.2", title: "Correções do Brain", introduction: "Status do Brain sem atraso.", highlights: [] },
    ],
  },
  signupPlans: {
    plans: [
      {
        planCode: "essencial",
        label: "Essencial",
        prices: [
          { billingCycle: "monthly", paymentMethod: "pix", priceCents: 19900 },
          { billingCycle: "monthly", paymentMethod: "card", priceCents: 20900 },
          { billingCycle: "annual", paymentMethod: "pix", priceCents: 199000 },
        ],
      },
    ],
  },
  // Records as the server writes them; the client renames their fields.
  whatsappPairings: {
    pairings: [
      { id: "wp-1", app_user_id: "user-ana", display_name: "Ana Lima", status: "paired", phone_hint: "•••• 4321", paired_at: "2026-11-02T10:00:00Z", created_at: "2026-11-01T10:00:00Z" },
    ],
  },
  accountWhatsappPairings: {
    pairings: [{ id: "awp-1", status: "pending", phone_hint: null, paired_at: null, created_at: "2026-11-03T08:00:00Z", account_id: "acc-1" }],
  },
  brainShareDevices: {
    devices: [{ id: "dev-1", deviceLabel: "Notebook", fingerprint: "ab:cd", status: "active", createdAt: "2026-10-01T00:00:00Z", revokedAt: null, publicKeyJwk: { kty: "EC" } }],
  },
  brainShareLinks: {
    links: [{ id: "lnk-1", direction: "outgoing", counterpartyName: "Boreal", status: "accepted", createdAt: "2026-10-02T00:00:00Z", acceptedAt: "2026-10-03T00:00:00Z", revokedAt: null, secret: "x" }],
  },
  brainShareFolders: {
    folders: [{ id: "fol-1", direction: "incoming", counterpartyName: "Boreal", status: "active", createdAt: "2026-10-04T00:00:00Z", revokedAt: null, keys: [] }],
  },
};
