// This device's copy of the vault: the base of every note (the text last read from or written to
// the server), the search index and the local manifest with the notes not yet sent, every one
// encrypted with the vault master key. A record that does not open with the key (written in plain
// form, by another build or under another key) is dropped and its notes are fetched again.
import { decryptVaultText, encryptVaultText } from "@/domain/brain-vault/payload";
import { emptyManifest, readLocalChanges, readManifestEntries, type LocalChanges, type LocalManifest } from "./manifest";
import { emptySearchIndex, readSearchIndex, type SearchIndex } from "./search-index";
import type { RecordDatabase, VaultStoreName } from "./vault-db";
import { recordOwner, type VaultOwner } from "./vault-session";

export type VaultDatabase = RecordDatabase<VaultStoreName>;

const INDEX_KEY = "index";
const MANIFEST_KEY = "manifest";

// What the synchronisation reads and writes on this device.
export interface LocalVaultStore {
  readBase(ref: string): Promise<string | null>;
  writeBase(ref: string, text: string): Promise<void>;
  // The manifest with the notes added here and not yet sent.
  storeManifest(manifest: LocalManifest, changes: LocalChanges): Promise<void>;
  loadIndex(): Promise<SearchIndex>;
  saveIndex(index: SearchIndex): Promise<void>;
}

export interface LocalWorkspace {
  manifest: LocalManifest;
  changes: LocalChanges;
  index: SearchIndex;
}

export type StoredNote = { kind: "text"; text: string } | { kind: "missing" } | { kind: "dropped" };

const UNREADABLE = Symbol("unreadable");

async function openText(key: CryptoKey, record: unknown): Promise<string | typeof UNREADABLE | undefined> {
  if (record === undefined) return undefined;
  const bytes = typeof record === "object" && record !== null ? (record as { encryptedBytes?: unknown }).encryptedBytes : undefined;
  if (!(bytes instanceof Uint8Array)) return UNREADABLE;
  try {
    return await decryptVaultText(key, bytes);
  } catch {
    return UNREADABLE;
  }
}

async function openJson(key: CryptoKey, record: unknown): Promise<unknown> {
  const text = await openText(key, record);
  if (text === undefined || text === UNREADABLE) return text;
  try {
    return JSON.parse(text);
  } catch {
    return UNREADABLE;
  }
}

const isRecord = (value: unknown): value is Record<string, unknown> => typeof value === "object" && value !== null && !Array.isArray(value);

export async function storedManifestOwner(db: VaultDatabase): Promise<{ present: boolean; owner: VaultOwner | null }> {
  const stored = await db.get("local-manifest", MANIFEST_KEY);
  return { present: stored !== undefined, owner: recordOwner(stored) };
}

export function localVault(db: VaultDatabase, key: CryptoKey, owner: VaultOwner) {
  const seal = async (text: string) => encryptVaultText(key, text);

  const store: LocalVaultStore = {
    async readBase(ref) {
      const text = await openText(key, await db.get("object-base", ref));
      if (text === UNREADABLE) {
        await db.remove("object-base", ref);
        return null;
      }
      return text ?? null;
    },
    async writeBase(ref, text) {
      await db.put("object-base", { objectRef: ref, encryptedBytes: await seal(text) });
    },
    async storeManifest(manifest, changes) {
      const plain = JSON.stringify({ entries: manifest.entries, manifestVersion: manifest.manifestVersion, localChanges: changes });
      const { userId, consultancyId } = owner;
      await db.put("local-manifest", { key: MANIFEST_KEY, userId, consultancyId, encryptedBytes: await seal(plain) });
    },
    async loadIndex() {
      const value = await openJson(key, await db.get("search-index", INDEX_KEY));
      return value === UNREADABLE ? emptySearchIndex() : readSearchIndex(value);
    },
    async saveIndex(index) {
      await db.put("search-index", { key: INDEX_KEY, encryptedBytes: await seal(JSON.stringify(index)) });
    },
  };

  // The manifest and the index as the workspace opens. An unreadable manifest takes everything
  // with it; an unreadable index takes the bases, and the manifest keeps only the notes still to
  // be sent, so that the next synchronisation fetches the others again.
  async function loadWorkspace(): Promise<LocalWorkspace> {
    const [manifestValue, indexValue] = await Promise.all([
      db.get("local-manifest", MANIFEST_KEY).then((record) => openJson(key, record)),
      db.get("search-index", INDEX_KEY).then((record) => openJson(key, record)),
    ]);
    if (manifestValue === UNREADABLE || (manifestValue !== undefined && !isRecord(manifestValue))) {
      await db.clear(["local-manifest", "object-base", "search-index"]);
      return { manifest: emptyManifest(), changes: {}, index: emptySearchIndex() };
    }
    const manifest: LocalManifest = isRecord(manifestValue)
      ? {
          entries: readManifestEntries(manifestValue.entries),
          manifestVersion: typeof manifestValue.manifestVersion === "number" ? manifestValue.manifestVersion : 0,
        }
      : emptyManifest();
    const changes = isRecord(manifestValue) ? readLocalChanges(manifestValue.localChanges) : {};
    if (indexValue === UNREADABLE) {
      const unsent = manifest.entries.filter((entry) => entry.version === 0 && entry.objectRef in changes);
      const kept: LocalManifest = { entries: unsent, manifestVersion: manifest.manifestVersion };
      await db.clear(["object-base", "search-index"]);
      await store.storeManifest(kept, changes);
      return { manifest: kept, changes, index: emptySearchIndex() };
    }
    return { manifest, changes, index: readSearchIndex(indexValue) };
  }

  // An unreadable base is dropped; the caller takes the note out of the manifest so that the next
  // synchronisation downloads it again.
  async function readNote(ref: string): Promise<StoredNote> {
    const text = await openText(key, await db.get("object-base", ref));
    if (text === UNREADABLE) {
      await db.remove("object-base", ref);
      return { kind: "dropped" };
    }
    return text === undefined ? { kind: "missing" } : { kind: "text", text };
  }

  return { ...store, loadWorkspace, readNote };
}

export type LocalVault = ReturnType<typeof localVault>;
