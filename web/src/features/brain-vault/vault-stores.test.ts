// The local stores, the unlock session and the entry decisions over in-memory record stores that
// keep what they are given by structured clone, as IndexedDB does (key objects included).
import { describe, expect, it } from "vitest";
import { toBase64 } from "@/domain/brain-vault/payload";
import { localVault, storedManifestOwner } from "./local-vault";
import { manifestEntry } from "./manifest";
import { addSearchDocument, emptySearchIndex, searchIndex } from "./search-index";
import { createVault, enterVault, FOREIGN_VAULT, INVALID_PHRASE, unlockVault, WRONG_PHRASE, type VaultAccess } from "./vault-access";
import { createPhraseVerifier, generateRecoveryPhrase } from "./vault-crypto";
import type { RecordDatabase } from "./vault-db";
import { endSession, isSessionValid, SESSION_IDLE_LIMIT_MS, startSession, touchSession } from "./vault-session";
import type { VaultRecord } from "./vault-server";

function memoryDatabase<Store extends string>(keyPaths: Record<Store, string>) {
  const stores = new Map<Store, Map<string, unknown>>();
  const of = (store: Store) => stores.get(store) ?? stores.set(store, new Map()).get(store)!;
  const db: RecordDatabase<Store> = {
    get: async (store, key) => structuredClone(of(store).get(key)),
    put: async (store, record) => void of(store).set(String((record as Record<string, unknown>)[keyPaths[store]]), structuredClone(record)),
    remove: async (store, key) => void of(store).delete(key),
    clear: async (list) => list.forEach((store) => of(store).clear()),
  };
  return { db, of };
}

const vaultDb = () => memoryDatabase({ "object-base": "objectRef", "search-index": "key", "local-manifest": "key" });
const sessionDb = () => memoryDatabase({ session: "key" });
const newKey = () => crypto.subtle.generateKey({ name: "AES-GCM", length: 256 }, false, ["encrypt", "decrypt"]);

const ANA = { userId: "user-ana", consultancyId: "cons-1" };
const CARLA = { userId: "user-carla", consultancyId: "cons-1" };
const REF = "a".repeat(32);
const NOW = Date.parse("2026-12-16T12:00:00Z");

describe("local stores", () => {
  it("keep bases, index, manifest and unsent notes encrypted, and give them back", async () => {
    const { db, of } = vaultDb();
    const key = await newKey();
    const vault = localVault(db, key, ANA);
    const entry = manifestEntry(REF, "Relatório.md", "texto secreto", 0, new Date(NOW));
    await vault.writeBase(REF, "texto secreto da base");
    await vault.saveIndex(addSearchDocument(emptySearchIndex(), REF, "Relatório.md", "texto secreto"));
    await vault.storeManifest({ entries: [entry], manifestVersion: 3 }, { [REF]: { path: "Relatório.md", content: "texto secreto" } });

    const everything = JSON.stringify([...of("object-base").values(), ...of("search-index").values(), ...of("local-manifest").values()], (_, v) =>
      v instanceof Uint8Array ? new TextDecoder().decode(v) : v,
    );
    for (const plain of ["secreto", "Relatório", "relatorio", "manifestVersion"]) expect(everything).not.toContain(plain);
    expect(await storedManifestOwner(db)).toEqual({ present: true, owner: ANA });

    const loaded = await vault.loadWorkspace();
    expect(loaded.manifest).toEqual({ entries: [entry], manifestVersion: 3 });
    expect(loaded.changes).toEqual({ [REF]: { path: "Relatório.md", content: "texto secreto" } });
    expect(searchIndex(loaded.index, "relat")).toEqual([{ ref: REF, path: "Relatório.md" }]);
    expect(await vault.readNote(REF)).toEqual({ kind: "text", text: "texto secreto da base" });
    expect(await vault.readNote("b".repeat(32))).toEqual({ kind: "missing" });
  });

  it("drop records that do not open with the key, so that their notes are fetched again", async () => {
    const key = await newKey();
    const sent = manifestEntry(REF, "enviada.md", "x", 2, new Date(NOW));
    const unsent = manifestEntry("b".repeat(32), "nova.md", "y", 0, new Date(NOW));
    const changes = { ["b".repeat(32)]: { path: "nova.md", content: "y" } };

    // The manifest in plain form, as another build wrote it: everything goes.
    const plain = vaultDb();
    await plain.db.put("local-manifest", { key: "manifest", manifest: { entries: [sent], manifestVersion: 2 } });
    await plain.db.put("object-base", { objectRef: REF, content: "texto em claro" });
    expect(await localVault(plain.db, key, ANA).loadWorkspace()).toEqual({ manifest: { entries: [], manifestVersion: 0 }, changes: {}, index: emptySearchIndex() });
    expect(plain.of("object-base").size).toBe(0);

    // An index under another key: the bases go, the manifest keeps only the notes still to send.
    const other = vaultDb();
    await localVault(other.db, await newKey(), ANA).saveIndex(emptySearchIndex());
    const vault = localVault(other.db, key, ANA);
    await vault.writeBase(REF, "x");
    await vault.storeManifest({ entries: [sent, unsent], manifestVersion: 2 }, changes);
    const loaded = await vault.loadWorkspace();
    expect(loaded.manifest.entries).toEqual([unsent]);
    expect(loaded.changes).toEqual(changes);
    expect(await vault.readNote(REF)).toEqual({ kind: "missing" });

    // A base in plain form is dropped when read.
    await other.db.put("object-base", { objectRef: REF, content: "texto em claro" });
    expect(await vault.readNote(REF)).toEqual({ kind: "dropped" });
    expect(other.of("object-base").has(REF)).toBe(false);
    expect(await vault.readBase(REF)).toBeNull();
  });
});

describe("unlock session", () => {
  it("is valid up to the idle limit, refreshed by a visit, and deleted by a later one", async () => {
    const key = await newKey();
    const cases: [string, number, boolean][] = [
      ["touched just now", 0, true],
      ["exactly at the limit", SESSION_IDLE_LIMIT_MS, true],
      ["one millisecond past it", SESSION_IDLE_LIMIT_MS + 1, false],
    ];
    for (const [name, elapsed, valid] of cases) {
      const { db, of } = sessionDb();
      await startSession(db, key, ANA, NOW);
      expect(await isSessionValid(db, NOW + elapsed), name).toBe(valid);
      expect(await touchSession(db, NOW + elapsed), name).toEqual(valid ? expect.any(CryptoKey) : null);
      expect(of("session").get("current"), name).toEqual(valid ? { key: "current", vmk: expect.any(CryptoKey), lastActivityAt: NOW + elapsed, ...ANA } : undefined);
    }
  });

  it("gives no key without a readable record, and ends by deleting it", async () => {
    const key = await newKey();
    const { db, of } = sessionDb();
    expect(await touchSession(db, NOW)).toBeNull();
    await db.put("session", { key: "current", vmk: toBase64(new Uint8Array(32)), lastActivityAt: NOW });
    expect(await touchSession(db, NOW)).toBeNull();
    expect(of("session").size).toBe(0);
    await startSession(db, key, ANA, NOW);
    await endSession(db);
    expect(await isSessionValid(db, NOW)).toBe(false);
  });
});

describe("entering, creating and unlocking", () => {
  async function world() {
    const vault = vaultDb();
    const session = sessionDb();
    const ours = { phrase: generateRecoveryPhrase(), key: await newKey() };
    const theirs = { phrase: generateRecoveryPhrase(), key: await newKey() };
    const ensured: string[] = [];
    let removed = 0;
    let serverVault: VaultRecord | null = null;
    const access: VaultAccess = {
      vaultDb: vault.db,
      sessionDb: session.db,
      removeAll: async () => {
        removed++;
        vault.of("local-manifest").clear();
        session.of("session").clear();
      },
      // Stands in for Argon2id, whose result the crypto tests check.
      derive: async (phrase) => (phrase === ours.phrase ? ours.key : phrase === theirs.phrase ? theirs.key : newKey()),
      ensure: async (phraseVerifierBase64) => {
        ensured.push(phraseVerifierBase64);
        serverVault ??= { phraseVerifierBase64, encryptedManifestBase64: null, manifestVersion: 0 };
        return serverVault;
      },
    };
    const recordFor = async (key: CryptoKey): Promise<VaultRecord> => ({
      phraseVerifierBase64: toBase64(await createPhraseVerifier(key)),
      encryptedManifestBase64: null,
      manifestVersion: 0,
    });
    const setServerVault = (record: VaultRecord) => {
      serverVault = record;
    };
    return { access, vault, session, ours, theirs, ensured, removed: () => removed, recordFor, setServerVault };
  }

  it("opens with a kept key only for its owner and only when it opens the server's verifier", async () => {
    const w = await world();
    const record = await w.recordFor(w.ours.key);
    expect(await enterVault(w.access, ANA, null, NOW)).toEqual({ kind: "criar" });
    expect(await enterVault(w.access, ANA, record, NOW)).toEqual({ kind: "desbloquear" });

    await startSession(w.access.sessionDb, w.ours.key, ANA, NOW);
    expect(await enterVault(w.access, ANA, record, NOW + 1000)).toEqual({ kind: "desbloqueado", key: expect.any(CryptoKey) });
    expect(w.removed()).toBe(0);

    // The same browser, another person: ana's databases are deleted before anything is decided.
    await localVault(w.access.vaultDb, w.ours.key, ANA).storeManifest({ entries: [], manifestVersion: 0 }, {});
    expect(await enterVault(w.access, CARLA, record, NOW + 2000)).toEqual({ kind: "desbloquear" });
    expect(w.removed()).toBe(1);
    expect(w.session.of("session").size).toBe(0);

    // A kept key that does not open this vault's verifier (the vault was made again) is deleted.
    await startSession(w.access.sessionDb, w.theirs.key, ANA, NOW);
    expect(await enterVault(w.access, ANA, record, NOW + 1000)).toEqual({ kind: "desbloquear" });
    expect(w.session.of("session").size).toBe(0);
  });

  it("creates the vault and keeps the key, unless the server answers one made elsewhere", async () => {
    const w = await world();
    const created = await createVault(w.access, ANA, w.ours.phrase, () => NOW);
    expect(created.kind).toBe("desbloqueado");
    expect(w.session.of("session").get("current")).toMatchObject({ lastActivityAt: NOW, ...ANA });

    const elsewhere = await world();
    elsewhere.setServerVault(await elsewhere.recordFor(elsewhere.theirs.key));
    const outcome = await createVault(elsewhere.access, ANA, elsewhere.ours.phrase, () => NOW);
    expect(outcome).toEqual({ kind: "desbloquear", notice: FOREIGN_VAULT, record: expect.anything() });
    expect(elsewhere.session.of("session").size).toBe(0);
  });

  it("unlocks only with this vault's phrase; wrong and invalid ones write nothing", async () => {
    const w = await world();
    const record = await w.recordFor(w.ours.key);
    const cases: [string, string, false | string][] = [
      ["capital letter", w.ours.phrase.replace(/^./, (c) => c.toUpperCase()), INVALID_PHRASE],
      ["another vault's valid phrase", w.theirs.phrase, WRONG_PHRASE],
    ];
    for (const [name, phrase, message] of cases) {
      expect(await unlockVault(w.access, ANA, record, phrase, () => NOW), name).toEqual({ ok: false, message });
      expect(w.session.of("session").size, name).toBe(0);
    }
    expect(w.ensured).toEqual([]);
    const spaced = `\n  ${w.ours.phrase.split(" ").join("  \n ")}  `;
    expect(await unlockVault(w.access, ANA, record, spaced, () => NOW)).toEqual({ ok: true, key: expect.any(CryptoKey) });
    expect(await isSessionValid(w.access.sessionDb, NOW)).toBe(true);
  });
});
