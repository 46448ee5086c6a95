// Application updates in Chromium with the stand-in bridge: the start-up check, the pill and its
// modal through notes, confirmation, progress and restart, a failed install and its retry, and
// the settings screen's on-demand check.
import type { Browser, BrowserContext, Page } from "playwright-core";
import { afterAll, beforeAll, describe, expect, inject, it } from "vitest";
import { workerBrowser } from "../support/browser";
import { installFakeBridge, type FakeBridgeScript } from "../support/fake-bridge";
import { startStaticServer, type StaticServer } from "../support/static-server";

const harnessDir = inject("harnessDir");

let browser: Browser;
let server: StaticServer;

beforeAll(async () => {
  browser = await workerBrowser();
  server = await startStaticServer({ root: harnessDir });
});

afterAll(async () => {
  await server?.close();
});

const UPDATE = { rid: 7, currentVersion: "5.10.1", version: "5.11.0", date: "2026-12-14T10:00:00Z", body: "  Importador mais rápido.\nBrain com menos espera.\n" };

interface Opened {
  context: BrowserContext;
  page: Page;
  errors: string[];
}

async function open(path: string, bridge: FakeBridgeScript, background = false): Promise<Opened> {
  const context = await browser.newContext({ reducedMotion: "reduce" });
  await context.addInitScript(installFakeBridge, bridge);
  const page = await context.newPage();
  const errors: string[] = [];
  page.on("pageerror", (error) => errors.push(error.message));
  await page.goto(server.origin + path);
  await page.waitForFunction(() => document.documentElement.dataset.harnessReady === "1");
  await page.evaluate((withBackground) => window.qv.settings.mount({ background: withBackground }), background);
  return { context, page, errors };
}

type Call = { cmd: string; args: Record<string, unknown> };
const calls = (page: Page) => page.evaluate(() => (window as unknown as { __fakeBridgeCalls: Call[] }).__fakeBridgeCalls) as Promise<Call[]>;
const callsOf = async (page: Page, cmd: string) => (await calls(page)).filter((c) => c.cmd === cmd);
const release = (page: Page, cmd: string) => page.evaluate((name) => (window as unknown as { __fakeBridgeRelease: (c: string) => number }).__fakeBridgeRelease(name), cmd);
const toasts = (page: Page) => page.evaluate(() => window.qv.settings.toasts());

const pill = (page: Page) => page.locator("[data-top-strip] [data-update-pill]");
const modal = (page: Page) => page.locator("[data-modal-dialog]");
const view = (page: Page) => page.locator("[data-update-view]");

describe("update pill and modal", () => {
  it("checks at start, then goes through notes and confirmation to the download and the restart", async () => {
    const { context, page, errors } = await open(
      "/configuracoes",
      {
        answers: {
          "plugin:updater|check": { ok: UPDATE },
          "plugin:updater|download_and_install": {
            events: [
              { event: "Started", data: { contentLength: 2000 } },
              { event: "Progress", data: { chunkLength: 500 } },
            ],
            hold: true,
          },
          "plugin:process|restart": { hold: true },
        },
      },
      true,
    );
    await pill(page).getByText("Atualização 5.11.0 disponível").waitFor();
    expect((await callsOf(page, "plugin:updater|check")).map((c) => c.args)).toEqual([{ timeout: 15000 }]);
    expect(await toasts(page)).toEqual([]);

    await pill(page).click();
    await modal(page).waitFor();
    expect(await modal(page).locator("h2").textContent()).toBe("Atualização do Quorvane Desktop");
    expect(await modal(page).getByText("Versão 5.11.0 disponível. A assinatura do pacote é validada antes de qualquer instalação.").count()).toBe(1);
    expect(await page.locator("[data-update-notes]").innerText()).toBe("Importador mais rápido.\nBrain com menos espera.");
    // The dialog holds the focus and the page under it stays still.
    expect(await page.evaluate(() => document.querySelector("[data-modal-dialog]")?.contains(document.activeElement))).toBe(true);
    expect(await page.evaluate(() => getComputedStyle(document.body).overflow)).toBe("hidden");

    // "Depois" closes and changes nothing; the pill opens it again.
    await modal(page).getByRole("button", { name: "Depois" }).click();
    await modal(page).waitFor({ state: "detached" });
    expect(await pill(page).getAttribute("data-update-pill")).toBe("available");
    await pill(page).click();

    await modal(page).getByRole("button", { name: "Continuar" }).click();
    await modal(page)
      .getByText("Instalar a versão 5.11.0 agora? O Quorvane Desktop será fechado durante a atualização e reaberto automaticamente ao final.")
      .waitFor();
    await modal(page).getByRole("button", { name: "Voltar" }).click();
    await page.locator('[data-update-view="notes"]').waitFor();
    await modal(page).getByRole("button", { name: "Continuar" }).click();
    await modal(page).getByRole("button", { name: "Instalar agora" }).click();

    await page.locator('[data-update-view="progress"]').waitFor();
    await pill(page).getByText("Instalando atualização… 25%").waitFor();
    expect(await view(page).innerText()).toContain("Baixando e verificando a atualização…");
    expect(await view(page).innerText()).toContain("Não feche o aplicativo até a atualização terminar.");
    const bar = page.locator("[data-update-bar]");
    expect(await bar.getAttribute("data-update-bar")).toBe("25");
    // The bar grows to its width over a moment.
    await expect.poll(() => bar.evaluate((el) => (el as HTMLElement).style.width), { timeout: 5_000 }).toBe("25%");
    expect(await modal(page).locator("[data-update-view] button").count()).toBe(0);

    const [install] = await callsOf(page, "plugin:updater|download_and_install");
    expect(install.args).toEqual({ rid: 7, onEvent: { __channel: expect.any(Number) } });
    expect(await callsOf(page, "plugin:process|restart")).toEqual([]);
    expect(await release(page, "plugin:updater|download_and_install")).toBe(1);
    await page.waitForFunction(() =>
      (window as unknown as { __fakeBridgeCalls: Call[] }).__fakeBridgeCalls.some((c) => c.cmd === "plugin:process|restart"),
    );
    expect(await page.evaluate(() => window.qv.settings.updaterState().status)).toBe("installing");
    expect(errors).toEqual([]);
    await context.close();
  });

  it("with an unknown size shows no percent and a sliver of bar", async () => {
    const { context, page } = await open(
      "/novidades",
      {
        answers: {
          "plugin:updater|check": { ok: { ...UPDATE, body: "   " } },
          "plugin:updater|download_and_install": { events: [{ event: "Started", data: { contentLength: null } }, { event: "Progress", data: { chunkLength: 900 } }], hold: true },
        },
      },
      true,
    );
    await pill(page).click();
    expect(await page.locator("[data-update-notes]").innerText()).toBe("Correções e melhorias de estabilidade do Quorvane Desktop.");
    await modal(page).getByRole("button", { name: "Continuar" }).click();
    await modal(page).getByRole("button", { name: "Instalar agora" }).click();
    await page.locator('[data-update-bar="8"]').waitFor();
    expect(await pill(page).innerText()).toBe("Instalando atualização…");
    // Escape closes the modal; the install goes on.
    await page.keyboard.press("Escape");
    await modal(page).waitFor({ state: "detached" });
    expect(await pill(page).getAttribute("data-update-pill")).toBe("installing");
    await context.close();
  });

  it("a failed install shows the failure, raises the toast, and is tried again with the same handle", async () => {
    const failure = "A assinatura do pacote não confere com a chave pública do Quorvane Desktop.";
    const { context, page } = await open(
      "/configuracoes",
      {
        answers: {
          "plugin:updater|check": { ok: UPDATE },
          "plugin:updater|download_and_install": [{ err: failure }, { events: [{ event: "Started", data: { contentLength: 100 } }], hold: true }],
        },
      },
      true,
    );
    await pill(page).click();
    await modal(page).getByRole("button", { name: "Continuar" }).click();
    await modal(page).getByRole("button", { name: "Instalar agora" }).click();
    await page.locator('[data-update-view="error"]').waitFor();
    expect(await page.locator("[data-update-failure]").textContent()).toBe(failure);
    expect(await pill(page).innerText()).toBe("Atualização não instalada");
    expect(await toasts(page)).toEqual([{ tone: "error", message: "Não foi possível instalar a atualização agora.", detail: failure }]);

    // Closing changes nothing: the pill reopens the failure.
    // The view's own "Fechar", after the dialog's corner button of the same name.
    await modal(page).getByRole("button", { name: "Fechar", exact: true }).last().click();
    await modal(page).waitFor({ state: "detached" });
    await pill(page).click();
    await page.locator('[data-update-view="error"]').waitFor();
    await modal(page).getByRole("button", { name: "Tentar novamente" }).click();
    await page.locator('[data-update-view="progress"]').waitFor();
    const installs = await callsOf(page, "plugin:updater|download_and_install");
    expect(installs.map((c) => c.args.rid)).toEqual([7, 7]);
    expect(await callsOf(page, "plugin:resources|close")).toEqual([]);
    await context.close();
  });

  it("the start-up check is silent when it fails, and a backdrop click closes the modal", async () => {
    const { context, page, errors } = await open(
      "/configuracoes",
      { answers: { "plugin:updater|check": [{ err: "error sending request: operation timed out" }, { ok: UPDATE }] } },
      true,
    );
    await page.waitForFunction(() => (window as unknown as { __fakeBridgeCalls: Call[] }).__fakeBridgeCalls.some((c) => c.cmd === "plugin:updater|check"));
    await page.waitForTimeout(200);
    expect(await toasts(page)).toEqual([]);
    expect(await pill(page).count()).toBe(0);

    await page.getByRole("button", { name: "Verificar atualização" }).click();
    await pill(page).click();
    await modal(page).waitFor();
    await page.mouse.click(5, 5);
    await modal(page).waitFor({ state: "detached" });
    expect(errors).toEqual([]);
    await context.close();
  });
});

describe("the settings screen's update check", () => {
  it("tells what it found, why it could not look, and that a check or an install already runs", async () => {
    const { context, page } = await open("/configuracoes", {
      answers: {
        "plugin:app|version": { ok: "5.10.7" },
        "plugin:updater|check": [{ ok: null, hold: true }, { err: "error sending request: operation timed out" }, { ok: UPDATE }],
        "plugin:updater|download_and_install": { hold: true },
      },
    });
    await page.locator("[data-installed-version]").getByText("5.10.7").waitFor();
    const button = page.locator('[data-settings-section="aplicativo"] button');
    await button.click();
    await button.getByText("Verificando…").waitFor();
    await button.click();
    expect(await toasts(page)).toEqual([{ tone: "info", message: "Uma verificação já está em andamento." }]);
    expect(await callsOf(page, "plugin:updater|check")).toHaveLength(1);
    await expect.poll(() => release(page, "plugin:updater|check")).toBe(1);
    await button.getByText("Verificar atualização").waitFor();
    expect((await toasts(page)).at(-1)).toEqual({ tone: "success", message: "Nenhuma atualização encontrada agora." });

    await button.click();
    await page.waitForFunction(() => window.qv.settings.toasts().length === 3);
    expect((await toasts(page)).at(-1)).toEqual({ tone: "error", message: "Não consegui verificar: error sending request: operation timed out" });

    await button.click();
    await pill(page).getByText("Atualização 5.11.0 disponível").waitFor();
    expect((await toasts(page)).at(-1)).toEqual({ tone: "success", message: "Versão 5.11.0 disponível para instalar." });

    await pill(page).click();
    await modal(page).getByRole("button", { name: "Continuar" }).click();
    await modal(page).getByRole("button", { name: "Instalar agora" }).click();
    await page.keyboard.press("Escape");
    await modal(page).waitFor({ state: "detached" });
    await button.click();
    expect((await toasts(page)).at(-1)).toEqual({ tone: "info", message: "A versão 5.11.0 já está sendo instalada." });
    expect(await callsOf(page, "plugin:updater|check")).toHaveLength(3);
    await context.close();
  });
});
