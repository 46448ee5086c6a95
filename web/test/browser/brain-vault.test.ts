// The Brain vault of the built page in Chromium under the shell's kind of script policy (no
// WebAssembly), against the stand-in panel: creating the vault and its phrase, unlocking with the
// right, a wrong and an invalid phrase, the kept key and "Sair", notes added and kept across a
// reload, encrypted in IndexedDB, search and download, two devices (two contexts of one user)
// synchronising with a merged manifest and a conflict copy, another user's stores, a vault made
// elsewhere, records in another form, and the load failure. The test's own side of the vault (a
// third device) seals and opens payloads here with Web Crypto, from the key bytes Debian's argon2
// command made for the phrases below.
import { createHash } from "node:crypto";
import type { Page } from "playwright-core";
import { inject } from "vitest";
import { inlineScriptHashes } from "../../scripts/inline-script-hashes.mjs";
import type { PanelServer } from "../../../tests/fakes/panel/server.mjs";
import type { ManifestEntry } from "../../src/features/brain-vault/manifest";
import { describe, expect, it as base, type OpenedPage } from "../support/fixture";
import { startStaticServer, type StaticServer } from "../support/static-server";

// printf <entropy> | xxd -r -p | argon2 virezu:quiet-harbor:pqd:w3:lumenfoxy -id -t 3 -k 65536 -p 4 -l 32 -r
const PHRASE_A = "hipoteca donzela nebuloso cujo chapada propagar masmorra assunto surfista lavanda vagaroso camada"; // 7c4a0e9b…
const KEY_A = "37772fca3c867aec0a5f259715a1323262fcf683a93ded62f129a111e8db96f6";
// A valid phrase of another vault (entropy 0f1e2d3c…).
const PHRASE_B = "ameixa triplo ditador malandro navio pinha bairro rosto panfleto bajular pelicano sonata";
// The system's fixed verifier text, the same in every installation.
const VERIFIER_TEXT = "quorvane-brain-vault-verifier:ok:v1";

const ANA = { userId: "user-ana", consultancyId: "cons-1" };
const VAULT = "/api/admin/brain-vault";

// The policy the shell serves the page with: nothing but the page's own scripts and its inline
// scripts' hashes, so no WebAssembly may compile.
const shellPolicy = (html: string) =>
  ["default-src 'self'", "img-src 'self' data:", "style-src 'self'", `script-src 'self' ${inlineScriptHashes(html).join(" ")}`].join("; ");

// ---- the test's own side of the vault ----------------------------------------------------------

interface StandInVault {
  phraseVerifierBase64: string;
  manifests: string[];
  objects: Record<string, string[]>;
}
const vaults = (panel: PanelServer) => (panel.state as unknown as { brainVaults: Record<string, StandInVault> }).brainVaults;
const vaultOf = (panel: PanelServer) => vaults(panel)["cons-1"];

const keyFrom = (hex: string) => crypto.subtle.importKey("raw", Buffer.from(hex, "hex"), "AES-GCM", false, ["encrypt", "decrypt"]);

async function seal(key: CryptoKey, text: string): Promise<string> {
  const nonce = crypto.getRandomValues(new Uint8Array(12));
  const sealed = new Uint8Array(await crypto.subtle.encrypt({ name: "AES-GCM", iv: nonce }, key, new TextEncoder().encode(text)));
  return Buffer.concat([nonce, sealed]).toString("base64");
}

async function open(key: CryptoKey, base64: string): Promise<string> {
  const bytes = Buffer.from(base64, "base64");
  return new TextDecoder().decode(await crypto.subtle.decrypt({ name: "AES-GCM", iv: bytes.subarray(0, 12) }, key, bytes.subarray(12)));
}

const sha256 = (text: string) => createHash("sha256").update(text, "utf8").digest("hex");


// A vault made on another device with PHRASE_A's key, holding these notes at version 1.
async function seedVault(panel: PanelServer, key: CryptoKey, notes: { path: string; text: string }[] = []): Promise<ManifestEntry[]> {
  const vault: StandInVault = { phraseVerifierBase64: await seal(key, VERIFIER_TEXT), manifests: [], objects: {} };
  const entries: ManifestEntry[] = [];
  for (const [i, note] of notes.entries()) {
    const objectRef = String(i + 1).padStart(32, "0");
    vault.objects[objectRef] = [await seal(key, note.text)];
    entries.push({ objectRef, path: note.path, contentHash: sha256(note.text), sizeBytes: Buffer.byteLength(note.text), updatedAt: "2026-12-01T12:00:00.000Z", version: 1 });
  }
  if (entries.length > 0) vault.manifests.push(await seal(key, JSON.stringify({ entries })));
  vaults(panel)["cons-1"] = vault;
  return entries;
}

const publishedEntries = async (panel: PanelServer, key: CryptoKey): Promise<ManifestEntry[]> =>
  (JSON.parse(await open(key, vaultOf(panel).manifests.at(-1) ?? "")) as { entries: ManifestEntry[] }).entries;

const writes = (panel: PanelServer) => panel.requests.filter((r) => r.method !== "GET" && r.path.startsWith(VAULT));
const manifestPuts = (panel: PanelServer) => panel.requests.filter((r) => r.method === "PUT" && r.path === `${VAULT}/manifest`);

// ---- the page ----------------------------------------------------------------------------------

const it = base
  .extend("policyServer", async ({ harness }, { onCleanup }) => {
    const server: StaticServer = await startStaticServer({
      root: inject("distDir"),
      policyFor: shellPolicy,
      api: (request, response) => harness.panel.handle(request, response),
    });
    onCleanup(() => server.close());
    return server;
  })
  .extend("device", async ({ openPage, policyServer }) => async (options: { path?: string } = {}): Promise<OpenedPage> => {
  const opened = await openPage({
    server: policyServer,
    user: "ana",
    context: { serviceWorkers: "block", reducedMotion: "reduce", viewport: { width: 1400, height: 900 } },
  });
  await opened.page.goto(`${policyServer.origin}${options.path ?? "/brain-vault"}`);
  return opened;
});

const screen = (page: Page) => page.locator('[data-screen="brain-vault"]');
const stateCard = (page: Page, state: string) => page.locator(`[data-vault-state="${state}"]`);
const syncStatus = (page: Page) => page.locator("[data-sync-status]");

async function unlock(page: Page, phrase: string) {
  await stateCard(page, "desbloquear").getByLabel("Frase de recuperação").fill(phrase);
  await page.getByRole("button", { name: "Desbloquear" }).click();
}

async function unlocked(page: Page, phrase = PHRASE_A) {
  await unlock(page, phrase);
  await stateCard(page, "desbloqueado").waitFor({ timeout: 30_000 });
}

async function addNotes(page: Page, files: { name: string; text: string }[]) {
  await page.locator("[data-add-notes]").setInputFiles(files.map((f) => ({ name: f.name, mimeType: "text/markdown", buffer: Buffer.from(f.text) })));
}

async function syncNow(page: Page) {
  await page.getByRole("button", { name: "Sincronizar agora" }).click();
  await page.getByRole("button", { name: "Sincronizar agora" }).waitFor();
}

async function search(page: Page, query: string) {
  await page.getByRole("searchbox", { name: "Buscar no Brain" }).fill(query);
}

const results = (page: Page) => page.locator("[data-search-results] a").allTextContents();

// Every record of the vault's databases, byte strings as Latin-1 text, so a plain text in any of
// them would show.
function vaultRecords(page: Page): Promise<string> {
  return page.evaluate(async () => {
    const dump: unknown[] = [];
    for (const name of ["quorvane-brain-vault", "quorvane-brain-vault-session"]) {
      const db = await new Promise<IDBDatabase>((resolve, reject) => {
        const request = indexedDB.open(name);
        request.onsuccess = () => resolve(request.result);
        request.onerror = () => reject(request.error);
      });
      for (const store of Array.from(db.objectStoreNames)) {
        const all = await new Promise<unknown[]>((resolve, reject) => {
          const request = db.transaction(store).objectStore(store).getAll();
          request.onsuccess = () => resolve(request.result);
          request.onerror = () => reject(request.error);
        });
        dump.push({ name, store, all });
      }
      db.close();
    }
    return JSON.stringify(dump, (_, value) => (value instanceof Uint8Array ? String.fromCharCode(...value) : value));
  });
}

describe("brain vault", () => {
  it("creates the vault from a phrase shown once and confirmed, keeps the key for a revisit, and forgets it on Sair", async ({
    device,
    panel,
  }) => {
    const { page } = await device();
    await stateCard(page, "criar").getByText("Criar o Brain online deste workspace").waitFor();
    await page.getByRole("button", { name: "Gerar minha frase de recuperação" }).click();
    const words = await page.locator("[data-phrase-words] [data-word]").allTextContents();
    expect(words).toHaveLength(12);
    await page.getByRole("button", { name: "Já anotei — confirmar" }).click();
    const asked = await page.getByLabel(/^Palavra nº \d+$/).evaluateAll((inputs) => inputs.map((input) => input.closest("label")?.textContent ?? ""));
    const positions = asked.map((label) => Number(label.replace("Palavra nº ", "")));
    expect(positions).toHaveLength(3);
    expect(positions).toEqual([...positions].sort((a, b) => a - b));

    await page.getByLabel(`Palavra nº ${positions[0]}`, { exact: true }).fill("errada");
    await page.getByRole("button", { name: "Confirmar" }).click();
    await page.getByText("Uma ou mais palavras não conferem. Confira o que você anotou e tente de novo.").waitFor();
    // Back to the words and again: the answers stay, the phrase is the same.
    await page.getByRole("button", { name: "Ver a frase de novo" }).click();
    expect(await page.locator("[data-phrase-words] [data-word]").allTextContents()).toEqual(words);
    await page.getByRole("button", { name: "Já anotei — confirmar" }).click();
    expect(await page.getByLabel(`Palavra nº ${positions[0]}`, { exact: true }).inputValue()).toBe("errada");
    for (const position of positions) {
      await page.getByLabel(`Palavra nº ${position}`, { exact: true }).fill(`  ${words[position - 1].toUpperCase()} `);
    }
    expect(writes(panel)).toEqual([]);
    await page.getByRole("button", { name: "Confirmar" }).click();
    await stateCard(page, "desbloqueado").waitFor({ timeout: 30_000 });
    await syncStatus(page).getByText("Tudo sincronizado com o servidor, até onde este dispositivo sabe.").waitFor();

    // The server holds a verifier: a 12-byte nonce, the 35-byte text and the 16-byte tag.
    const created = writes(panel);
    expect(created.map((r) => `${r.method} ${r.path}`)).toEqual([`POST ${VAULT}`]);
    expect(Buffer.from((created[0].body as { phraseVerifierBase64: string }).phraseVerifierBase64, "base64")).toHaveLength(12 + 35 + 16);
    expect(await vaultRecords(page)).not.toContain(words.join(" "));

    // A revisit within the idle limit opens with the kept key.
    await page.reload();
    await stateCard(page, "desbloqueado").waitFor();
    await page.getByRole("button", { name: "Sair (apaga a chave deste navegador)" }).click();
    await stateCard(page, "desbloquear").getByText("Desbloquear o Brain").waitFor();
    await page.reload();
    await stateCard(page, "desbloquear").waitFor();

    // Invalid and wrong phrases change nothing; the right one, however spaced, opens.
    const before = writes(panel).length;
    await unlock(page, words.join(" ").replace(words[0], words[0].toUpperCase()));
    await page.getByText("Frase de recuperação inválida: confira as 12 palavras.").waitFor();
    await unlock(page, PHRASE_B);
    await page.getByText("Frase incorreta. Confira as 12 palavras e tente de novo.").waitFor({ timeout: 30_000 });
    expect(writes(panel)).toHaveLength(before);
    await unlocked(page, `\n  ${words.slice(0, 6).join("   ")}\n${words.slice(6).join(" \t ")}  `);
    expect(await stateCard(page, "desbloqueado").getByLabel("Frase de recuperação").count()).toBe(0);
  }, 120_000);

  it("a vault already made elsewhere keeps no key from the new phrase and asks for that vault's", async ({ device, panel }) => {
    const { page } = await device();
    await page.getByRole("button", { name: "Gerar minha frase de recuperação" }).click();
    const words = await page.locator("[data-phrase-words] [data-word]").allTextContents();
    await page.getByRole("button", { name: "Já anotei — confirmar" }).click();
    // Meanwhile another device creates the vault.
    await seedVault(panel, await keyFrom(KEY_A));
    for (const input of await page.getByLabel(/^Palavra nº \d+$/).all()) {
      const label = (await input.evaluate((el) => el.closest("label")?.textContent ?? "")).replace("Palavra nº ", "");
      await input.fill(words[Number(label) - 1]);
    }
    await page.getByRole("button", { name: "Confirmar" }).click();
    await stateCard(page, "desbloquear").getByText("Este workspace já tem um Brain criado em outro dispositivo — use a frase dele.").waitFor({ timeout: 30_000 });
    expect(await vaultRecords(page)).not.toContain('"vmk"');
    await unlocked(page, PHRASE_A);
  }, 90_000);

  for (const timezoneId of ["America/Sao_Paulo", "UTC"]) {
    describe(`in ${timezoneId}, a few minutes after midnight UTC`, () => {
      it.override({ timezoneId, clock: "2026-12-16T01:30:00Z" });

      it("keeps added notes across a reload, encrypted, then sends them; search, open and download", async ({ device, panel }) => {
        const key = await keyFrom(KEY_A);
        await seedVault(panel, key);
        const { page } = await device();
        await unlocked(page);
        const report = "Vendas de dezembro na Loja Centro\nsegunda linha";
        await addNotes(page, [
          { name: "Relatório mensal.md", text: report },
          { name: "ideias.txt", text: "relação de clientes a visitar" },
        ]);
        await syncStatus(page).getByText("2 nota(s) esperando subir.").waitFor();

        await page.reload();
        await stateCard(page, "desbloqueado").waitFor();
        await syncStatus(page).getByText("2 nota(s) esperando subir.").waitFor();
        const stored = await vaultRecords(page);
        for (const plain of ["Vendas de dezembro", "Relatório", "ideias.txt", "clientes"]) expect(stored).not.toContain(plain);

        await syncNow(page);
        const at = timezoneId === "UTC" ? "01:30:00" : "22:30:00";
        await syncStatus(page).getByText(`Tudo sincronizado com o servidor, até onde este dispositivo sabe. Última sincronização: ${at}.`).waitFor();

        // What the server got opens with the phrase's key, in the exact form every device reads.
        const entries = await publishedEntries(panel, key);
        expect(entries.map((e) => [e.path, e.version, e.contentHash, e.sizeBytes])).toEqual([
          ["Relatório mensal.md", 1, sha256(report), Buffer.byteLength(report)],
          ["ideias.txt", 1, sha256("relação de clientes a visitar"), Buffer.byteLength("relação de clientes a visitar")],
        ]);
        expect(Object.keys(entries[0]).sort()).toEqual(["contentHash", "objectRef", "path", "sizeBytes", "updatedAt", "version"]);
        expect(entries[0].objectRef).toMatch(/^[0-9a-f]{32}$/);
        expect(await open(key, vaultOf(panel).objects[entries[0].objectRef][0])).toBe(report);
        // The bases written by the sync are no plainer than the notes waiting were.
        const synced = await vaultRecords(page);
        for (const plain of ["Vendas de dezembro", "Relatório", "clientes"]) expect(synced).not.toContain(plain);

        await search(page, "relat");
        await expect.poll(() => results(page)).toEqual(["Relatório mensal.md"]);
        await search(page, "re");
        await page.getByText("Nenhum resultado.").waitFor();
        await search(page, "rela");
        await expect.poll(() => results(page)).toEqual(["ideias.txt", "Relatório mensal.md"]);
        await page.getByRole("link", { name: "Relatório mensal.md" }).click();
        const note = page.locator("[data-open-note]");
        expect(await note.locator("pre").textContent()).toBe(report);
        const download = page.waitForEvent("download");
        await note.getByRole("button", { name: "Baixar" }).click();
        const day = timezoneId === "UTC" ? "2026-12-16" : "2026-12-15";
        expect((await download).suggestedFilename()).toBe(`nota-relatorio-mensal-md-${day}.md`);

        // Nothing left to do: no manifest is published again.
        const published = manifestPuts(panel).length;
        await syncNow(page);
        expect(manifestPuts(panel)).toHaveLength(published);
        expect(panel.requests.filter((r) => r.method === "PUT" && r.path.startsWith(`${VAULT}/objects/`))).toHaveLength(2);
      }, 90_000);

      it("two devices: a refused manifest is merged, and a write raced twice leaves a copy the other device downloads", async ({ device, panel }) => {
        const key = await keyFrom(KEY_A);
        await seedVault(panel, key);
        const first = (await device()).page;
        const second = (await device()).page;
        await unlocked(first);
        await unlocked(second);

        // Both publish at once: the server takes the first's manifest, refuses the second's, and the
        // second publishes again with the first's notes merged into its own.
        await addNotes(first, [{ name: "a.md", text: "nota do primeiro" }]);
        await addNotes(second, [{ name: "b.md", text: "nota do segundo" }]);
        const release = panel.holdOn("PUT", `${VAULT}/manifest`);
        await first.getByRole("button", { name: "Sincronizar agora" }).click();
        await expect.poll(() => manifestPuts(panel).length).toBe(1);
        await second.getByRole("button", { name: "Sincronizar agora" }).click();
        await expect.poll(() => manifestPuts(panel).length).toBe(2);
        release();
        await syncStatus(second).getByText(/^Tudo sincronizado.*Última sincronização/).waitFor();
        await syncStatus(first).getByText(/^Tudo sincronizado.*Última sincronização/).waitFor();
        expect((await publishedEntries(panel, key)).map((e) => e.path).sort()).toEqual(["a.md", "b.md"]);
        expect(manifestPuts(panel).map((r) => (r.body as { parentVersion: number }).parentVersion)).toEqual([0, 0, 1]);
        await syncNow(second);
        await search(second, "primeiro");
        await expect.poll(() => results(second)).toEqual(["a.md"]);

        // A third writer gets to the second's new note before each of its writes.
        let path = "";
        let attempt = 0;
        await second.route("**/api/admin/brain-vault/objects/*", async (route) => {
          const request = route.request();
          const url = new URL(request.url());
          if (request.method() === "PUT" && (path === "" || url.pathname === path)) {
            path = url.pathname;
            const ref = path.split("/").at(-1) ?? "";
            const versions = (vaultOf(panel).objects[ref] ??= []);
            versions.push(await seal(key, ++attempt === 1 ? "texto de outro dispositivo" : "terceira escrita"));
          }
          await route.continue();
        });
        await addNotes(second, [{ name: "plano.md", text: "minha versão do plano" }]);
        await syncNow(second);
        const conflicts = second.locator("[data-vault-conflicts]");
        await conflicts.getByText("Conflitos resolvidos com cópia").waitFor();
        expect(await conflicts.locator("li").allTextContents()).toEqual(["plano.md"]);
        expect(attempt).toBe(2);
        const copyName = "plano.md (conflito 2026-12-16)";
        const copy = (await publishedEntries(panel, key)).find((e) => e.path === copyName);
        const merged = ["<<<<<<< local", "minha versão do plano", "=======", "texto de outro dispositivo", ">>>>>>> remoto"].join("\n");
        expect(copy).toMatchObject({ contentHash: sha256(merged), sizeBytes: Buffer.byteLength(merged), version: 1 });
        await search(second, "conflito");
        await second.getByRole("link", { name: copyName }).click();
        expect(await second.locator("[data-open-note] pre").textContent()).toBe(merged);

        // The first device takes everything, each note true to the manifest.
        await syncNow(first);
        await syncStatus(first).getByText(/^Tudo sincronizado.*Última sincronização/).waitFor();
        expect(await first.locator("[data-sync-error]").count()).toBe(0);
        await search(first, "plano");
        await expect.poll(() => results(first)).toEqual(["plano.md", copyName]);
        await first.getByRole("link", { name: "plano.md", exact: true }).click();
        expect(await first.locator("[data-open-note] pre").textContent()).toBe("terceira escrita");
      }, 120_000);
    });
  }

  it("deletes another user's stores on entry: carla in ana's browser gets no key and no notes", async ({ device, panel, harness }) => {
    await seedVault(panel, await keyFrom(KEY_A));
    const { page, context } = await device();
    await unlocked(page);
    await addNotes(page, [{ name: "da-ana.md", text: "só da Ana" }]);
    await syncStatus(page).getByText("1 nota(s) esperando subir.").waitFor();
    expect(await vaultRecords(page)).toContain(ANA.userId);

    const login = await context.request.post(`${harness.server.origin}/api/desktop/session`, { data: { workspace: "aurora", username: "carla", password: "senha-da-carla" } });
    expect(login.ok()).toBe(true);
    await page.reload();
    await stateCard(page, "desbloquear").waitFor();
    const left = await vaultRecords(page);
    expect(left).not.toContain(ANA.userId);
    expect(left).not.toContain('"vmk"');
  }, 60_000);

  it("drops local records in another form and fetches the notes again, without an error", async ({ device, panel }) => {
    const key = await keyFrom(KEY_A);
    const [entry] = await seedVault(panel, key, [{ path: "Relatório anual.md", text: "Resultado do ano" }]);
    const { page } = await device();
    await stateCard(page, "desbloquear").waitFor();
    // As an older build left them: the manifest and a base in plain form.
    await page.evaluate(
      async ({ owner, entry }) => {
        const db = await new Promise<IDBDatabase>((resolve, reject) => {
          const request = indexedDB.open("quorvane-brain-vault", 2);
          request.onupgradeneeded = () => {
            request.result.createObjectStore("object-base", { keyPath: "objectRef" });
            request.result.createObjectStore("search-index", { keyPath: "key" });
            request.result.createObjectStore("local-manifest", { keyPath: "key" });
          };
          request.onsuccess = () => resolve(request.result);
          request.onerror = () => reject(request.error);
        });
        const tx = db.transaction(["object-base", "local-manifest"], "readwrite");
        tx.objectStore("object-base").put({ objectRef: entry.objectRef, content: "texto antigo em claro" });
        tx.objectStore("local-manifest").put({ key: "manifest", ...owner, manifest: { entries: [entry], manifestVersion: 1 } });
        await new Promise((resolve) => (tx.oncomplete = resolve));
        db.close();
      },
      { owner: ANA, entry },
    );
    await unlocked(page);
    await syncStatus(page).getByText("Tudo sincronizado com o servidor, até onde este dispositivo sabe.").waitFor();
    await syncNow(page);
    await search(page, "relat");
    await page.getByRole("link", { name: "Relatório anual.md" }).click();
    expect(await page.locator("[data-open-note] pre").textContent()).toBe("Resultado do ano");
    expect(await screen(page).locator('[role="alert"]').allTextContents()).toEqual([]);
    expect(await vaultRecords(page)).not.toContain("texto antigo em claro");
  }, 60_000);

  it("a vault that fails to load shows the error card", async ({ device, panel }) => {
    panel.failOn("GET", VAULT, { status: 500, body: { message: "Falha simulada do servidor." } });
    const { page } = await device();
    await screen(page).getByText("Não foi possível carregar o Brain").waitFor();
    await screen(page).getByText("Falha simulada do servidor.").waitFor();
    await screen(page).getByText("Suas notas cifradas de ponta a ponta, sincronizadas entre dispositivos.").waitFor();
  });

  it("a vault record without its verifier fails to load, in the transport's words, the navigation still there", async ({ device, panel }) => {
    await seedVault(panel, await keyFrom(KEY_A));
    panel.malformOn("GET", VAULT, () => ({ phraseVerifierBase64: 5, manifestVersion: "1" }));
    const { page } = await device();
    await screen(page).getByText("Não foi possível carregar o Brain").waitFor();
    await screen(page).getByText("A API retornou uma resposta inválida.").waitFor();
    await page.getByRole("navigation", { name: "Navegação principal" }).waitFor();
    expect(await page.locator("[data-render-error]").count()).toBe(0);
  });

  it("is reached from the Brain entry of the navigation", async ({ device }) => {
    const { page } = await device({ path: "/" });
    const group = page.locator('[data-nav-group="conhecimento"]');
    const toggle = group.getByRole("button").first();
    if ((await toggle.getAttribute("aria-expanded")) === "false") await toggle.click();
    await group.getByRole("link", { name: "Brain", exact: true }).click();
    await stateCard(page, "criar").waitFor();
    expect(await page.evaluate(() => location.pathname)).toBe("/brain-vault");
  });
});
