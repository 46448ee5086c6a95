import { beforeEach, describe, expect, it } from "vitest";
import { ApiError } from "@/api/errors";
import { decryptVaultText, encryptVaultText, fromBase64, sha256Hex, toBase64, utf8Bytes } from "@/domain/brain-vault/payload";
import type { LocalVaultStore } from "./local-vault";
import { manifestEntry, type LocalChanges, type LocalManifest, type ManifestEntry } from "./manifest";
import { emptySearchIndex, searchIndex, type SearchIndex } from "./search-index";
import { conflictCopyName, decryptRemoteManifest, planSync, vaultSync, type SyncProgress } from "./sync";
import type { VaultRecord, VaultServer } from "./vault-server";

let key: CryptoKey;
beforeEach(async () => {
  key = await crypto.subtle.generateKey({ name: "AES-GCM", length: 256 }, false, ["encrypt", "decrypt"]);
});

const NOW = new Date("2026-12-16T01:30:00Z");
const ref = (c: string) => c.repeat(32);
const seal = async (text: string) => toBase64(await encryptVaultText(key, text));
const conflict = (currentVersion: number) => new ApiError("Versão desatualizada.", { status: 409, details: { currentVersion } });

// The panel's side as the page sees it: numbered versions per note and for the manifest, and a
// write refused with 409 unless it names the current version. `beforeWrite` lets a test race a
// write with one of its own.
function memoryServer() {
  const objects = new Map<string, string[]>();
  const manifests: string[] = [];
  const log: string[] = [];
  const hooks: { beforeWrite?: (ref: string, attempt: number) => Promise<void> | void; beforeManifest?: (attempt: number) => Promise<void> | void } = {};
  let writes = 0;
  let manifestPuts = 0;
  const versionsOf = (r: string) => objects.get(r) ?? [];
  const server: VaultServer = {
    async getVault() {
      log.push("GET vault");
      return record();
    },
    async getObject(r, version) {
      log.push(`GET ${r.slice(0, 1)}${version === undefined ? "" : `@${version}`}`);
      const versions = versionsOf(r);
      const at = version ?? versions.length;
      return at >= 1 && at <= versions.length ? { encryptedContentBase64: versions[at - 1], version: at } : null;
    },
    async putObject(r, body) {
      await hooks.beforeWrite?.(r, ++writes);
      log.push(`PUT ${r.slice(0, 1)} parent ${body.parentVersion}`);
      const versions = versionsOf(r);
      if (body.parentVersion !== versions.length) throw conflict(versions.length);
      objects.set(r, [...versions, body.encryptedContentBase64]);
      return { version: versions.length + 1 };
    },
    async putManifest(body) {
      await hooks.beforeManifest?.(++manifestPuts);
      log.push(`PUT manifest parent ${body.parentVersion}`);
      if (body.parentVersion !== manifests.length) throw conflict(manifests.length);
      manifests.push(body.encryptedManifestBase64);
      return { manifestVersion: manifests.length };
    },
  };
  // Another device's write, straight to the server.
  const write = async (r: string, text: string) => {
    objects.set(r, [...versionsOf(r), await seal(text)]);
    return versionsOf(r).length;
  };
  const publish = async (entries: ManifestEntry[]) => {
    manifests.push(await seal(JSON.stringify({ entries })));
  };
  const text = async (r: string, version?: number) => decryptVaultText(key, fromBase64(versionsOf(r)[(version ?? versionsOf(r).length) - 1]));
  const record = (): VaultRecord => ({ phraseVerifierBase64: "v", encryptedManifestBase64: manifests.at(-1) ?? null, manifestVersion: manifests.length });
  const remote = async () => decryptRemoteManifest(key, record());
  return { server, log, hooks, write, publish, text, remote, objects };
}

function memoryStore() {
  const bases = new Map<string, string>();
  const stored: { manifest: LocalManifest; changes: LocalChanges }[] = [];
  let index: SearchIndex = emptySearchIndex();
  const store: LocalVaultStore = {
    readBase: async (r) => bases.get(r) ?? null,
    writeBase: async (r, text) => void bases.set(r, text),
    storeManifest: async (manifest, changes) => void stored.push(structuredClone({ manifest, changes })),
    loadIndex: async () => index,
    saveIndex: async (next) => void (index = next),
  };
  return { store, bases, stored, index: () => index };
}

const entry = (r: string, path: string, text: string, version: number) => manifestEntry(r, path, text, version, NOW);
const manifest = (entries: ManifestEntry[], manifestVersion = 0): LocalManifest => ({ entries, manifestVersion });

function setup() {
  const remote = memoryServer();
  const local = memoryStore();
  const run = vaultSync({ server: remote.server, store: local.store, now: () => NOW });
  return { remote, local, run };
}

describe("sync planning", () => {
  it("uploads what only this device lists, downloads what only the server lists, and reconciles different hashes", () => {
    const mine = manifest([entry(ref("a"), "a.md", "a", 0), entry(ref("b"), "b.md", "b", 1), entry(ref("c"), "c.md", "c", 1)]);
    const theirs = manifest([entry(ref("d"), "d.md", "d", 1), entry(ref("c"), "c.md", "c editado", 2), entry(ref("b"), "b.md", "b", 1)]);
    const plan = planSync(mine, theirs);
    expect(plan.subir.map((e) => e.path)).toEqual(["a.md"]);
    expect(plan.descer.map((e) => e.path)).toEqual(["d.md"]);
    expect(plan.emConflito.map(({ local, remote }) => [local.version, remote.version])).toEqual([[1, 2]]);
  });
});

describe("synchronisation", () => {
  it("sends new notes, stores the manifest after each with what is still to send, and publishes once", async () => {
    const { remote, local, run } = setup();
    const changes = { [ref("a")]: { path: "a.md", content: "Relatório A" }, [ref("b")]: { path: "b.md", content: "texto B" } };
    const steps: SyncProgress[] = [];
    const result = await run.sincronizarVault({
      key,
      remote: manifest([]),
      local: manifest([entry(ref("a"), "a.md", "Relatório A", 0), entry(ref("b"), "b.md", "texto B", 0)]),
      changes,
      onProgress: (p) => steps.push(p),
    });
    expect(result.enviados).toEqual([ref("a"), ref("b")]);
    expect(result.manifest.manifestVersion).toBe(1);
    expect(result.manifest.entries.map((e) => [e.path, e.version, e.contentHash])).toEqual([
      ["a.md", 1, sha256Hex("Relatório A")],
      ["b.md", 1, sha256Hex("texto B")],
    ]);
    expect(steps).toEqual([
      { step: "subindo", done: 0, total: 2, path: "a.md" },
      { step: "subindo", done: 1, total: 2, path: "b.md" },
      { step: "manifesto", done: 2, total: 2 },
    ]);
    expect(local.stored.map((s) => Object.values(s.changes).map((c) => c.path))).toEqual([["b.md"], [], []]);
    expect(local.bases.get(ref("a"))).toBe("Relatório A");
    expect(searchIndex(local.index(), "relat").map((h) => h.path)).toEqual(["a.md"]);
    expect((await remote.remote()).entries).toEqual(result.manifest.entries);
  });

  it("with nothing to do publishes no manifest; a note already on the server is not sent again", async () => {
    const { remote, local, run } = setup();
    const same = [entry(ref("a"), "a.md", "a", 1)];
    await run.sincronizarVault({ key, remote: manifest(same, 4), local: manifest(same, 4), changes: {} });
    expect(remote.log).toEqual([]);
    expect(local.stored).toEqual([]);

    const result = await run.sincronizarVault({ key, remote: manifest([]), local: manifest(same, 4), changes: {} });
    expect(result.enviados).toEqual([ref("a")]);
    expect(remote.log).toEqual(["PUT manifest parent 0"]);
  });

  it("downloads the server's notes, checking a fetched version against the manifest's hash", async () => {
    const { remote, local, run } = setup();
    await remote.write(ref("a"), "nota A");
    await remote.write(ref("b"), "nota B v1");
    await remote.write(ref("b"), "nota B v2");
    const listed = [entry(ref("a"), "a.md", "nota A", 1), { ...entry(ref("b"), "b.md", "nota B v1", 1), updatedAt: "2026-12-01T10:00:00.000Z" }];
    const result = await run.sincronizarVault({ key, remote: manifest(listed), local: manifest([]), changes: {} });
    expect(result.baixados).toEqual([ref("a"), ref("b")]);
    // A version newer than the manifest's is taken with the hash of what it holds.
    expect(result.manifest.entries.find((e) => e.objectRef === ref("b"))).toEqual({
      ...entry(ref("b"), "b.md", "nota B v2", 2),
      updatedAt: "2026-12-01T10:00:00.000Z",
    });
    expect(local.bases.get(ref("b"))).toBe("nota B v2");

    const tampered = setup();
    await tampered.remote.write(ref("a"), "outro texto");
    await expect(
      tampered.run.sincronizarVault({ key, remote: manifest([entry(ref("a"), "a.md", "nota A", 1)]), local: manifest([]), changes: {} }),
    ).rejects.toThrow('O conteúdo baixado de "a.md" não confere com o manifesto do Brain.');
    expect(tampered.local.bases.size).toBe(0);
  });

  it("takes another device's edit of a note this device did not change, without writing it back", async () => {
    const { remote, local, run } = setup();
    await remote.write(ref("a"), "v1");
    await remote.write(ref("a"), "v2 do outro");
    local.bases.set(ref("a"), "v1");
    const result = await run.sincronizarVault({
      key,
      remote: manifest([entry(ref("a"), "a.md", "v2 do outro", 2)], 2),
      local: manifest([entry(ref("a"), "a.md", "v1", 1)], 1),
      changes: {},
    });
    expect(remote.log.filter((l) => l.startsWith("PUT ") && !l.includes("manifest"))).toEqual([]);
    expect(result.baixados).toEqual([ref("a")]);
    expect(local.bases.get(ref("a"))).toBe("v2 do outro");
    expect(await remote.text(ref("a"))).toBe("v2 do outro");
  });

  it("merges a local change of a note in conflict with the other device's text before writing it", async () => {
    const { remote, local, run } = setup();
    await remote.write(ref("a"), lines("um", "dois", "três"));
    await remote.write(ref("a"), lines("um", "dois", "três (outro)"));
    local.bases.set(ref("a"), lines("um", "dois", "três"));
    const mine = lines("um (meu)", "dois", "três");
    const result = await run.sincronizarVault({
      key,
      remote: manifest([entry(ref("a"), "a.md", lines("um", "dois", "três (outro)"), 2)], 2),
      local: manifest([entry(ref("a"), "a.md", mine, 1)], 1),
      changes: { [ref("a")]: { path: "a.md", content: mine } },
    });
    expect(await remote.text(ref("a"))).toBe(lines("um (meu)", "dois", "três (outro)"));
    expect(remote.log.filter((l) => l.startsWith("PUT a"))).toEqual(["PUT a parent 2"]);
    expect(result.enviados).toEqual([ref("a")]);
  });

  it("publishes on a refused manifest by merging the other device's list in, and passes a second refusal on", async () => {
    const { remote, run } = setup();
    await remote.write(ref("b"), "do outro");
    await remote.publish([entry(ref("b"), "b.md", "do outro", 1)]);
    const result = await run.sincronizarVault({
      key,
      remote: manifest([]),
      local: manifest([entry(ref("a"), "a.md", "meu", 0)]),
      changes: { [ref("a")]: { path: "a.md", content: "meu" } },
    });
    expect((await remote.remote()).entries.map((e) => e.path)).toEqual(["b.md", "a.md"]);
    expect(result.manifest).toEqual({ entries: [entry(ref("a"), "a.md", "meu", 1)], manifestVersion: 2 });

    const again = setup();
    again.remote.hooks.beforeManifest = () => again.remote.publish([]);
    await expect(
      again.run.sincronizarVault({ key, remote: manifest([]), local: manifest([entry(ref("a"), "a.md", "x", 1)]), changes: {} }),
    ).rejects.toMatchObject({ status: 409 });
    expect(again.remote.log.filter((l) => l.startsWith("PUT manifest"))).toHaveLength(2);
  });

  it("keeps what an interrupted run stored, and stops on a note whose content was not given", async () => {
    const { remote, local, run } = setup();
    remote.hooks.beforeWrite = (_r, attempt) => {
      if (attempt === 2) throw new ApiError("Falha simulada do servidor.", { status: 500 });
    };
    const changes = { [ref("a")]: { path: "a.md", content: "primeira" }, [ref("b")]: { path: "b.md", content: "segunda" } };
    await expect(
      run.sincronizarVault({ key, remote: manifest([]), local: manifest([entry(ref("a"), "a.md", "primeira", 0), entry(ref("b"), "b.md", "segunda", 0)]), changes }),
    ).rejects.toThrow("Falha simulada do servidor.");
    const last = local.stored.at(-1);
    // A replaced entry moves to the end.
    expect(last?.manifest.entries.map((e) => [e.path, e.version])).toEqual([["b.md", 0], ["a.md", 1]]);
    expect(Object.keys(last?.changes ?? {})).toEqual([ref("b")]);
    expect(searchIndex(local.index(), "primeira")).toHaveLength(1);

    await expect(
      setup().run.sincronizarVault({ key, remote: manifest([]), local: manifest([entry(ref("c"), "c.md", "x", 0)]), changes: {} }),
    ).rejects.toThrow('"c.md" precisa subir, mas o conteúdo local não foi fornecido a sincronizarVault().');
  });

  it("stops on a note that does not open with the key", async () => {
    const { remote, run } = setup();
    remote.objects.set(ref("a"), [toBase64(utf8Bytes("texto em claro, não cifrado"))]);
    await expect(run.sincronizarVault({ key, remote: manifest([entry(ref("a"), "a.md", "x", 1)]), local: manifest([]), changes: {} })).rejects.toBeDefined();
  });
});

describe("saving a note", () => {
  it("merges on a refused write: edits of different lines both kept, one line changed twice marked, no base one block", async () => {
    const base = lines("título", "um", "dois", "três");
    const cases = [
      {
        name: "different lines",
        base,
        mine: lines("título", "um (meu)", "dois", "três"),
        theirs: lines("título", "um", "dois", "três (deles)"),
        merged: lines("título", "um (meu)", "dois", "três (deles)"),
        conflict: false,
      },
      {
        name: "the same line",
        base,
        mine: lines("título", "um meu", "dois", "três"),
        theirs: lines("título", "um deles", "dois", "três"),
        merged: lines("título", "<<<<<<< local", "um meu", "=======", "um deles", ">>>>>>> remoto", "dois", "três"),
        conflict: true,
      },
      { name: "no base", base: null, mine: "meu", theirs: "deles", merged: lines("<<<<<<< local", "meu", "=======", "deles", ">>>>>>> remoto"), conflict: true },
    ];
    for (const c of cases) {
      const { remote, local, run } = setup();
      await remote.write(ref("a"), c.base ?? "qualquer");
      await remote.write(ref("a"), c.theirs);
      if (c.base !== null) local.bases.set(ref("a"), c.base);
      const saved = await run.saveNote(key, ref("a"), c.mine, 1);
      expect(saved, c.name).toEqual({ objectRef: ref("a"), version: 3, contentSalvo: c.merged, hasConflict: c.conflict });
      expect(await remote.text(ref("a")), c.name).toBe(c.merged);
      expect(local.bases.get(ref("a")), c.name).toBe(c.merged);
    }
  });

  it("saves a copy when a third write races the merged one, listed with the hash of the text it holds", async () => {
    const { remote, local, run } = setup();
    remote.hooks.beforeWrite = async (r, attempt) => {
      // The note appears on the server before this device's first write, and again before its
      // merged write.
      if (attempt === 1) await remote.write(r, "linha do outro");
      if (attempt === 2) await remote.write(r, "terceira escrita");
    };
    const result = await run.sincronizarVault({
      key,
      remote: manifest([]),
      local: manifest([entry(ref("a"), "plano.md", "minha linha", 0)]),
      changes: { [ref("a")]: { path: "plano.md", content: "minha linha" } },
    });
    const merged = lines("<<<<<<< local", "minha linha", "=======", "linha do outro", ">>>>>>> remoto");
    expect(result.conflitos).toHaveLength(1);
    const [{ objectRef, path, conflictCopyObjectRef: copyRef }] = result.conflitos;
    expect([objectRef, path]).toEqual([ref("a"), "plano.md"]);
    expect(await remote.text(copyRef)).toBe(merged);
    expect(result.manifest.entries).toEqual([
      entry(ref("a"), "plano.md", "terceira escrita", 2),
      entry(copyRef, "plano.md (conflito 2026-12-16)", merged, 1),
    ]);
    expect(local.bases.get(copyRef)).toBe(merged);
    expect(local.bases.get(ref("a"))).toBe("terceira escrita");
    expect(searchIndex(local.index(), "conflito").map((h) => h.path)).toEqual(["plano.md (conflito 2026-12-16)"]);
    // Another device that downloads both finds each entry true to its bytes.
    const other = setup();
    other.remote.objects.set(ref("a"), remote.objects.get(ref("a")) ?? []);
    other.remote.objects.set(copyRef, remote.objects.get(copyRef) ?? []);
    const downloaded = await other.run.sincronizarVault({ key, remote: await remote.remote(), local: manifest([]), changes: {} });
    expect(downloaded.baixados).toHaveLength(2);
  });

  it("fails plainly when the version the server reported is missing, or the copy's new ref is taken", async () => {
    const missing = setup();
    missing.remote.server.putObject = async () => {
      throw conflict(7);
    };
    await expect(missing.run.saveNote(key, ref("a"), "x", 0)).rejects.toThrow(
      `Conflito de versão em "${ref("a")}", mas a versão 7 não foi encontrada no servidor — estado inconsistente.`,
    );

    const taken = setup();
    await taken.remote.write(ref("a"), "v1");
    taken.remote.server.putObject = async () => {
      throw conflict(1);
    };
    await expect(taken.run.saveNote(key, ref("a"), "x", 0)).rejects.toThrow(
      "Não foi possível gravar a cópia de conflito — o objectRef novo já existia no servidor (colisão estatisticamente impossível).",
    );
  });

  it("names a conflict copy by the UTC date", () => {
    expect(conflictCopyName("plano.md", new Date("2026-12-16T01:30:00Z"))).toBe("plano.md (conflito 2026-12-16)");
  });
});

function lines(...parts: string[]) {
  return parts.join("\n");
}
