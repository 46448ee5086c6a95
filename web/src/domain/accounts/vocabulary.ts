// How every screen names a client account, reads its synchronisation state and decides that it
// must be reconnected to the marketplace. The server sends some keys in two spellings; both count.
import { dateTimeText } from "@/domain/labels/date-time";
import type { Tone } from "@/domain/labels/tone";
import { accountDisplayName, accountNickname, accountPickerName, firstText, type Account } from "@/core/accounts";

export { accountDisplayName, accountNickname, accountPickerName, firstText };
export type { Account, AssignedUser } from "@/core/accounts";

export type { Tone };

export type SyncState = "never" | "ok" | "queued" | "running" | "error" | "cancelled" | "disabled";

export const SYNC_STATES: Record<SyncState, { label: string; tone: Tone; usable: boolean }> = {
  never: { label: "Nunca sincronizada", tone: "warning", usable: false },
  ok: { label: "Sincronizada", tone: "positive", usable: true },
  queued: { label: "Na fila", tone: "accent", usable: true },
  running: { label: "Sincronizando", tone: "accent", usable: true },
  error: { label: "Erro de sincronização", tone: "negative", usable: false },
  cancelled: { label: "Cancelada", tone: "warning", usable: false },
  disabled: { label: "Desativada", tone: "neutral", usable: false },
};

export const RECONNECTION_MARKERS = [
  "invalid access token",
  "invalid_token",
  "invalid token",
  "access token",
  "invalid_grant",
  "unauthorized",
  "token de acesso expirado",
  "token expirado",
  "reautoriz",
  "reconecte",
] as const;

export const RECONNECTION_MESSAGE =
  "A autorização desta conta com o Mercado Livre expirou — reconecte para voltar a sincronizar.";

const STALE_AFTER_MS = 24 * 3600_000;

export const accountMeliId = (a: Account) => firstText(a.meliUserId, a.meli_user_id) ?? "—";

const isSyncState = (value: unknown): value is SyncState => typeof value === "string" && Object.hasOwn(SYNC_STATES, value);

// An unknown state is read as never synchronised, like a missing one.
export function accountSyncState(a: Account): { state: SyncState; label: string; tone: Tone; usable: boolean } {
  const state = isSyncState(a.syncState) ? a.syncState : "never";
  return { state, ...SYNC_STATES[state] };
}

export const accountSyncErrorText = (a: Account) =>
  accountSyncState(a).state === "error" ? firstText(a.syncError) : undefined;

const timeOf = (value: unknown): number | undefined => {
  if (typeof value !== "string" || value.trim() === "") return undefined;
  const time = Date.parse(value);
  return Number.isNaN(time) ? undefined : time;
};

export function needsReconnection(a: Account, now: Date = new Date()): boolean {
  const expires = timeOf(a.tokenExpiresAt);
  if (expires !== undefined && expires <= now.getTime()) return true;
  if (accountSyncState(a).state !== "error") return false;
  const text = (firstText(a.syncError) ?? "").toLowerCase();
  return RECONNECTION_MARKERS.some((marker) => text.includes(marker));
}

export function freshnessLabel(a: Account, now: Date = new Date()): { text: string; tone: Tone } | undefined {
  const last = timeOf(a.lastSyncAt);
  if (last === undefined) return undefined;
  return {
    text: `conta sincronizada ${dateTimeText(a.lastSyncAt)}`,
    tone: now.getTime() - last >= STALE_AFTER_MS ? "warning" : "neutral",
  };
}

export function responsibleUsers(a: Account): string[] {
  const names: string[] = [];
  for (const user of a.assignedUsers ?? []) {
    const name = firstText(user?.displayName, user?.username);
    if (name !== undefined) names.push(name);
  }
  return names;
}

export function searchAccounts<T extends Account>(accounts: readonly T[], query: string): T[] {
  const needle = query.trim().toLowerCase();
  if (needle === "") return [...accounts];
  return accounts.filter((a) =>
    [a.name, a.label, a.clientName, a.client_name, a.nickname, a.meliUserId, a.meli_user_id].some((value) => {
      const text = firstText(value);
      return text !== undefined && text.toLowerCase().includes(needle);
    }),
  );
}

// The name an account goes by in pickers and option lists: its label, else its client name, else
// its nickname, followed by the nickname in parentheses when that is not already the name.
export function pickerOptionText(a: Account): string {
  const sync = accountSyncState(a);
  const base = `${accountPickerName(a)} · MELI ${accountMeliId(a)}`;
  return sync.usable ? base : `${base} — ${sync.label}`;
}
