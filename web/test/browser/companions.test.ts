// The companion gate, the Brain local panel and the local importer in Chromium, with the stand-in
// bridge for the desktop window and the stand-in panel server for the browser edition.
import type { Page } from "playwright-core";
import { QUIET_CHECK_DELAY_MS } from "@/features/brain-local/panel-model";
import type { FakeBridgeScript } from "../support/fake-bridge";
import { describe, expect, it as base } from "../support/fixture";

const BRAIN_PATH = "C:\\Users\\ana\\Documents\\Quorvane\\quorvane-brain";
const MB22 = 23_068_672;

const profile = {
  installationId: "inst-1",
  consultancyId: "cons-1",
  profileId: "prof-1",
  userId: "user-ana",
  username: "ana",
  displayName: "Ana Lima",
  consultancyName: "Consultoria Aurora",
  consultancySlug: "aurora",
  channel: "stable",
};

const brainStatus = (patch: Record<string, unknown> = {}) => ({
  installed: true,
  root: BRAIN_PATH,
  currentVersion: "1.0.0",
  availableVersion: "1.0.0",
  updateAvailable: false,
  profile,
  ...patch,
});

const operation = (patch: Record<string, unknown> = {}) => ({
  command: "update",
  root: BRAIN_PATH,
  coreVersion: "1.1.0",
  installedFiles: 12,
  backupDirectory: null,
  alreadyCurrent: null,
  profile,
  ...patch,
});

const companions = (importerReady: boolean, brainReady = true) => ({
  ok: [
    { key: "importer", label: "Componente de conexão", ready: importerReady, downloadBytes: MB22 },
    { key: "brain", label: "Componente do Brain", ready: brainReady, downloadBytes: MB22 },
  ],
});

// The companion gate around the harness's screens; signed in as ana when asked.
const it = base.extend(
  "open",
  async ({ openPage }) =>
    async (path: string, options: { bridge?: FakeBridgeScript; storage?: Record<string, string>; signIn?: boolean } = {}) => {
      const opened = await openPage({ path, bridge: options.bridge, storage: options.storage, user: options.signIn ? "ana" : null });
      await opened.page.evaluate(() => window.qv.companions.mount());
      return opened;
    },
);

type Call = { cmd: string; args: Record<string, unknown> };
const calls = (page: Page) => page.evaluate(() => (window as unknown as { __fakeBridgeCalls: Call[] }).__fakeBridgeCalls.slice());
const callsOf = async (page: Page, cmd: string) => (await calls(page)).filter((c) => c.cmd === cmd);
const release = (page: Page, key: string) => page.evaluate((k) => (window as unknown as { __fakeBridgeRelease: (k: string) => number }).__fakeBridgeRelease(k), key);
const provisions = async (page: Page) => (await callsOf(page, "desktop_api")).filter((c) => c.args.method === "POST");
const toasts = (page: Page) => page.evaluate(() => window.qv.companions.toasts());
// The machine may be busy with other work: give every polled value time.
const poll = <T>(read: () => T | Promise<T>) => expect.poll(read, { timeout: 15_000 });
const button = (page: Page, name: string) => page.getByRole("button", { name, exact: true });

describe("importer gate", () => {
  const gateText =
    "Falta baixar o componente de conexão (22 MB) para este computador. É uma vez só — nas próximas vezes o Quorvane abre direto.";

  it("blocks the application until the download with its progress ends, then lets it through", async ({ open }) => {
    const bridge: FakeBridgeScript = {
      answers: {
        companion_status: companions(false),
        ensure_companion: {
          hold: true,
          events: [
            { type: "started", key: "importer", total: MB22 },
            { type: "progress", key: "importer", received: MB22 / 2, total: MB22 },
          ],
        },
      },
    };
    const { page, errors } = await open("/login", { bridge });
    const gate = page.locator("[data-importer-gate]");
    await gate.waitFor();
    expect(await gate.locator("h1").textContent()).toBe("Preparando o Quorvane");
    expect(await gate.locator("p").first().textContent()).toBe(gateText);
    expect(await page.locator('[data-screen="login"]').count()).toBe(0);

    await button(page, "Baixar agora").click();
    await page.getByText("Baixando… 50% de 22 MB").waitFor();
    expect(await button(page, "Baixando…").isDisabled()).toBe(true);
    expect(await page.getByRole("progressbar").getAttribute("aria-valuenow")).toBe("50");
    const [ensure] = await callsOf(page, "ensure_companion");
    expect(ensure.args).toEqual({ key: "importer", onEvent: { __channel: 1 } });

    expect(await release(page, "ensure_companion")).toBe(1);
    await page.locator('[data-screen="login"]').waitFor();
    expect(await gate.count()).toBe(0);
    expect(errors).toEqual([]);
  });

  it("a failed download shows its message and Tentar de novo, which starts a new download", async ({ open }) => {
    const failure = "Não foi possível baixar Componente de conexão. Verifique sua conexão com a internet e tente de novo.";
    const bridge: FakeBridgeScript = {
      answers: {
        companion_status: companions(false),
        ensure_companion: [{ err: { message: failure } }, { hold: true, events: [{ type: "started", total: MB22 }, { type: "verifying" }] }],
      },
    };
    const { page } = await open("/login", { bridge });
    await button(page, "Baixar agora").click();
    await button(page, "Tentar de novo").waitFor();
    expect(await page.locator("[data-importer-gate] p").first().textContent()).toBe(failure);
    await page.getByText("Você pode tentar de novo quando quiser.").waitFor();

    await button(page, "Tentar de novo").click();
    await page.getByText("Conferindo o arquivo recebido…").waitFor();
    await release(page, "ensure_companion");
    await page.locator('[data-screen="login"]').waitFor();
    expect(await callsOf(page, "ensure_companion")).toHaveLength(2);
  });

  it("a status list without the importer lets the application through", async ({ open }) => {
    const bridge: FakeBridgeScript = { answers: { companion_status: { ok: [{ key: "brain", label: "B", ready: false, downloadBytes: 1 }] } } };
    const { page } = await open("/login", { bridge });
    await page.locator('[data-screen="login"]').waitFor();
    expect(await page.locator("[data-importer-gate]").count()).toBe(0);
  });
});

describe("in a browser", () => {
  it("the gate never blocks and the Brain panel shows only its notice", async ({ open }) => {
    const { page, errors } = await open("/brain");
    const card = page.locator('[data-brain-local-panel="browser"]');
    await card.waitFor();
    expect(await card.locator("h2").textContent()).toBe("Brain local");
    expect(await card.locator("p").allTextContents()).toEqual([
      "Só está disponível no Quorvane Desktop instalado. O Brain local grava e sincroniza uma pasta neste computador — o navegador não tem acesso ao disco da sua máquina para guardar essa pasta.",
    ]);
    expect(await card.locator("button, input").count()).toBe(0);
    expect(await page.locator("[data-importer-gate]").count()).toBe(0);
    expect(errors).toEqual([]);
  });

  it("the importer takes typed paths but offers no pickers and no start", async ({ open }) => {
    const { page } = await open("/importador-local", { signIn: true });
    await page.locator("[data-importer-form]").waitFor();
    await page.getByLabel("Markdown de referências").fill("C:\\refs.md");
    await page.getByLabel("Pasta de destino").fill("C:\\saida");
    expect(await page.getByLabel("Conta").inputValue()).toBe("123456789");
    const start = button(page, "Iniciar importação");
    expect(await start.isDisabled()).toBe(true);
    expect(await start.getAttribute("title")).toBe("Só está disponível no Quorvane Desktop instalado.");
    expect(await page.getByRole("button", { name: /Escolher/ }).count()).toBe(0);
    await page.locator("[data-browser-note]").waitFor();
  });
});

describe("Brain local panel", () => {
  const panelBridge = (answers: FakeBridgeScript["answers"] = {}): FakeBridgeScript => ({
    answers: { companion_status: companions(true), prepare_brain_directory: { ok: BRAIN_PATH }, ...answers },
  });
  const field = (page: Page) => page.getByLabel("Pasta do Brain");
  const badge = (page: Page) => page.locator("[data-brain-badge]");

  it("first open prepares the default folder and keeps it; Verificar reads the status", async ({ open }) => {
    const bridge = panelBridge({ brain_status: { hold: true, ok: brainStatus() } });
    const { page, errors } = await open("/brain", { bridge });
    await poll(() => field(page).inputValue()).toBe(BRAIN_PATH);
    expect(await page.evaluate(() => localStorage.getItem("quorvane.brain-local.path"))).toBe(BRAIN_PATH);
    expect((await callsOf(page, "prepare_brain_directory"))[0].args).toEqual({ basePath: null });
    expect(await badge(page).textContent()).toBe("Não verificado");

    await button(page, "Verificar").click();
    await button(page, "Verificando…").waitFor();
    expect(await button(page, "Verificando…").isDisabled()).toBe(true);
    expect(await button(page, "Abrir pasta").isDisabled()).toBe(true);
    // The button is busy before the call reaches the bridge, which holds it only then.
    await poll(() => release(page, "brain_status")).toBe(1);
    await page.getByText("Consultoria Aurora · Ana Lima").waitFor();
    expect(await badge(page).textContent()).toBe("Core atualizado");
    await page.getByText("Core instalado 1.0.0 · disponível 1.0.0").waitFor();
    expect(await toasts(page)).toEqual(["success: Brain verificado."]);
    expect((await callsOf(page, "brain_status"))[0].args).toEqual({ brainPath: BRAIN_PATH });

    await button(page, "Abrir pasta").click();
    await poll(async () => (await callsOf(page, "open_local_folder")).map((c) => c.args)).toEqual([{ path: BRAIN_PATH }]);
    expect(errors).toEqual([]);
  });

  it("a stored folder is checked quietly, and Atualizar agora applies the update", async ({ open }) => {
    const bridge = panelBridge({ brain_status: { ok: brainStatus({ updateAvailable: true, availableVersion: "1.1.0" }) }, update_brain: { ok: operation() } });
    const { page } = await open("/brain", { bridge, storage: { "quorvane.brain-local.path": "D:\\Brain" } });
    await poll(() => field(page).inputValue()).toBe("D:\\Brain");
    // The quiet check waits a moment after the panel opens: the page's clock is moved past it.
    await page.clock.runFor(QUIET_CHECK_DELAY_MS);
    await button(page, "Atualizar agora").waitFor();
    expect(await badge(page).textContent()).toBe("Atualização disponível");
    expect(await toasts(page)).toEqual([]);
    expect(await callsOf(page, "update_brain")).toEqual([]);
    expect(await callsOf(page, "prepare_brain_directory")).toEqual([]);

    await button(page, "Atualizar agora").click();
    await poll(() => badge(page).textContent()).toBe("Core atualizado");
    expect(await toasts(page)).toEqual(["success: Brain atualizado para 1.1.0."]);
    expect((await callsOf(page, "update_brain"))[0].args).toEqual({ brainPath: "D:\\Brain" });
    expect(await button(page, "Atualizar agora").count()).toBe(0);
    await page.getByText("Core instalado 1.1.0 · disponível 1.1.0").waitFor();
  });

  it("Mudar local prepares the chosen folder and checks it at once", async ({ open }) => {
    const bridge = panelBridge({
      "plugin:dialog|open": { ok: "E:\\Dados" },
      prepare_brain_directory: [{ ok: BRAIN_PATH }, { ok: "E:\\Dados\\quorvane-brain" }],
      brain_status: { ok: brainStatus({ installed: false, root: "E:\\Dados\\quorvane-brain", currentVersion: null, profile: null }) },
    });
    const { page } = await open("/brain", { bridge });
    await poll(() => field(page).inputValue()).toBe(BRAIN_PATH);
    await button(page, "Mudar local").click();
    await poll(() => badge(page).textContent()).toBe("Nenhum Brain nesta pasta");
    expect(await field(page).inputValue()).toBe("E:\\Dados\\quorvane-brain");
    const [dialog] = await callsOf(page, "plugin:dialog|open");
    expect(dialog.args).toEqual({ options: { directory: true, multiple: false, title: "Escolha onde criar a pasta quorvane-brain" } });
    expect((await callsOf(page, "prepare_brain_directory")).map((c) => c.args)).toEqual([{ basePath: null }, { basePath: "E:\\Dados" }]);
    expect((await callsOf(page, "brain_status")).map((c) => c.args)).toEqual([{ brainPath: "E:\\Dados\\quorvane-brain" }]);
    expect(await toasts(page)).toEqual([]);
  });

  it("Instalar Brain installs into an empty folder, and asks before reinstalling over a Brain", async ({ open }) => {
    const credential = { deviceId: "dev-1", secret: "segredo" };
    const bridge = panelBridge({
      brain_status: { ok: brainStatus({ installed: false, currentVersion: null, profile: null }) },
      "desktop_api POST /api/admin/brain-devices/provision": { ok: credential },
      provision_brain: { ok: operation({ command: "provision", root: "C:\\Users\\ana\\Documents\\Quorvane\\quorvane-brain\\" }) },
    });
    const { page } = await open("/brain", { bridge });
    await poll(() => field(page).inputValue()).toBe(BRAIN_PATH);

    await button(page, "Instalar Brain").click();
    await poll(() => toasts(page)).toEqual(["success: Brain 1.1.0 instalado com 12 arquivos."]);
    const sequence = (await calls(page)).filter((c) => c.cmd !== "companion_status" && c.args.method !== "GET").map((c) => c.cmd);
    expect(sequence).toEqual(["prepare_brain_directory", "brain_status", "desktop_api", "provision_brain"]);
    expect((await provisions(page))[0].args).toEqual({ method: "POST", path: "/api/admin/brain-devices/provision", body: { deviceName: "Quorvane Desktop" } });
    expect((await callsOf(page, "provision_brain"))[0].args).toEqual({
      server: "https://app.quorvane.com.br",
      credential,
      brainPath: BRAIN_PATH,
      deviceName: "Quorvane Desktop",
    });
    // The folder the companion reports is the one kept.
    await poll(() => field(page).inputValue()).toBe("C:\\Users\\ana\\Documents\\Quorvane\\quorvane-brain\\");
    expect(await page.evaluate(() => localStorage.getItem("quorvane.brain-local.path"))).toBe("C:\\Users\\ana\\Documents\\Quorvane\\quorvane-brain\\");
    expect(await badge(page).textContent()).toBe("Core atualizado");

    // Now the folder holds a Brain: a second install asks first, and Cancelar issues nothing.
    await button(page, "Instalar Brain").click();
    const question = page.locator("[data-brain-reinstall]");
    await question.waitFor();
    expect(await question.locator("p").textContent()).toBe(
      'Esta pasta já tem um Brain instalado. Instalar de novo emite uma nova credencial para esta máquina — se você só queria a versão mais recente, use "Atualizar agora" em vez disso.',
    );
    expect(await button(page, "Instalar Brain").count()).toBe(0);
    await button(page, "Cancelar").click();
    await button(page, "Instalar Brain").waitFor();
    expect(await callsOf(page, "provision_brain")).toHaveLength(1);

    await button(page, "Instalar Brain").click();
    await button(page, "Confirmar instalação").click();
    await poll(async () => (await callsOf(page, "provision_brain")).length).toBe(2);
    expect(await provisions(page)).toHaveLength(2);
    await poll(() => question.count()).toBe(0);
  });

  it("a companion-required answer shows the inline notice, disables the Brain buttons and offers the download", async ({ open }) => {
    const required = {
      message: "Componente do Brain ainda não está neste computador. Baixe o componente (22 MB) para usar este recurso.",
      code: "companion_required",
      details: { companion: "brain", downloadBytes: MB22, label: "Componente do Brain" },
    };
    const bridge = panelBridge({ brain_status: [{ err: required }, { ok: brainStatus() }], ensure_companion: { ok: null, events: [{ type: "ready", key: "brain" }] } });
    const { page } = await open("/brain", { bridge });
    await poll(() => field(page).inputValue()).toBe(BRAIN_PATH);
    await button(page, "Verificar").click();
    const notice = page.locator("[data-brain-companion-notice]");
    await notice.waitFor();
    expect(await notice.locator("p").first().textContent()).toBe(
      "O Brain local funciona com um componente próprio. Falta baixar o componente do brain (22 MB) para este computador.",
    );
    for (const name of ["Verificar", "Instalar Brain"]) expect(await button(page, name).isDisabled()).toBe(true);
    expect(await button(page, "Abrir pasta").isDisabled()).toBe(false);
    expect(await toasts(page)).toEqual([]);
    expect(await page.getByText(/Atualização automática pendente/).count()).toBe(0);

    await notice.getByRole("button", { name: "Baixar agora" }).click();
    await poll(() => notice.count()).toBe(0);
    expect((await callsOf(page, "ensure_companion"))[0].args).toMatchObject({ key: "brain" });
    expect(await button(page, "Verificar").isDisabled()).toBe(false);
    await button(page, "Verificar").click();
    await poll(() => badge(page).textContent()).toBe("Core atualizado");
  });

  it("a failed check keeps its message as the pending update and shows an error toast", async ({ open }) => {
    const bridge = panelBridge({ brain_status: { err: { message: "Não foi possível verificar o Brain local." } } });
    const { page } = await open("/brain", { bridge });
    await poll(() => field(page).inputValue()).toBe(BRAIN_PATH);
    await button(page, "Verificar").click();
    await page.getByText("Atualização automática pendente: Não foi possível verificar o Brain local.").waitFor();
    expect(await toasts(page)).toEqual(["error: Não foi possível verificar o Brain local."]);
  });
});

describe("local importer", () => {
  // 10:07:09 in the default zone, São Paulo's.
  const NOW = "2026-12-05T13:07:09.000Z";
  it.override({ clock: NOW });
  const identity = { ok: { user: { id: "user-ana", role: "owner", displayName: "Ana Lima" }, consultancy: { name: "Consultoria Aurora" }, totpEnrollmentRequired: false } };
  const accounts = {
    ok: {
      accounts: [
        { id: "acc-1", label: "Loja Centro", meliUserId: 123456789 },
        { id: "acc-2", label: null, clientName: "Casa & Jardim", meliUserId: 987654321 },
      ],
    },
  };
  const complete = {
    type: "complete",
    batchDirectory: "D:\\saida\\lote-2026-12-05",
    reportPath: "D:\\saida\\lote-2026-12-05\\relatorio.md",
    items: 3,
    userProducts: 2,
    groupedSaleConditions: 1,
    failures: 0,
  };
  const importerBridge = (importAnswer: FakeBridgeScript["answers"] extends Record<string, infer A> | undefined ? A : never): FakeBridgeScript => ({
    answers: {
      companion_status: companions(true),
      prepare_brain_directory: { ok: BRAIN_PATH },
      "desktop_api GET /api/admin/identity": identity,
      "desktop_api GET /api/admin/accounts": accounts,
      "plugin:dialog|open": [{ ok: "C:\\refs\\referencias.md" }, { ok: "D:\\saida" }],
      import_references: importAnswer,
    },
  });

  it("runs an import with the live log, then fills the summary and the history", async ({ open }) => {
    const bridge = importerBridge({ hold: true, events: [{ type: "progress", message: "Lendo 3 referências…" }, complete] });
    const { page, errors } = await open("/importador-local", { bridge });
    await page.locator("[data-importer-form]").waitFor();
    expect(await page.locator('[data-brain-local-panel="desktop"]').count()).toBe(1);
    await poll(() => page.getByLabel("Conta").inputValue()).toBe("123456789");
    await page.getByText("Nenhuma importação ainda").waitFor();
    expect(await button(page, "Iniciar importação").isDisabled()).toBe(true);

    await button(page, "Escolher arquivo").click();
    await poll(() => page.getByLabel("Markdown de referências").inputValue()).toBe("C:\\refs\\referencias.md");
    await button(page, "Escolher pasta").click();
    await poll(() => page.getByLabel("Pasta de destino").inputValue()).toBe("D:\\saida");
    expect((await callsOf(page, "plugin:dialog|open")).map((c) => c.args)).toEqual([
      { options: { multiple: false, directory: false, filters: [{ name: "Markdown", extensions: ["md"] }] } },
      { options: { multiple: false, directory: true } },
    ]);
    // Blanks around a path go as typed; the command trims them itself.
    await page.getByLabel("Pasta de destino").fill("  D:\\saida  ");
    await page.getByLabel("Conta").selectOption("987654321");

    await button(page, "Iniciar importação").click();
    const progress = page.locator("[data-import-progress]");
    await progress.getByText("Lendo 3 referências…").waitFor();
    expect(await progress.locator("h2").textContent()).toBe("Importação em andamento");
    expect(await button(page, "Importando…").isDisabled()).toBe(true);
    expect(await page.getByLabel("Markdown de referências").isDisabled()).toBe(true);
    const [run] = await callsOf(page, "import_references");
    expect(run.args).toEqual({ inputPath: "C:\\refs\\referencias.md", outputPath: "  D:\\saida  ", accountSelector: "987654321", onEvent: { __channel: 1 } });

    await release(page, "import_references");
    await poll(() => progress.locator("h2").textContent()).toBe("Pacote concluído");
    await progress.getByText("Pacote importado com sucesso — 3 anúncio(s), nenhuma falha.").waitFor();
    expect(await progress.locator("ol li").allTextContents()).toEqual([
      "10:07:09 Preparando o importador local…",
      "10:07:09 Lendo 3 referências…",
      "10:07:09 Pacote salvo em D:\\saida\\lote-2026-12-05",
    ]);
    const figures = await progress.locator("[data-figure]").evaluateAll((nodes) => nodes.map((n) => `${n.querySelector("dt")?.textContent}=${n.querySelector("dd")?.textContent}`));
    expect(figures).toEqual(["Anúncios MLB=3", "Produtos MLBU=2", "Opções agrupadas=1", "Falhas=0"]);

    const entry = page.locator("[data-history-entry]");
    await entry.waitFor();
    await entry.getByText("Casa & Jardim").waitFor();
    await entry.getByText("3 MLB · 2 MLBU · 1 agrupadas · 0 falhas").waitFor();
    await entry.getByText("05/12/2026, 10:07").waitFor();
    const stored = await page.evaluate(() => JSON.parse(localStorage.getItem("quorvane.importador-local.history") ?? "null"));
    expect(stored).toHaveLength(1);
    expect(stored[0]).toMatchObject({ accountMeliUserId: "987654321", accountLabel: "Casa & Jardim", batchDirectory: complete.batchDirectory, items: 3, createdAt: NOW });
    expect(stored[0].id).toBe(`${Date.parse(NOW)}-987654321`);

    await page.getByRole("button", { name: "Abrir pasta do pacote de Casa & Jardim" }).click();
    await poll(async () => (await callsOf(page, "open_local_folder")).map((c) => c.args)).toEqual([{ path: complete.batchDirectory }]);
    expect(errors).toEqual([]);
  });

  it("a failed import is interrupted, shows the error and keeps no history", async ({ open }) => {
    const bridge = importerBridge({ err: { message: "Selecione um arquivo Markdown existente." } });
    const { page } = await open("/importador-local", { bridge, storage: { "quorvane.importador-local.history": "{não é json" } });
    await page.locator("[data-importer-form]").waitFor();
    await page.getByText("Nenhuma importação ainda").waitFor();
    await page.getByLabel("Markdown de referências").fill("C:\\nada.md");
    await page.getByLabel("Pasta de destino").fill("D:\\saida");
    await button(page, "Iniciar importação").click();
    const progress = page.locator("[data-import-progress]");
    await poll(() => progress.locator("h2").textContent()).toBe("Importação interrompida");
    await progress.getByRole("alert").getByText("Selecione um arquivo Markdown existente.").waitFor();
    const log = await progress.locator("ol li").allTextContents();
    expect(log.at(-1)).toBe("10:07:09 Selecione um arquivo Markdown existente.");
    expect(await page.evaluate(() => localStorage.getItem("quorvane.importador-local.history"))).toBe("{não é json");
    expect(await button(page, "Iniciar importação").isDisabled()).toBe(false);
  });

  it("a run that ends without a complete event is interrupted and keeps no history", async ({ open }) => {
    const bridge = importerBridge({ ok: null, events: [{ type: "progress", message: "Lendo…" }] });
    const { page } = await open("/importador-local", { bridge });
    await page.locator("[data-importer-form]").waitFor();
    await page.getByLabel("Markdown de referências").fill("C:\\refs.md");
    await page.getByLabel("Pasta de destino").fill("   ");
    expect(await button(page, "Iniciar importação").isDisabled()).toBe(true);
    await page.getByLabel("Pasta de destino").fill("D:\\saida");
    await button(page, "Iniciar importação").click();
    const progress = page.locator("[data-import-progress]");
    await poll(() => progress.locator("h2").textContent()).toBe("Importação interrompida");
    expect(await page.getByText("Nenhuma importação ainda").count()).toBe(1);
  });
});
