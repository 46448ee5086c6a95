// WhatsApp assistant pairings, the user's own and an account owner's (in the state). A generated
// code is a pending pairing; a new code voids the same owner's pending one, so only the latest
// code pairs. `state.whatsappCodes` keeps every code issued and whether it still pairs.
import { error, json } from "../common.mjs";

export const ROUTES = [
  ["whatsappPairings", "GET", "/api/admin/whatsapp-agent/pairings", "pairings"],
  ["generateWhatsappPairingCode", "POST", "/api/admin/whatsapp-agent/pairings"],
  ["revokeWhatsappPairing", "POST", "/api/admin/whatsapp-agent/pairings/:pairingId/revoke"],
  ["accountWhatsappPairings", "GET", "/api/admin/accounts/:accountId/whatsapp-owner-pairings", "pairings"],
  ["generateAccountWhatsappPairingCode", "POST", "/api/admin/accounts/:accountId/whatsapp-owner-pairings"],
  ["revokeAccountWhatsappPairing", "POST", "/api/admin/accounts/whatsapp-owner-pairings/:pairingId/revoke"],
];

const CODE_MINUTES = 10;

// Records as the server writes them; the client renames their fields.
export function initialState() {
  return {
    // The user's own pairings: ana has one paired number.
    whatsappPairings: [
      { id: "wp-1", app_user_id: "user-ana", display_name: "Ana Lima", status: "paired", phone_hint: "•••• 4321", paired_at: "2026-11-02T10:00:00Z", created_at: "2026-11-01T10:00:00Z" },
    ],
    // Owner pairings, by account: acc-1 has one pending, acc-2 one revoked.
    whatsappOwnerPairings: [
      { id: "awp-1", account_id: "acc-1", status: "pending", phone_hint: null, paired_at: null, created_at: "2026-11-03T08:00:00Z" },
      { id: "awp-2", account_id: "acc-2", status: "revoked", phone_hint: "•••• 5555", paired_at: "2026-10-02T12:00:00Z", created_at: "2026-10-01T12:00:00Z" },
    ],
    // code -> { pairingId, valid }
    whatsappCodes: new Map(),
  };
}

function issueCode(state, newId, pending, record) {
  for (const earlier of pending) {
    earlier.status = "revoked";
    for (const entry of state.whatsappCodes.values()) if (entry.pairingId === earlier.id) entry.valid = false;
  }
  const code = `QV-${String(state.whatsappCodes.size + 1).padStart(2, "0")}${newId("c").replace(/\D/g, "").padStart(4, "0")}`;
  state.whatsappCodes.set(code, { pairingId: record.id, valid: true });
  return json(201, { code, expiresAt: new Date(Date.now() + CODE_MINUTES * 60_000).toISOString() });
}

const pendingOf = (list) => list.filter((p) => p.status === "pending");

function revoke(state, list, pairingId) {
  const pairing = list.find((p) => p.id === pairingId);
  if (!pairing) return error(404, "Pareamento não encontrado.", "pairing_not_found");
  if (pairing.status === "revoked") return error(409, "Este pareamento já foi revogado.", "pairing_already_revoked");
  pairing.status = "revoked";
  for (const entry of state.whatsappCodes.values()) if (entry.pairingId === pairing.id) entry.valid = false;
  return json(200, { ok: true });
}

export const HANDLERS = {
  whatsappPairings: ({ state, who }) => json(200, { pairings: state.whatsappPairings.filter((p) => p.app_user_id === who.user.id) }),
  generateWhatsappPairingCode: ({ state, who, newId }) => {
    const own = state.whatsappPairings.filter((p) => p.app_user_id === who.user.id);
    const record = { id: newId("wp"), app_user_id: who.user.id, display_name: who.user.displayName, status: "pending", phone_hint: null, paired_at: null, created_at: new Date().toISOString() };
    const answer = issueCode(state, newId, pendingOf(own), record);
    state.whatsappPairings.push(record);
    return answer;
  },
  revokeWhatsappPairing: ({ state, params, who }) =>
    revoke(state, state.whatsappPairings.filter((p) => p.app_user_id === who.user.id), params.pairingId),
  accountWhatsappPairings: ({ state, params }) => {
    if (!state.accounts.some((a) => a.id === params.accountId)) return error(404, "Conta não encontrada.", "account_not_found");
    return json(200, { pairings: state.whatsappOwnerPairings.filter((p) => p.account_id === params.accountId) });
  },
  generateAccountWhatsappPairingCode: ({ state, params, newId }) => {
    if (!state.accounts.some((a) => a.id === params.accountId)) return error(404, "Conta não encontrada.", "account_not_found");
    const own = state.whatsappOwnerPairings.filter((p) => p.account_id === params.accountId);
    const record = { id: newId("awp"), account_id: params.accountId, status: "pending", phone_hint: null, paired_at: null, created_at: new Date().toISOString() };
    const answer = issueCode(state, newId, pendingOf(own), record);
    state.whatsappOwnerPairings.push(record);
    return answer;
  },
  revokeAccountWhatsappPairing: ({ state, params }) => revoke(state, state.whatsappOwnerPairings, params.pairingId),
};
