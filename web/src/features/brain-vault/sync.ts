// "Sincronizar agora": reconciles this device's notes with the encrypted copies on the server. The
// server's only concurrency control is its parent-version check, so every merge happens here: a
// three-way merge against the note's base and, when even that loses a race, a conflict copy saved
// as a new note. The local manifest is stored after every note, so an interrupted run keeps what
// it already handled.
import { decryptVaultText, encryptVaultText, fromBase64, sha256Hex, toBase64 } from "@/domain/brain-vault/payload";
import {
  manifestEntry,
  mergeManifestEntries,
  newObjectRef,
  readManifestEntries,
  replaceEntry,
  type LocalChanges,
  type LocalManifest,
  type ManifestEntry,
} from "./manifest";
import { threeWayMerge } from "./merge";
import { addSearchDocument } from "./search-index";
import type { LocalVaultStore } from "./local-vault";
import { conflictVersion, type VaultRecord, type VaultServer } from "./vault-server";

export type SyncStep = "subindo" | "descendo" | "mesclando" | "manifesto";

export interface SyncProgress {
  step: SyncStep;
  done: number;
  total: number;
  path?: string;
}

export interface SyncConflict {
  objectRef: string;
  path: string;
  conflictCopyObjectRef: string;
}

export interface SyncResult {
  manifest: LocalManifest;
  enviados: string[];
  baixados: string[];
  conflitos: SyncConflict[];
}

export interface SyncInput {
  key: CryptoKey;
  remote: LocalManifest;
  local: LocalManifest;
  changes: LocalChanges;
  onProgress?: (progress: SyncProgress) => void;
}

export interface SyncContext {
  server: VaultServer;
  store: LocalVaultStore;
  now?: () => Date;
}

export interface SyncPlan {
  subir: ManifestEntry[];
  descer: ManifestEntry[];
  emConflito: { local: ManifestEntry; remote: ManifestEntry }[];
}

export function planSync(local: LocalManifest, remote: LocalManifest): SyncPlan {
  const remoteByRef = new Map(remote.entries.map((entry) => [entry.objectRef, entry]));
  const localRefs = new Set(local.entries.map((entry) => entry.objectRef));
  const plan: SyncPlan = { subir: [], descer: [], emConflito: [] };
  for (const entry of local.entries) {
    const theirs = remoteByRef.get(entry.objectRef);
    if (!theirs) plan.subir.push(entry);
    else if (theirs.contentHash !== entry.contentHash) plan.emConflito.push({ local: entry, remote: theirs });
  }
  plan.descer = remote.entries.filter((entry) => !localRefs.has(entry.objectRef));
  return plan;
}

// The manifest a vault record publishes; none published yet is an empty list.
export async function decryptRemoteManifest(key: CryptoKey, record: VaultRecord): Promise<LocalManifest> {
  if (!record.encryptedManifestBase64) return { entries: [], manifestVersion: record.manifestVersion };
  const plain = JSON.parse(await decryptVaultText(key, fromBase64(record.encryptedManifestBase64))) as unknown;
  const entries = typeof plain === "object" && plain !== null ? (plain as { entries?: unknown }).entries : undefined;
  return { entries: readManifestEntries(entries), manifestVersion: record.manifestVersion };
}

export const conflictCopyName = (path: string, now: Date): string => `${path} (conflito ${now.toISOString().slice(0, 10)})`;

export interface SavedNote {
  objectRef: string;
  // The version of the note now on the server, and its text there.
  version: number;
  contentSalvo: string;
  hasConflict: boolean;
  // When even the merged write lost its race: the new note that holds the merged text.
  conflictCopy?: { objectRef: string; version: number; content: string };
}

const missingVersion = (ref: string, version: number) =>
  new Error(`Conflito de versão em "${ref}", mas a versão ${version} não foi encontrada no servidor — estado inconsistente.`);

export function vaultSync({ server, store, now = () => new Date() }: SyncContext) {
  type Written = { ok: true; version: number } | { ok: false; currentVersion: number };

  async function writeVersion(key: CryptoKey, ref: string, text: string, parentVersion: number): Promise<Written> {
    const encryptedContentBase64 = toBase64(await encryptVaultText(key, text));
    try {
      const { version } = await server.putObject(ref, { encryptedContentBase64, parentVersion });
      return { ok: true, version };
    } catch (error) {
      const currentVersion = conflictVersion(error);
      if (currentVersion === null) throw error;
      return { ok: false, currentVersion };
    }
  }

  async function readVersion(key: CryptoKey, ref: string, version: number): Promise<string> {
    const stored = await server.getObject(ref, version);
    if (!stored) throw missingVersion(ref, version);
    return decryptVaultText(key, fromBase64(stored.encryptedContentBase64));
  }

  async function saveNote(key: CryptoKey, ref: string, text: string, parentVersion: number): Promise<SavedNote> {
    const first = await writeVersion(key, ref, text, parentVersion);
    if (first.ok) {
      await store.writeBase(ref, text);
      return { objectRef: ref, version: first.version, contentSalvo: text, hasConflict: false };
    }
    const theirs = await readVersion(key, ref, first.currentVersion);
    const { merged, hasConflict } = threeWayMerge(await store.readBase(ref), text, theirs);
    const second = await writeVersion(key, ref, merged, first.currentVersion);
    if (second.ok) {
      await store.writeBase(ref, merged);
      return { objectRef: ref, version: second.version, contentSalvo: merged, hasConflict };
    }
    const copyRef = newObjectRef();
    const copy = await writeVersion(key, copyRef, merged, 0);
    if (!copy.ok) {
      throw new Error(
        "Não foi possível gravar a cópia de conflito — o objectRef novo já existia no servidor (colisão estatisticamente impossível).",
      );
    }
    await store.writeBase(copyRef, merged);
    // The note itself now holds the other write: read it, so that its entry, base and index
    // describe what the server has at that version.
    const serverText = await readVersion(key, ref, second.currentVersion);
    await store.writeBase(ref, serverText);
    return {
      objectRef: ref,
      version: second.currentVersion,
      contentSalvo: serverText,
      hasConflict: true,
      conflictCopy: { objectRef: copyRef, version: copy.version, content: merged },
    };
  }

  // The latest version of a note the remote manifest lists; when it is the version listed, its
  // text must have the listed hash.
  async function download(key: CryptoKey, entry: ManifestEntry): Promise<{ text: string; version: number }> {
    const stored = await server.getObject(entry.objectRef);
    if (!stored) throw new Error(`Objeto "${entry.objectRef}" não encontrado no servidor.`);
    const text = await decryptVaultText(key, fromBase64(stored.encryptedContentBase64));
    if (stored.version === entry.version && sha256Hex(text) !== entry.contentHash) {
      throw new Error(`O conteúdo baixado de "${entry.path}" não confere com o manifesto do Brain.`);
    }
    return { text, version: stored.version };
  }

  async function publishManifest(key: CryptoKey, entries: ManifestEntry[], parentVersion: number): Promise<number> {
    const put = async (list: ManifestEntry[], parent: number) => {
      const encryptedManifestBase64 = toBase64(await encryptVaultText(key, JSON.stringify({ entries: list })));
      return (await server.putManifest({ encryptedManifestBase64, parentVersion: parent })).manifestVersion;
    };
    try {
      return await put(entries, parentVersion);
    } catch (error) {
      if (conflictVersion(error) === null) throw error;
      // Another device published first: keep its notes too. A second refusal is passed on.
      const record = await server.getVault();
      if (!record) throw error;
      const theirs = await decryptRemoteManifest(key, record);
      return put(mergeManifestEntries(entries, theirs.entries), record.manifestVersion);
    }
  }

  async function sincronizarVault({ key, remote, local, changes, onProgress }: SyncInput): Promise<SyncResult> {
    const plan = planSync(local, remote);
    const total = plan.subir.length + plan.descer.length + plan.emConflito.length;
    let done = 0;
    let entries = [...local.entries];
    let manifestVersion = local.manifestVersion;
    const pending: LocalChanges = { ...changes };
    const result: SyncResult = { manifest: local, enviados: [], baixados: [], conflitos: [] };
    let index = await store.loadIndex();
    let indexChanged = false;

    const report = (step: SyncStep, path?: string) => onProgress?.({ step, done, total, ...(path !== undefined ? { path } : {}) });
    const storeManifest = () => store.storeManifest({ entries, manifestVersion }, pending);
    const indexNote = (ref: string, path: string, text: string) => {
      index = addSearchDocument(index, ref, path, text);
      indexChanged = true;
    };
    const finishNote = async () => {
      done++;
      await storeManifest();
    };

    // The note's own entry, and the copy when the merged write lost its race. The copy carries the
    // hash and size of the text written into it.
    const recordSaved = (path: string, saved: SavedNote) => {
      const at = now();
      entries = replaceEntry(entries, manifestEntry(saved.objectRef, path, saved.contentSalvo, saved.version, at));
      indexNote(saved.objectRef, path, saved.contentSalvo);
      if (saved.conflictCopy) {
        const name = conflictCopyName(path, at);
        const copy = saved.conflictCopy;
        result.conflitos.push({ objectRef: saved.objectRef, path, conflictCopyObjectRef: copy.objectRef });
        entries = replaceEntry(entries, manifestEntry(copy.objectRef, name, copy.content, copy.version, at));
        indexNote(copy.objectRef, name, copy.content);
      }
      result.enviados.push(saved.objectRef);
      delete pending[saved.objectRef];
    };

    const recordDownloaded = async (entry: ManifestEntry, text: string, version: number) => {
      await store.writeBase(entry.objectRef, text);
      // The listed entry, with the version fetched and the hash and size of the text it holds.
      entries = replaceEntry(entries, { ...manifestEntry(entry.objectRef, entry.path, text, version, now()), updatedAt: entry.updatedAt });
      indexNote(entry.objectRef, entry.path, text);
      result.baixados.push(entry.objectRef);
    };

    try {
      for (const entry of plan.subir) {
        report("subindo", entry.path);
        if (entry.version > 0) {
          // Already on the server, only missing from its manifest.
          result.enviados.push(entry.objectRef);
        } else {
          const change = pending[entry.objectRef];
          if (!change) throw new Error(`"${entry.path}" precisa subir, mas o conteúdo local não foi fornecido a sincronizarVault().`);
          recordSaved(entry.path, await saveNote(key, entry.objectRef, change.content, entry.version));
        }
        await finishNote();
      }

      for (const entry of plan.descer) {
        report("descendo", entry.path);
        const { text, version } = await download(key, entry);
        await recordDownloaded(entry, text, version);
        await finishNote();
      }

      // Without a change here the other device's text is simply taken; with one, it is merged in
      // before anything is written.
      for (const { local: mine, remote: theirs } of plan.emConflito) {
        const change = pending[mine.objectRef];
        if (!change) {
          report("descendo", theirs.path);
          const { text, version } = await download(key, theirs);
          await recordDownloaded(theirs, text, version);
        } else {
          report("mesclando", mine.path);
          const fetched = await download(key, theirs);
          const { merged } = threeWayMerge(await store.readBase(mine.objectRef), change.content, fetched.text);
          recordSaved(mine.path, await saveNote(key, mine.objectRef, merged, fetched.version));
        }
        await finishNote();
      }
    } catch (error) {
      // What was handled stays findable; the failure that stopped the run is the one reported.
      if (indexChanged) await store.saveIndex(index).catch(() => undefined);
      throw error;
    }
    if (indexChanged) await store.saveIndex(index);

    if (total > 0) {
      report("manifesto");
      manifestVersion = await publishManifest(key, entries, remote.manifestVersion);
      await storeManifest();
    }
    result.manifest = { entries, manifestVersion };
    return result;
  }

  return { sincronizarVault, saveNote, publishManifest };
}
