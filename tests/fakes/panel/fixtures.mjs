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
    // token -> { id, userId, createdAt, pending }
    sessions: new Map(),
    nextId: 1,
  };
}

// Answers of routes that keep no state, by client method; the rest answer {} or an empty list.
export const FIXTURES = {
  syncCenter: { accounts: [] },
  chatStatus: { available: true },
  dailyQuotaStatus: { used: 0, limit: 100 },
  signupPlans: { plans: [{ code: "essencial", name: "Essencial", monthlyPrice: 199 }] },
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
