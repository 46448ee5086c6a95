// Pure rules of the WhatsApp pairing screen: reading the answers and which account the invite card
// is for.
import type { Pairing } from "@/domain/labels/whatsapp";

export interface PairingRow extends Pairing {
  id: string;
  displayName?: string | null;
}

export interface PairingCode {
  code: string;
  expiresAt: string | null;
}

const text = (value: unknown): string | null => (typeof value === "string" ? value : null);

export function readPairings(list: unknown): PairingRow[] {
  if (!Array.isArray(list)) return [];
  return list
    .filter((r): r is Record<string, unknown> => typeof r === "object" && r !== null)
    .map((r) => ({
      id: String(r.id ?? ""),
      status: text(r.status) ?? "",
      displayName: text(r.displayName),
      phoneHint: text(r.phoneHint),
      pairedAt: text(r.pairedAt),
      createdAt: text(r.createdAt),
    }));
}

// A generated code; an answer without one is no code at all.
export function readPairingCode(answer: unknown): PairingCode | null {
  if (typeof answer !== "object" || answer === null) return null;
  const r = answer as Record<string, unknown>;
  const code = typeof r.code === "string" || typeof r.code === "number" ? String(r.code) : "";
  if (code.trim() === "") return null;
  return { code, expiresAt: text(r.expiresAt) };
}

// The chosen account while it still exists, else the shell's default pick.
export function inviteAccountId(accountIds: readonly string[], chosen: string | null, fallback: string | null): string | null {
  if (chosen !== null && accountIds.includes(chosen)) return chosen;
  if (fallback !== null && accountIds.includes(fallback)) return fallback;
  return accountIds[0] ?? null;
}
