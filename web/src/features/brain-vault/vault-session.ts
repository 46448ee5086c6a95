// The unlock session: the vault master key kept in this browser (as a key object, never as
// bytes) with the time of the last unlock or visit. A visit within the idle limit refreshes it; a
// later one deletes it. The record names its owner, so a key never serves another person.
import type { RecordDatabase, SessionStoreName } from "./vault-db";

export const SESSION_IDLE_LIMIT_MS = 1_800_000;

export interface VaultOwner {
  userId: string;
  consultancyId: string;
}

export interface SessionRecord extends VaultOwner {
  key: "current";
  vmk: CryptoKey;
  lastActivityAt: number;
}

export type SessionDatabase = RecordDatabase<SessionStoreName>;

const CURRENT = "current";

export const sameOwner = (a: VaultOwner, b: VaultOwner): boolean => a.userId === b.userId && a.consultancyId === b.consultancyId;

// The owner a stored record names; a record without one (another build's) names nobody.
export function recordOwner(record: unknown): VaultOwner | null {
  if (typeof record !== "object" || record === null) return null;
  const { userId, consultancyId } = record as Record<string, unknown>;
  return typeof userId === "string" && typeof consultancyId === "string" ? { userId, consultancyId } : null;
}

function readSession(record: unknown): SessionRecord | null {
  if (typeof record !== "object" || record === null) return null;
  const r = record as Record<string, unknown>;
  const owner = recordOwner(r);
  if (!owner || !(r.vmk instanceof CryptoKey) || typeof r.lastActivityAt !== "number") return null;
  return { key: CURRENT, vmk: r.vmk, lastActivityAt: r.lastActivityAt, ...owner };
}

// The limit itself still counts as valid.
export const isWithinIdleLimit = (lastActivityAt: number, now: number): boolean => now - lastActivityAt <= SESSION_IDLE_LIMIT_MS;

export async function startSession(db: SessionDatabase, vmk: CryptoKey, owner: VaultOwner, now: number): Promise<void> {
  const record: SessionRecord = { key: CURRENT, vmk, lastActivityAt: now, userId: owner.userId, consultancyId: owner.consultancyId };
  await db.put("session", record);
}

export async function isSessionValid(db: SessionDatabase, now: number): Promise<boolean> {
  const record = readSession(await db.get("session", CURRENT));
  return record !== null && isWithinIdleLimit(record.lastActivityAt, now);
}

// The key of a session still within the limit, which is refreshed; an older or unreadable record
// is deleted.
export async function touchSession(db: SessionDatabase, now: number): Promise<CryptoKey | null> {
  const stored = await db.get("session", CURRENT);
  if (stored === undefined) return null;
  const record = readSession(stored);
  if (!record || !isWithinIdleLimit(record.lastActivityAt, now)) {
    await db.remove("session", CURRENT);
    return null;
  }
  await db.put("session", { ...record, lastActivityAt: now });
  return record.vmk;
}

export async function endSession(db: SessionDatabase): Promise<void> {
  await db.remove("session", CURRENT);
}

export async function storedSessionOwner(db: SessionDatabase): Promise<{ present: boolean; owner: VaultOwner | null }> {
  const stored = await db.get("session", CURRENT);
  return { present: stored !== undefined, owner: recordOwner(stored) };
}
