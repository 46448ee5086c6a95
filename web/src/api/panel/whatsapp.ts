// WhatsApp assistant pairings.
import { seg } from "./query";
import { get, pickMapped, post } from "./request";

const A = "/api/admin";

export interface WhatsappPairing {
  id: unknown;
  appUserId: unknown;
  displayName: unknown;
  status: unknown;
  phoneHint: unknown;
  pairedAt: unknown;
  createdAt: unknown;
}

export type AccountWhatsappPairing = Omit<WhatsappPairing, "appUserId" | "displayName">;

export const toWhatsappPairing = (r: Record<string, unknown>): WhatsappPairing => ({
  id: r.id,
  appUserId: r.app_user_id,
  displayName: r.display_name,
  status: r.status,
  phoneHint: r.phone_hint,
  pairedAt: r.paired_at,
  createdAt: r.created_at,
});

export const toAccountWhatsappPairing = (r: Record<string, unknown>): AccountWhatsappPairing => ({
  id: r.id,
  status: r.status,
  phoneHint: r.phone_hint,
  pairedAt: r.paired_at,
  createdAt: r.created_at,
});

export const whatsappApi = {
  whatsappPairings: () => pickMapped(get(`${A}/whatsapp-agent/pairings`), "pairings", toWhatsappPairing),
  generateWhatsappPairingCode: () => post(`${A}/whatsapp-agent/pairings`),
  revokeWhatsappPairing: (pairingId: string) => post(`${A}/whatsapp-agent/pairings/${seg(pairingId)}/revoke`),
  accountWhatsappPairings: (accountId: string) =>
    pickMapped(get(`${A}/accounts/${seg(accountId)}/whatsapp-owner-pairings`), "pairings", toAccountWhatsappPairing),
  generateAccountWhatsappPairingCode: (accountId: string) => post(`${A}/accounts/${seg(accountId)}/whatsapp-owner-pairings`),
  revokeAccountWhatsappPairing: (pairingId: string) =>
    post(`${A}/accounts/whatsapp-owner-pairings/${seg(pairingId)}/revoke`),
};
