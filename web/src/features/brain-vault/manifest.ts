// The manifest: the list of the vault's notes by object ref, as published encrypted on the server
// and as this device keeps it, with the notes added here and not yet sent.
import { sha256Hex, utf8Bytes } from "@/domain/brain-vault/payload";

export interface ManifestEntry {
  objectRef: string;
  path: string;
  contentHash: string;
  sizeBytes: number;
  updatedAt: string;
  // 0: never uploaded.
  version: number;
}

export interface LocalManifest {
  entries: ManifestEntry[];
  manifestVersion: number;
}

export interface LocalChange {
  path: string;
  content: string;
}

// Notes added on this device and not yet sent, by object ref.
export type LocalChanges = Record<string, LocalChange>;

export const emptyManifest = (): LocalManifest => ({ entries: [], manifestVersion: 0 });

const isRecord = (value: unknown): value is Record<string, unknown> => typeof value === "object" && value !== null && !Array.isArray(value);
const isCount = (value: unknown): value is number => typeof value === "number" && Number.isInteger(value) && value >= 0;

const OBJECT_REF = /^[0-9a-f]{32}$/;

// The well-formed entries of a parsed list; anything else is passed over.
export function readManifestEntries(value: unknown): ManifestEntry[] {
  if (!Array.isArray(value)) return [];
  return value.flatMap((entry) =>
    isRecord(entry) &&
    typeof entry.objectRef === "string" &&
    OBJECT_REF.test(entry.objectRef) &&
    typeof entry.path === "string" &&
    typeof entry.contentHash === "string" &&
    isCount(entry.sizeBytes) &&
    typeof entry.updatedAt === "string" &&
    isCount(entry.version)
      ? [
          {
            objectRef: entry.objectRef,
            path: entry.path,
            contentHash: entry.contentHash,
            sizeBytes: entry.sizeBytes,
            updatedAt: entry.updatedAt,
            version: entry.version,
          },
        ]
      : [],
  );
}

export function readLocalChanges(value: unknown): LocalChanges {
  const changes: LocalChanges = {};
  if (!isRecord(value)) return changes;
  for (const [ref, change] of Object.entries(value)) {
    if (OBJECT_REF.test(ref) && isRecord(change) && typeof change.path === "string" && typeof change.content === "string") {
      changes[ref] = { path: change.path, content: change.content };
    }
  }
  return changes;
}

export function newObjectRef(): string {
  return Array.from(crypto.getRandomValues(new Uint8Array(16)), (byte) => byte.toString(16).padStart(2, "0")).join("");
}

export function manifestEntry(objectRef: string, path: string, text: string, version: number, now: Date): ManifestEntry {
  return { objectRef, path, contentHash: sha256Hex(text), sizeBytes: utf8Bytes(text).length, updatedAt: now.toISOString(), version };
}

// Drops any entry of the same ref and appends the new one; the others keep their order.
export function replaceEntry(entries: readonly ManifestEntry[], entry: ManifestEntry): ManifestEntry[] {
  return [...entries.filter((e) => e.objectRef !== entry.objectRef), entry];
}

export const pendingUploads = (manifest: LocalManifest): number => manifest.entries.filter((entry) => entry.version === 0).length;

// Another device's list merged into this one's by ref: the higher version wins, this device's on
// a tie; the other list's order first, then the refs only this device has.
export function mergeManifestEntries(local: readonly ManifestEntry[], remote: readonly ManifestEntry[]): ManifestEntry[] {
  const mine = new Map(local.map((entry) => [entry.objectRef, entry]));
  const merged = remote.map((theirs) => {
    const own = mine.get(theirs.objectRef);
    return own && own.version >= theirs.version ? own : theirs;
  });
  const seen = new Set(remote.map((entry) => entry.objectRef));
  return [...merged, ...local.filter((entry) => !seen.has(entry.objectRef))];
}
