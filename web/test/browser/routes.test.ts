// The built page's routes in Chromium against the stand-in panel: every built address draws its
// screen from its own module, the guard of an address holds whether or not its screen is built, a
// module that fails to load leaves the frame with a retry, and pointing at an entry preloads it.
import type { Browser, BrowserContext, Page } from "playwright-core";
import { afterAll, beforeAll, beforeEach, describe, expect, inject, it } from "vitest";
import type { PanelServer } from "../../../tests/fakes/panel/server.mjs";
import type { StaticServer } from "../support/static-server";
import { startPanelHarness, stopPanelHarness } from "../support/panel-harness";

const distDir = inject("distDir");

let browser: Browser;
let panel: PanelServer;
let server: StaticServer;

beforeAll(async () => {
  ({ browser, panel, server } = await startPanelHarness(distDir));
});

afterAll(async () => {
  await stopPanelHarness({ browser, server });
});

beforeEach(() => panel.reset());

const contexts: BrowserContext[] = [];
afterAll(async () => {
  await Promise.all(contexts.map((c) => c.close()));
});

// A browser-edition page, signed in through the panel's session endpoint when a user is given.
// The service worker is kept out so that the test sees every module request.
async function open(user?: [string, string]): Promise<Page> {
  const context = await browser.newContext({ serviceWorkers: "block" });
  contexts.push(context);
  if (user) {
    const answer = await context.request.post(`${server.origin}/api/desktop/session`, {
      data: { workspace: "aurora", username: user[0], password: user[1] },
      headers: { "X-Quorvane-Admin": "1" },
    });
    expect(answer.ok()).toBe(true);
  }
  return context.newPage();
}

const ANA: [string, string] = ["ana", "senha-da-ana"];
const CARLA: [string, string] = ["carla", "senha-da-carla"];
const pathname = (page: Page) => page.evaluate(() => location.pathname);

describe("built screens", () => {
  it.each([
    ["/importador-local", '[data-screen="importador-local"]', "importer-screen-"],
    ["/configuracoes", '[data-screen="configuracoes"]', "settings-screen-"],
    ["/novidades", '[data-screen="novidades"]', "release-notes-screen-"],
  ])("%s draws its screen in the frame, from its own module", async (path, screen, module) => {
    const page = await open(ANA);
    const modules: string[] = [];
    page.on("request", (request) => modules.push(new URL(request.url()).pathname));
    await page.goto(server.origin + path);
    await page.locator(`[data-shell] main ${screen}`).waitFor();
    expect(modules.some((m) => m.startsWith(`/assets/${module}`))).toBe(true);
  });

  it("signed out, the sign-in and sign-up screens draw without the frame", async () => {
    const page = await open();
    await page.goto(`${server.origin}/login`);
    await page.getByRole("heading", { name: "Entrar no Quorvane" }).waitFor();
    await page.goto(`${server.origin}/signup`);
    await page.getByRole("heading", { name: "Criar conta" }).first().waitFor();
    expect(await page.locator("[data-shell]").count()).toBe(0);
  });

  it("the motion tokens reach the root element, used by a utility or not", async () => {
    const page = await open();
    await page.goto(`${server.origin}/login`);
    const tokens = await page.evaluate(() =>
      ["--ease-out", "--ease-in", "--ease-in-out", "--ease-spring", "--ease-linear"].map((name) => getComputedStyle(document.documentElement).getPropertyValue(name).trim()),
    );
    expect(tokens).toEqual(["cubic-bezier(0, 0, .2, 1)", "cubic-bezier(.4, 0, 1, 1)", "cubic-bezier(.4, 0, .2, 1)", "cubic-bezier(.34, 1.56, .64, 1)", "linear"]);
  });

  it("an address whose screen is not built draws its frame with an empty main area", async () => {
    const page = await open(ANA);
    await page.goto(`${server.origin}/vendas/categorias`);
    await page.locator('[data-shell][data-nav-key="vendas-categorias"]').waitFor();
    await expect.poll(() => page.locator("[data-shell] main").innerText()).toBe("");
  });
});

describe("guards of addresses", () => {
  it.each(["/usuarios", "/automacoes", "/saude-operacao", "/plano-cobranca"])("a consultant opening %s lands on /", async (path) => {
    const page = await open(CARLA);
    await page.goto(server.origin + path);
    await expect.poll(() => pathname(page)).toBe("/");
    await page.locator('[data-shell][data-nav-key="home"]').waitFor();
  });

  it("an owner stays on /usuarios; signed out, a guarded address goes to /login", async () => {
    const owner = await open(ANA);
    await owner.goto(`${server.origin}/usuarios`);
    await owner.locator('[data-shell][data-nav-key="usuarios"]').waitFor();
    expect(await pathname(owner)).toBe("/usuarios");
    const nobody = await open();
    await nobody.goto(`${server.origin}/vendas`);
    await expect.poll(() => pathname(nobody)).toBe("/login");
  });
});

describe("loading a screen's module", () => {
  it("a failed load shows the retry inside the frame, and the retry draws the screen", async () => {
    const page = await open(ANA);
    let refuse = true;
    let asked = 0;
    await page.route("**/assets/settings-screen-*.js", (route) => {
      asked += 1;
      return refuse ? route.abort() : route.continue();
    });
    await page.goto(`${server.origin}/configuracoes`);
    const card = page.locator("[data-shell] main [data-render-error]");
    await card.getByText("Não foi possível carregar esta tela.").waitFor();
    await page.getByRole("navigation", { name: "Navegação principal" }).waitFor();
    // The failure is shown, not asked again and again.
    expect(asked).toBe(1);
    refuse = false;
    await card.getByRole("button", { name: "Tentar desenhar de novo" }).click();
    await page.locator('[data-shell] main [data-screen="configuracoes"]').waitFor();
    expect(await card.count()).toBe(0);
  });

  it("pointing at a navigation entry loads its module before the click", async () => {
    const page = await open(ANA);
    await page.goto(`${server.origin}/configuracoes`);
    await page.locator('[data-screen="configuracoes"]').waitFor();
    const importer = page.waitForRequest((request) => new URL(request.url()).pathname.startsWith("/assets/importer-screen-"));
    await page.locator('[data-nav-item="importador-local"]').hover();
    await importer;
    expect(await pathname(page)).toBe("/configuracoes");
  });
});
