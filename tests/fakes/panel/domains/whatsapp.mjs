// WhatsApp assistant pairings, the user's own and an account owner's.

export const ROUTES = [
  ["whatsappPairings", "GET", "/api/admin/whatsapp-agent/pairings", "pairings"],
  ["generateWhatsappPairingCode", "POST", "/api/admin/whatsapp-agent/pairings"],
  ["revokeWhatsappPairing", "POST", "/api/admin/whatsapp-agent/pairings/:pairingId/revoke"],
  ["accountWhatsappPairings", "GET", "/api/admin/accounts/:accountId/whatsapp-owner-pairings", "pairings"],
  ["generateAccountWhatsappPairingCode", "POST", "/api/admin/accounts/:accountId/whatsapp-owner-pairings"],
  ["revokeAccountWhatsappPairing", "POST", "/api/admin/accounts/whatsapp-owner-pairings/:pairingId/revoke"],
];

// Records as the server writes them; the client renames their fields.
export const FIXTURES = {
  whatsappPairings: {
    pairings: [
      { id: "wp-1", app_user_id: "user-ana", display_name: "Ana Lima", status: "paired", phone_hint: "•••• 4321", paired_at: "2026-11-02T10:00:00Z", created_at: "2026-11-01T10:00:00Z" },
    ],
  },
  accountWhatsappPairings: {
    pairings: [{ id: "awp-1", status: "pending", phone_hint: null, paired_at: null, created_at: "2026-11-03T08:00:00Z", account_id: "acc-1" }],
  },
};
