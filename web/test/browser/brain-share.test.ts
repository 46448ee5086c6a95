// The Brain share screen of the built page in Chromium against the stand-in panel. Two browser
// contexts are two devices: one registers and sends a folder from a real directory input, the
// other opens it and saves it into an origin-private folder standing in for the directory picker,
// or file by file where there is no picker. Snapshots the page cannot make (a hostile path, only
// discarded files, an invalid manifest) are made here with the page's own crypto and stored in
// the stand-in's state, which the controls then alter.
import { mkdir, mkdtemp, rm, truncate, writeFile } from "node:fs/promises";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import type { Page } from "playwright-core";
import { afterAll } from "vitest";
import { encryptVaultPayload, encryptVaultText, sha256Hex, toBase64, utf8Bytes } from "@/domain/brain-vault/payload";
import { folderPathHash, newFolderKey, wrapFolderKey } from "@/features/brain-share/share-crypto";
import {
  alterBrainShareBlob,
  brainShareState,
  dropBrainShareBlobRef,
  repeatBrainShareBlobRef,
  storeBrainShareSnapshot,
} from "../../../tests/fakes/panel/domains/brain-share.mjs";
import type { PanelServer } from "../../../tests/fakes/panel/server.mjs";
import { describe, expect, it as base, throughRetries, type ClockTime, type FixtureUser } from "../support/fixture";
import { describedBy } from "./accessible-text";

type Picker = "opfs" | "none";

interface OpenOptions {
  user?: FixtureUser;
  picker?: Picker;
  timezoneId?: string;
  clock?: ClockTime;
}

// The screen as a user on a device of its own: a fresh context, so its own IndexedDB and its own
// origin-private folder. With "opfs" the picker answers the folder "Destino" of that storage;
// with "none" the page has no picker, as the desktop window's engine.
const it = base.extend("open", async ({ openPage, distServer }) => async (options: OpenOptions = {}): Promise<Page> => {
  const { page, context } = await openPage({
    server: distServer,
    user: options.user ?? "ana",
    timezoneId: options.timezoneId,
    clock: options.clock,
    context: { serviceWorkers: "block", reducedMotion: "reduce", viewport: { width: 1400, height: 900 } },
  });
  await context.addInitScript((picker: Picker) => {
    const w = window as unknown as Record<string, unknown>;
    w.__pickerCalls = 0;
    if (picker === "none") {
      Object.defineProperty(window, "showDirectoryPicker", { value: undefined, configurable: true });
      return;
    }
    w.showDirectoryPicker = async () => {
      w.__pickerCalls = (w.__pickerCalls as number) + 1;
      return (await navigator.storage.getDirectory()).getDirectoryHandle("Destino", { create: true });
    };
  }, options.picker ?? "opfs");
  await page.goto(distServer.origin + "/brain-share");
  await page.locator('[data-screen="brain-share"]').waitFor();
  return page;
});

const share = (panel: PanelServer) => brainShareState(panel.state);
const sent = (panel: PanelServer, method: string, pattern: RegExp) => panel.requests.filter((r) => r.method === method && pattern.test(r.path));
const section = (page: Page, name: string) => page.locator(`[data-section="${name}"]`);

async function register(page: Page, label: string): Promise<string> {
  const devices = section(page, "dispositivos");
  await devices.getByLabel("Rótulo do dispositivo").fill(label);
  await devices.getByRole("button", { name: "Registrar este dispositivo" }).click();
  await devices.getByRole("cell", { name: label, exact: true }).waitFor();
  await expect.poll(() => devices.getByLabel("Rótulo do dispositivo").inputValue()).toBe("");
  return label;
}

const deviceIdOf = (panel: PanelServer, label: string) => share(panel).brainShareDevices.find((d) => d.deviceLabel === label)!.id;

const madeOnDisk: string[] = [];
afterAll(() => Promise.all(madeOnDisk.map((dir) => rm(dir, { recursive: true, force: true }))));

// A folder on disk as the directory input takes it: the chosen folder's own name comes first.
async function folderOnDisk(name: string, files: Record<string, string | Buffer>): Promise<string> {
  const parent = await mkdtemp(join(tmpdir(), "brain-share-"));
  madeOnDisk.push(parent);
  const root = join(parent, name);
  for (const [path, content] of Object.entries(files)) {
    await mkdir(dirname(join(root, path)), { recursive: true });
    await writeFile(join(root, path), content);
  }
  return root;
}

async function addFolder(page: Page, path: string) {
  const queue = section(page, "envio");
  const before = await queue.locator("[data-queue-entry]").count();
  await queue.locator("[data-folder-input]").setInputFiles(path);
  await expect.poll(() => queue.locator("[data-queue-entry]").count()).toBe(before + 1);
}

// What the origin-private "Destino" folder holds, file by file, as text (PNG bytes as hex).
const readDestination = (page: Page) =>
  page.evaluate(async () => {
    const out: Record<string, string> = {};
    const root = await navigator.storage.getDirectory();
    let destination: FileSystemDirectoryHandle;
    try {
      destination = await root.getDirectoryHandle("Destino");
    } catch {
      return out;
    }
    const walk = async (dir: FileSystemDirectoryHandle, prefix: string) => {
      for await (const [name, handle] of (dir as unknown as { entries(): AsyncIterable<[string, FileSystemHandle]> }).entries()) {
        if (handle.kind === "directory") await walk(handle as FileSystemDirectoryHandle, `${prefix}${name}/`);
        else {
          const file = await (handle as FileSystemFileHandle).getFile();
          out[prefix + name] = name.endsWith(".png") ? [...new Uint8Array(await file.arrayBuffer())].map((b) => b.toString(16).padStart(2, "0")).join("") : await file.text();
        }
      }
    };
    await walk(destination, "");
    return out;
  });

const PNG = Buffer.from("89504e470d0a1a0a0000000d49484452", "hex");

interface CraftedFile {
  path: string;
  content: string;
}

// A snapshot made here as a sender's device would make it, for the given devices of the
// recipient; `manifest` replaces the one built from the files.
async function craftSnapshot(
  panel: PanelServer,
  options: { recipientUserId: string; deviceIds: string[]; folderName?: string; files: CraftedFile[]; manifest?: string; createdAt?: string },
) {
  const key = await newFolderKey();
  const blobs = [];
  const entries = [];
  for (const [i, file] of options.files.entries()) {
    const bytes = utf8Bytes(file.content);
    const payload = await encryptVaultPayload(key, bytes);
    blobs.push({ clientBlobRef: `f${i}`, encryptedContent: toBase64(payload), contentSizeBytes: payload.length, contentSha256: sha256Hex(payload) });
    entries.push({ path: file.path, sizeBytes: bytes.length, sha256: sha256Hex(bytes), clientBlobRef: `f${i}` });
  }
  const manifest =
    options.manifest ?? JSON.stringify({ version: 1, folderName: options.folderName ?? "Recebida", createdAt: options.createdAt ?? "2026-12-01T12:00:00Z", files: entries });
  const envelopes = [];
  for (const deviceId of options.deviceIds) {
    const device = share(panel).brainShareDevices.find((d) => d.id === deviceId)!;
    const wrapped = await wrapFolderKey(key, device.publicKeyJwk);
    envelopes.push({ recipientDeviceId: deviceId, encryptedFolderKey: toBase64(wrapped.encryptedFolderKey), ephemeralPublicKeyJwk: wrapped.ephemeralPublicKeyJwk });
  }
  return storeBrainShareSnapshot(panel.state, {
    senderUserId: "user-diego",
    recipientUserId: options.recipientUserId,
    encryptedManifest: toBase64(await encryptVaultText(key, manifest)),
    blobs,
    envelopes,
  });
}

const envelopeCard = (page: Page, envelopeId: string) => page.locator(`[data-envelope="${envelopeId}"]`);
const acknowledged = (panel: PanelServer, envelopeId: string) => share(panel).brainShareEnvelopes.find((e) => e.envelopeId === envelopeId)!.acknowledgedAt !== null;

describe("sending a folder from one device and saving it on another", () => {
  it.for([
    ["America/Sao_Paulo", "04/12/2026", "2026-12-04"],
    ["UTC", "05/12/2026", "2026-12-05"],
  ])("in %s: the folder arrives whole, with the conflict suffix of the local date", async ([timezoneId, day, isoDay], { open, panel }) => {
    // Late evening in São Paulo, already the next day in UTC.
    const clock = "2026-12-05T01:30:00Z";
    const carla = await open({ user: "carla", timezoneId, clock });
    await register(carla, "Notebook da Carla");
    const carlaDevice = share(panel).brainShareDevices.find((d) => d.userId === "user-carla")!;
    expect(carlaDevice.publicKeyJwk).not.toHaveProperty("d");
    // The private key stays in this browser, as a key object that cannot be exported.
    const stored = await carla.evaluate(
      (deviceId) =>
        new Promise<unknown>((resolve, reject) => {
          const request = indexedDB.open("quorvane-brain-share", 1);
          request.onerror = () => reject(request.error);
          request.onsuccess = () => {
            const get = request.result.transaction("device-keys").objectStore("device-keys").get(deviceId);
            get.onsuccess = () => resolve({ deviceId: get.result.deviceId, extractable: get.result.privateKey.extractable, type: get.result.privateKey.type });
          };
        }),
      carlaDevice.id,
    );
    expect(stored).toEqual({ deviceId: carlaDevice.id, extractable: false, type: "private" });

    const ana = await open({ user: "ana", timezoneId, clock });
    // Ana's "Notebook" has its key on another computer: this browser cannot send yet.
    const sending = section(ana, "envio");
    await sending.getByText("Registre um dispositivo primeiro").waitFor();
    expect(await sending.textContent()).toContain("o envio sai em nome dele");
    await register(ana, "Desktop da Ana");
    await sending.getByText("1. Escolher o destinatário").waitFor();

    await sending.getByRole("radio", { name: /Carla Dias/ }).check();
    await addFolder(ana, await folderOnDisk("Notas Loja", { "a.md": "# Plano novo\n", "fotos/capa.png": PNG, "logo.svg": "<svg/>" }));
    await addFolder(ana, await folderOnDisk("Marca", { "logo.svg": "<svg/>", "manual.pdf": "%PDF" }));
    const [first, second] = [sending.locator('[data-queue-entry="pasta-1"]'), sending.locator('[data-queue-entry="pasta-2"]')];
    await expect.poll(() => first.textContent()).toContain("Pasta: Notas Loja");
    expect(await first.textContent()).toContain(`2 arquivo(s) · ${13 + PNG.length} B`);
    expect(await first.locator("[data-discarded]").textContent()).toBe("1 arquivo(s) descartado(s)logo.svg");
    expect(await second.locator("[data-queue-error]").textContent()).toBe(
      "Erro Nenhum arquivo elegível nesta pasta — só .md e imagens (.png, .jpg, .jpeg, .gif, .webp) são enviados.",
    );

    await sending.getByRole("button", { name: "Cifrar e enviar" }).click();
    const results = sending.locator("[data-send-results]");
    await results.waitFor();
    expect(await results.getByRole("status").textContent()).toBe("1 de 2 pasta(s) enviada(s) para Carla Dias, 1 com erro.");
    expect(await results.locator('[data-send-result="sent"]').textContent()).toBe("Enviado Notas Loja: 2 arquivo(s).");
    expect(await sending.locator("[data-queue-entry]").count()).toBe(0);
    // The folder without eligible files never reached the server; the other one went once.
    expect(sent(panel, "POST", /\/brain-share\/folders$/).map((r) => r.body)).toEqual([{ recipientUserId: "user-carla", folderPathHash: folderPathHash("Notas Loja") }]);
    const upload = sent(panel, "POST", /\/snapshots$/)[0].body as Record<string, unknown>;
    expect(upload.createdByDeviceId).toBe(deviceIdOf(panel, "Desktop da Ana"));
    expect(JSON.stringify(upload)).not.toMatch(/Notas Loja|Plano|capa/);
    await section(ana, "pastas").getByRole("cell", { name: "Você compartilha com Carla Dias" }).first().waitFor();

    // A file of that name is already in the destination: the new one goes beside it.
    await carla.evaluate(async () => {
      const root = await (await navigator.storage.getDirectory()).getDirectoryHandle("Destino", { create: true });
      const file = await (await root.getDirectoryHandle("Notas Loja", { create: true })).getFileHandle("a.md", { create: true });
      const stream = await file.createWritable();
      await stream.write("antigo");
      await stream.close();
    });
    await carla.reload();
    const [envelope] = share(panel).brainShareEnvelopes;
    const card = envelopeCard(carla, envelope.envelopeId);
    await card.getByText("Pronta pra baixar").waitFor();
    expect(await card.textContent()).toContain("De Ana Lima");
    expect(await card.textContent()).toContain(`2 arquivo(s) · ${13 + PNG.length} B`);
    expect(await card.textContent()).toContain(`${day}, ${timezoneId === "UTC" ? "01:30" : "22:30"}`);
    await card.getByRole("button", { name: "Baixar pasta" }).click();
    await card.getByText("Recebida").waitFor();
    expect(await card.locator("[data-saved]").textContent()).toBe(
      "2 arquivo(s) salvos.1 arquivo(s) já existiam no destino e foram gravados ao lado, com sufixo de conflito.",
    );
    expect(await readDestination(carla)).toEqual({
      "Notas Loja/a.md": "antigo",
      [`Notas Loja/a-conflito-${isoDay}.md`]: "# Plano novo\n",
      "Notas Loja/fotos/capa.png": PNG.toString("hex"),
    });
    expect(acknowledged(panel, envelope.envelopeId)).toBe(true);
    // The inbox was asked again and the envelope is gone from it; the card stays to say so.
    await expect.poll(() => sent(panel, "GET", /\/brain-share\/inbox$/).length).toBeGreaterThan(1);
    expect(await card.getByText("Recebida").count()).toBe(1);
  });

  it("without a picker each file downloads under its full path, and only the confirmation acknowledges", async ({ open, panel }) => {
    const carla = await open({ user: "carla", picker: "none" });
    await register(carla, "Webview da Carla");
    const { envelopeIds } = await craftSnapshot(panel, {
      recipientUserId: "user-carla",
      deviceIds: [deviceIdOf(panel, "Webview da Carla")],
      folderName: "Loja Centro",
      files: [
        { path: "clientes/plano.md", content: "# Plano" },
        { path: "leia.md", content: "oi" },
        { path: "script.svg", content: "<svg/>" },
      ],
    });
    await carla.reload();
    expect(await section(carla, "caixa-de-entrada").textContent()).toContain(
      "Este navegador não permite gravar direto numa pasta — ao baixar, cada arquivo virá como um link de download individual.",
    );
    const card = envelopeCard(carla, envelopeIds[0]);
    await card.getByRole("button", { name: "Baixar pasta" }).click();
    const fallback = card.locator("[data-fallback]");
    await fallback.getByText("Arquivos decifrados de Loja Centro").waitFor();
    expect(await fallback.locator("[data-discarded]").textContent()).toBe("1 arquivo(s) descartado(s) por extensão não permitidascript.svg");

    const [download] = await Promise.all([carla.waitForEvent("download"), fallback.getByRole("button", { name: "Baixar clientes/plano.md" }).click()]);
    expect(download.suggestedFilename()).toBe("Loja Centro__clientes__plano.md");
    const chunks: Buffer[] = [];
    for await (const chunk of (await download.createReadStream())!) chunks.push(chunk as Buffer);
    expect(Buffer.concat(chunks).toString("utf8")).toBe("# Plano");
    await fallback.locator('[data-received-file="clientes/plano.md"]').getByText("Baixado").waitFor();
    expect(acknowledged(panel, envelopeIds[0])).toBe(false);

    await fallback.getByRole("button", { name: "Confirmo que salvei — remover da caixa de entrada" }).click();
    await card.getByText("Recebida").waitFor();
    expect(await card.locator("[data-saved]").textContent()).toBe("2 arquivo(s) salvos.1 arquivo(s) descartado(s) por extensão não permitidascript.svg");
    expect(acknowledged(panel, envelopeIds[0])).toBe(true);
  });

  it("an envelope for another device of the same user offers no download", async ({ open, panel }) => {
    const ana = await open({ user: "ana" });
    await register(ana, "Desktop da Ana");
    const here = deviceIdOf(panel, "Desktop da Ana");
    const { envelopeIds } = await craftSnapshot(panel, { recipientUserId: "user-ana", deviceIds: ["dev-1", here], files: [{ path: "a.md", content: "x" }] });
    await ana.reload();
    const elsewhere = envelopeCard(ana, envelopeIds[0]);
    await elsewhere.getByText("Outro dispositivo", { exact: true }).waitFor();
    expect(await elsewhere.getByRole("heading").textContent()).toBe("Pasta de Diego Souza");
    expect(await elsewhere.getByRole("button").count()).toBe(0);
    await envelopeCard(ana, envelopeIds[1]).getByRole("button", { name: "Baixar pasta" }).waitFor();
  });
});

describe("a snapshot that does not add up", () => {
  it("stops before anything is written or acknowledged, and the envelope stays", async ({ open, panel }) => {
    const carla = await open({ user: "carla" });
    await register(carla, "Notebook da Carla");
    const device = deviceIdOf(panel, "Notebook da Carla");
    const files = [
      { path: "a.md", content: "um" },
      { path: "b.md", content: "dois" },
    ];
    const make = async (folderName: string, options: { files?: CraftedFile[] } = {}) =>
      craftSnapshot(panel, { recipientUserId: "user-carla", deviceIds: [device], folderName, files: options.files ?? files });
    const cases = [
      { folder: "Alterada", alter: (id: string) => alterBrainShareBlob(panel.state, id, "f1"), message: "O conteúdo cifrado baixado não confere com o hash registrado no servidor — download corrompido." },
      { folder: "Repetida", alter: (id: string) => repeatBrainShareBlobRef(panel.state, id, "f0"), message: 'Blob duplicado para a referência "f0" no snapshot.' },
      { folder: "Incompleta", alter: (id: string) => dropBrainShareBlobRef(panel.state, id, "f1"), message: 'O arquivo "b.md" não tem blob correspondente no snapshot (f1) — snapshot incompleto.' },
      { folder: "Fora", files: [{ path: "../fora.md", content: "x" }], message: 'Segmento de caminho proibido: "..".' },
    ];
    const made: ((typeof cases)[number] & { envelopeId: string })[] = [];
    for (const c of cases) {
      const { snapshotId, envelopeIds } = await make(c.folder, { files: c.files });
      c.alter?.(snapshotId);
      made.push({ ...c, envelopeId: envelopeIds[0] });
    }
    const invalid = await craftSnapshot(panel, {
      recipientUserId: "user-carla",
      deviceIds: [device],
      files: [],
      manifest: JSON.stringify({ version: 2, folderName: "X", createdAt: "2026-12-01T12:00:00Z", files: [] }),
    });
    await carla.reload();

    for (const c of made) {
      const card = envelopeCard(carla, c.envelopeId);
      await card.getByRole("button", { name: "Baixar pasta" }).click();
      const failed = card.locator("[data-download-failed]");
      await failed.waitFor();
      expect(await failed.textContent(), c.folder).toBe(
        `Não foi possível concluir o download.${c.message}Nada foi confirmado como recebido — a pasta continua na caixa de entrada. Pode tentar de novo.`,
      );
      // It may be tried again.
      expect(await card.getByRole("button", { name: "Baixar pasta" }).isEnabled()).toBe(true);
    }
    const unreadable = envelopeCard(carla, invalid.envelopeIds[0]);
    await unreadable.getByText("Versão de manifesto não suportada: 2.").waitFor();
    expect(await unreadable.getByRole("button", { name: "Baixar pasta" }).count()).toBe(0);

    expect(await readDestination(carla)).toEqual({});
    expect(sent(panel, "POST", /\/ack$/)).toEqual([]);
    expect(share(panel).brainShareEnvelopes.every((e) => e.acknowledgedAt === null)).toBe(true);
    // The hostile path failed before any blob of its snapshot was asked for.
    const fora = share(panel).brainShareSnapshots.find((s) => s.id === share(panel).brainShareEnvelopes.find((e) => e.envelopeId === made[3].envelopeId)!.snapshotId)!;
    expect(sent(panel, "GET", new RegExp(`/blobs/${fora.blobs[0].id}$`))).toEqual([]);
  });

  it("a folder whose files were all discarded writes nothing and leaves only when removed on purpose", async ({ open, panel }) => {
    const carla = await open({ user: "carla" });
    await register(carla, "Notebook da Carla");
    const { envelopeIds } = await craftSnapshot(panel, {
      recipientUserId: "user-carla",
      deviceIds: [deviceIdOf(panel, "Notebook da Carla")],
      files: [
        { path: "logo.svg", content: "<svg/>" },
        { path: "manual.pdf", content: "%PDF" },
      ],
    });
    await carla.reload();
    const card = envelopeCard(carla, envelopeIds[0]);
    await card.getByRole("button", { name: "Baixar pasta" }).click();
    const discarded = card.locator("[data-all-discarded]");
    await discarded.getByText("Nenhum arquivo desta pasta pôde ser salvo.").waitFor();
    expect(await discarded.locator("[data-discarded]").textContent()).toBe("2 arquivo(s) descartado(s) por extensão não permitidalogo.svgmanual.pdf");
    expect(await readDestination(carla)).toEqual({});
    expect(acknowledged(panel, envelopeIds[0])).toBe(false);

    await discarded.getByRole("button", { name: "Remover da caixa de entrada mesmo assim" }).click();
    await card.waitFor({ state: "detached" });
    expect(acknowledged(panel, envelopeIds[0])).toBe(true);
    await section(carla, "caixa-de-entrada").getByText("Nenhuma pasta recebida").waitFor();
  });
});

describe("a batch", () => {
  it("goes on after a folder refused by the plan limit, showing the progress of each step", async ({ open, panel }) => {
    const ana = await open({ user: "ana" });
    await register(ana, "Desktop da Ana");
    // The first folder's send is found again under a known id, so its upload can be held and refused.
    share(panel).brainShareFolders.push({
      id: "fold-grande",
      senderUserId: "user-ana",
      recipientUserId: "user-bruno",
      folderPathHash: folderPathHash("Grande"),
      status: "active",
      createdAt: "2026-12-01T12:00:00Z",
      revokedAt: null,
    });
    const upload = "/api/admin/brain-share/folders/fold-grande/snapshots";
    panel.failOn("POST", upload, {
      status: 402,
      body: { message: "Limite de armazenamento do plano atingido.", code: "plan_brain_share_storage_limit_exceeded" },
      times: 1,
    });
    const release = panel.holdOn("POST", upload);
    const sending = section(ana, "envio");
    await sending.getByRole("radio", { name: /Bruno Reis/ }).check();
    await addFolder(ana, await folderOnDisk("Grande", { "a.md": "a" }));
    await addFolder(ana, await folderOnDisk("Notas", { "b.md": "b", "c.png": PNG }));
    await sending.getByRole("button", { name: "Cifrar e enviar" }).click();
    await sending.getByRole("button", { name: "Enviando…" }).waitFor();
    await expect.poll(() => sending.locator("[data-send-progress]").textContent()).toBe("Pasta 1 de 2 (Grande): enviar…");
    expect(await sending.getByRole("button", { name: "Enviando…" }).isDisabled()).toBe(true);
    release();

    const results = sending.locator("[data-send-results]");
    await results.waitFor();
    expect(await results.getByRole("status").textContent()).toBe("1 de 2 pasta(s) enviada(s) para Bruno Reis, 1 com erro.");
    expect(await results.locator('[data-send-result="failed"]').textContent()).toBe(
      "Erro GrandeLimite de armazenamento do plano atingido.Limite de armazenamento do plano atingido — nada foi gravado no servidor pra esta pasta.",
    );
    expect(await results.locator('[data-send-result="sent"]').textContent()).toBe("Enviado Notas: 2 arquivo(s).");
    // One envelope per active device of Bruno; his revoked one gets none.
    expect(share(panel).brainShareEnvelopes.map((e) => e.recipientDeviceId)).toEqual(["dev-bruno"]);

    await results.getByRole("button", { name: "Enviar outro lote" }).click();
    await sending.getByText("Nenhuma pasta na fila ainda").waitFor();
    expect(await sending.locator("[data-send-results]").count()).toBe(0);
  });
});

describe("the limits of one send", () => {
  it("a folder over the per-file or the per-send estimate is refused here and never reaches the server", async ({ open, panel }) => {
    const ana = await open({ user: "ana" });
    await register(ana, "Desktop da Ana");
    // Sparse files: only their sizes are read before sending.
    const sized = async (name: string, sizes: number[]) => {
      const root = await folderOnDisk(name, Object.fromEntries(sizes.map((_, i) => [`img-${i}.png`, ""])));
      for (const [i, size] of sizes.entries()) await truncate(join(root, `img-${i}.png`), size);
      return root;
    };
    const sending = section(ana, "envio");
    await sending.getByRole("radio", { name: /Bruno Reis/ }).check();
    await addFolder(ana, await sized("Uma grande", [14_999_973]));
    await addFolder(ana, await sized("Muitas no limite", Array<number>(6).fill(14_999_972)));
    expect(await sending.locator('[data-queue-entry="pasta-1"] [data-queue-error]').textContent()).toBe(
      'Erro O arquivo "img-0.png" ficaria com cerca de 20.000.004 caracteres cifrados, acima do limite de 20.000.000 por arquivo.',
    );
    expect(await sending.locator('[data-queue-entry="pasta-2"] [data-queue-error]').textContent()).toBe(
      "Erro A pasta ficaria com cerca de 120.000.000 caracteres cifrados no total, acima do limite de 100.000.000 por envio. Divida em subpastas menores.",
    );
    await sending.getByRole("button", { name: "Cifrar e enviar" }).click();
    const results = sending.locator("[data-send-results]");
    await results.waitFor();
    expect(await results.getByRole("status").textContent()).toBe("0 de 2 pasta(s) enviada(s) para Bruno Reis, 2 com erro.");
    expect(sent(panel, "POST", /\/brain-share\/folders/)).toEqual([]);
  });
});

describe("recipients, links, devices and folders", () => {
  it("the owner groups recipients by consultancy, accepts and revokes links, and revokes a device and a folder", async ({ open, panel }) => {
    const ana = await open({ user: "ana" });
    await register(ana, "Desktop da Ana");
    const sending = section(ana, "envio");
    const groups = sending.locator("[data-recipient-group]");
    await expect.poll(() => groups.evaluateAll((list) => list.map((g) => g.getAttribute("data-recipient-group")))).toEqual(["Minha consultoria", "Consultoria Boreal"]);
    const elisa = sending.locator('[data-recipient="user-elisa"]');
    expect(await elisa.getByRole("radio").isDisabled()).toBe(true);
    // Named by the person; the device count and why the choice is closed are its description.
    const elisaChoice = sending.getByRole("radio", { name: "Elisa Prado", exact: true });
    expect(await describedBy(elisaChoice)).toBe(
      "0 dispositivo(s) Sem nenhum dispositivo registrado do outro lado — não existe chave pública pra cifrar, então o compartilhamento é impossível. Peça pra Elisa Prado registrar o dispositivo dela em Brain Share.",
    );
    expect(await elisa.textContent()).toBe(
      "Elisa Prado0 dispositivo(s)Sem nenhum dispositivo registrado do outro lado — não existe chave pública pra cifrar, então o compartilhamento é impossível. Peça pra Elisa Prado registrar o dispositivo dela em Brain Share.",
    );
    expect(await sending.locator('[data-recipient="user-diego"]').textContent()).toBe("Diego Souza1 dispositivo(s)");

    const links = section(ana, "vinculos");
    await links.getByRole("cell", { name: "Consultoria Cerrado", exact: true }).waitFor();
    // Accepting can fail; the message stays beside the action.
    panel.failOn("POST", "/api/admin/brain-share/links/lnk-cerrado/accept", { status: 409, body: { message: "Este vínculo não pode ser aceito.", code: "link_not_acceptable" }, times: 1 });
    const cerrado = links.locator('[data-link-actions="lnk-cerrado"]');
    await cerrado.getByRole("button", { name: "Aceitar Consultoria Cerrado" }).click();
    await cerrado.getByRole("alert").getByText("Este vínculo não pode ser aceito.").waitFor();
    await cerrado.getByRole("button", { name: "Aceitar Consultoria Cerrado" }).click();
    await expect.poll(() => groups.evaluateAll((list) => list.map((g) => g.getAttribute("data-recipient-group")))).toEqual([
      "Minha consultoria",
      "Consultoria Boreal",
      "Consultoria Cerrado",
    ]);
    expect(await cerrado.getByRole("button", { name: /Aceitar/ }).count()).toBe(0);

    // No action on a revoked link; a proposed or accepted one may be revoked.
    expect(await links.locator('[data-link-actions="lnk-delta"]').getByRole("button").count()).toBe(0);
    const boreal = links.locator('[data-link-actions="lnk-boreal"]');
    await boreal.getByRole("button", { name: "Revogar Consultoria Boreal" }).click();
    expect(await boreal.locator("[data-revoke-confirm]").textContent()).toContain("este vínculo não poderá ser proposto de novo");
    await boreal.getByRole("button", { name: "Confirmar revogação" }).click();
    await expect.poll(() => groups.evaluateAll((list) => list.map((g) => g.getAttribute("data-recipient-group")))).toEqual(["Minha consultoria", "Consultoria Cerrado"]);
    expect(share(panel).brainShareLinks.find((l) => l.id === "lnk-boreal")!.status).toBe("revogado");

    // Proposing: the slug is checked here, then by the server.
    const propose = links.locator("[data-propose-link]");
    await propose.getByRole("button", { name: "Propor vínculo" }).click();
    await propose.getByText("Informe o slug da consultoria (até 100 caracteres).").waitFor();
    await propose.getByLabel("Slug da consultoria").fill("  faro ");
    await propose.getByRole("button", { name: "Propor vínculo" }).click();
    await links.getByRole("cell", { name: "Consultoria Faro", exact: true }).waitFor();
    expect(sent(panel, "POST", /\/brain-share\/links$/).map((r) => r.body)).toEqual([{ recipientConsultancySlug: "faro" }]);

    // Devices: the label rule, then the revocation of the other computer's notebook.
    const devices = section(ana, "dispositivos");
    await devices.getByLabel("Rótulo do dispositivo").fill("  ab ");
    await devices.getByRole("button", { name: "Registrar este dispositivo" }).click();
    await devices.getByText("O rótulo precisa ter entre 3 e 100 caracteres.").waitFor();
    await devices.getByRole("button", { name: "Revogar Notebook" }).click();
    await devices.getByRole("button", { name: "Confirmar revogação" }).click();
    await expect.poll(() => devices.getByRole("button", { name: "Revogar Notebook" }).count()).toBe(0);
    expect(share(panel).brainShareDevices.find((d) => d.id === "dev-1")!.status).toBe("revoked");
    await devices.getByRole("cell", { name: "Revogado", exact: true }).waitFor();

    // Folders: only a sent, active one may be revoked.
    const folders = section(ana, "pastas");
    await folders.getByRole("cell", { name: "Diego Souza compartilha com você" }).waitFor();
    expect(await folders.getByRole("button", { name: /Revogar/ }).count()).toBe(1);
    await folders.getByRole("button", { name: "Revogar Você compartilha com Bruno Reis" }).click();
    expect(await folders.locator("[data-revoke-confirm]").textContent()).toContain("nenhuma atualização nova desta pasta será enviada para Bruno Reis");
    await folders.getByRole("button", { name: "Confirmar revogação" }).click();
    await expect.poll(() => folders.getByRole("button", { name: /Revogar/ }).count()).toBe(0);
    expect(share(panel).brainShareFolders.find((f) => f.id === "fold-seed-1")!.status).toBe("revoked");
  });

  it("a consultant sees the links without managing them and cannot revoke a received folder", async ({ open, panel }) => {
    share(panel).brainShareFolders.push({
      id: "fold-para-carla",
      senderUserId: "user-ana",
      recipientUserId: "user-carla",
      folderPathHash: "3".repeat(64),
      status: "active",
      createdAt: "2026-12-01T12:00:00Z",
      revokedAt: null,
    });
    const carla = await open({ user: "carla" });
    const links = section(carla, "vinculos");
    await links.getByText("Só owner/admin da consultoria podem propor, aceitar ou revogar vínculos cross-tenant.", { exact: false }).waitFor();
    await links.getByRole("cell", { name: "Consultoria Cerrado", exact: true }).waitFor();
    expect(await links.locator("[data-propose-link]").count()).toBe(0);
    expect(await links.getByRole("button").count()).toBe(0);
    const folders = section(carla, "pastas");
    await folders.getByRole("cell", { name: "Ana Lima compartilha com você" }).waitFor();
    expect(await folders.getByRole("button", { name: /Revogar/ }).count()).toBe(0);
    // No device here yet: nothing to send from, and no signature is claimed for one.
    const sending = section(carla, "envio");
    await sending.getByText("Registre um dispositivo primeiro").waitFor();
    expect(await carla.locator('[data-screen="brain-share"]').textContent()).not.toMatch(/assina/);
  });
});

describe("answers the screen cannot read", () => {
  it("hold each section apart: a list of another shape fails alone, a mistyped field reads as absent, a row without its id is counted", async ({ open, panel }) => {
    const S = "/api/admin/brain-share";
    type Row = Record<string, unknown>;
    const rows = (body: unknown, key: string) => (body as Record<string, Row[]>)[key];
    // Ana's notebook with its label and status mistyped, and a device without an id.
    panel.malformOn("GET", `${S}/devices`, (body) => ({
      devices: [...rows(body, "devices").map((d) => (d.id === "dev-1" ? { ...d, deviceLabel: { nome: "Notebook" }, status: 5 } : d)), { deviceLabel: "Sem id" }],
    }));
    panel.malformOn("POST", `${S}/devices`, ({ id: _id, ...device }) => device, { times: 1 });
    panel.malformOn("GET", `${S}/links`, (body) => ({ links: { ...(body as object) } }));
    panel.malformOn("GET", `${S}/recipients`, (body) => ({
      recipients: rows(body, "recipients").map((r) => (r.userId === "user-bruno" ? { ...r, deviceCount: "1" } : r.userId === "user-diego" ? { ...r, userId: null } : r)),
    }));
    panel.malformOn("GET", `${S}/inbox`, () => ({ envelopes: "nenhum" }));
    panel.malformOn("GET", `${S}/folders`, (body) => ({
      folders: rows(body, "folders").map((f) =>
        f.id === "fold-seed-1" ? { ...f, direction: "sideways", counterpartyName: { nome: "Bruno" } } : f.id === "fold-seed-2" ? { ...f, id: undefined } : f,
      ),
    }));
    const ana = await open({ user: "ana" });
    const storedKeys = () =>
      ana.evaluate(
        () =>
          new Promise<unknown[]>((resolve, reject) => {
            const request = indexedDB.open("quorvane-brain-share", 1);
            request.onerror = () => reject(request.error);
            request.onsuccess = () => {
              const keys = request.result.transaction("device-keys").objectStore("device-keys").getAllKeys();
              keys.onsuccess = () => resolve(keys.result);
            };
          }),
      );
    const note = (count: number) => `${count} registro ficou de fora porque veio incompleto do servidor.`;

    // The lists of another shape fail in their own sections, once their retries are spent.
    const links = section(ana, "vinculos");
    await throughRetries(ana, links.getByText("A API retornou uma resposta inválida."));
    await section(ana, "caixa-de-entrada").getByText("A API retornou uma resposta inválida.").waitFor();
    await links.locator("[data-propose-link]").waitFor();

    // A registration answered without the device's id stores no key, and says so beside the form.
    const devices = section(ana, "dispositivos");
    await devices.getByLabel("Rótulo do dispositivo").fill("Desktop sem id");
    await devices.getByRole("button", { name: "Registrar este dispositivo" }).click();
    await devices.locator("[data-register-device]").getByText("A API retornou uma resposta inválida.").waitFor();
    expect(await storedKeys()).toEqual([]);
    await register(ana, "Desktop da Ana");
    expect(await storedKeys()).toEqual([deviceIdOf(panel, "Desktop da Ana")]);

    const notebook = devices.getByRole("row").filter({ hasText: "ab:cd" });
    expect(await notebook.getByRole("cell").allTextContents()).toEqual(["—", "—", "ab:cd", expect.any(String), "—", ""]);
    expect(await devices.getByRole("status").filter({ hasText: "ficou de fora" }).textContent()).toBe(note(1));

    // Without a device count Bruno's choice is closed, and says why; Diego, without an id, is counted.
    const sending = section(ana, "envio");
    const bruno = sending.getByRole("radio", { name: "Bruno Reis", exact: true });
    await bruno.waitFor();
    expect(await bruno.isDisabled()).toBe(true);
    expect(await describedBy(bruno)).toBe(
      "— dispositivo(s) Sem nenhum dispositivo registrado do outro lado — não existe chave pública pra cifrar, então o compartilhamento é impossível. Peça pra Bruno Reis registrar o dispositivo dela em Brain Share.",
    );
    expect(await sending.locator('[data-recipient="user-diego"]').count()).toBe(0);
    expect(await sending.getByRole("status").filter({ hasText: "ficou de fora" }).textContent()).toBe(note(1));

    const folders = section(ana, "pastas");
    const odd = folders.getByRole("row").filter({ hasText: "Ativa" }).first();
    await odd.waitFor();
    expect((await odd.getByRole("cell").allTextContents())[0]).toBe("—");
    expect(await folders.getByRole("button", { name: /Revogar/ }).count()).toBe(0);
    expect(await folders.getByRole("status").filter({ hasText: "ficou de fora" }).textContent()).toBe(note(1));

    await ana.getByRole("navigation", { name: "Navegação principal" }).waitFor();
    await ana.getByRole("heading", { name: "Brain Share", level: 1 }).waitFor();
    expect(await ana.locator("[data-render-error]").count()).toBe(0);
    expect(await ana.locator('[data-screen="brain-share"]').textContent()).not.toMatch(/undefined|NaN|\[object Object\]/);
  });
});
