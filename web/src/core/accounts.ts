// The client account record as the panel sends it, and the name the page-wide account picker
// gives it. The server sends some keys in two spellings; both count.

export interface AssignedUser {
  displayName?: string | null;
  username?: string | null;
}

export interface Account {
  id: string;
  name?: string | null;
  label?: string | null;
  clientName?: string | null;
  client_name?: string | null;
  nickname?: string | null;
  meliUserId?: string | number | null;
  meli_user_id?: string | number | null;
  syncState?: string | null;
  syncError?: string | null;
  lastSyncAt?: string | null;
  syncStartedAt?: string | null;
  syncHeartbeatAt?: string | null;
  syncCancellationRequested?: boolean | null;
  tokenExpiresAt?: string | null;
  assignedUsers?: AssignedUser[] | null;
}

// The first value that is a string with non-blank content. Numbers (a MELI id may come as one)
// are read as their decimal text.
export function firstText(...values: unknown[]): string | undefined {
  for (const value of values) {
    const text = typeof value === "number" && Number.isFinite(value) ? String(value) : value;
    if (typeof text === "string" && text.trim() !== "") return text;
  }
  return undefined;
}

export const clientNameOf = (a: Account) => firstText(a.clientName, a.client_name);

export const accountDisplayName = (a: Account) => firstText(a.label, clientNameOf(a), a.nickname, a.name) ?? "—";

export const accountNickname = (a: Account) => firstText(a.nickname);

export function accountPickerName(a: Account): string {
  const nickname = accountNickname(a);
  const name = firstText(a.label, clientNameOf(a), nickname);
  if (name === undefined) return accountDisplayName(a);
  return nickname !== undefined && name !== nickname ? `${name} (${nickname})` : name;
}
