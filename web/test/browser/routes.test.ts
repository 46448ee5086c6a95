// The built page's routes in Chromium against the stand-in panel: every built address draws its
// screen from its own module, the guard of an address holds whether or not its screen is built, a
// module that fails to load leaves the frame with a retry, and pointing at an entry preloads it.
import type { Page } from "playwright-core";
import { describe, expect, it as base, type FixtureUser } from "../support/fixture";
import { SCREEN_ROUTES } from "@/app/screens";
import { ADDRESSES } from "@/frame/navigation";

// An address of the signed-in frame that no screen is built for yet, while there is one.
const UNBUILT = ADDRESSES.find((a) => a.guard === "signed-in" && !a.path.includes(":") && !SCREEN_ROUTES.some((r) => r.path === a.path));

// A browser-edition page of the built page, signed in as the user given; the service worker is
// kept out so that the test sees every module request.
const it = base
  .extend("origin", async ({ distServer }) => distServer.origin)
  .extend("open", async ({ openPage, distServer }) => async (user: FixtureUser | null = null): Promise<Page> => {
    const { page } = await openPage({ server: distServer, user, context: { serviceWorkers: "block" } });
    return page;
  });

const pathname = (page: Page) => page.evaluate(() => location.pathname);

describe("built screens", () => {
  it.for([
    ["/importador-local", '[data-screen="importador-local"]', "importer-screen-"],
    ["/configuracoes", '[data-screen="configuracoes"]', "settings-screen-"],
    ["/novidades", '[data-screen="novidades"]', "release-notes-screen-"],
  ] as const)("%s draws its screen in the frame, from its own module", async ([path, screen, module], { open, origin }) => {
    const page = await open("ana");
    const modules: string[] = [];
    page.on("request", (request) => modules.push(new URL(request.url()).pathname));
    await page.goto(origin + path);
    await page.locator(`[data-shell] main ${screen}`).waitFor();
    expect(modules.some((m) => m.startsWith(`/assets/${module}`))).toBe(true);
  });

  it("signed out, the sign-in and sign-up screens draw without the frame", async ({ open, origin }) => {
    const page = await open();
    await page.goto(`${origin}/login`);
    await page.getByRole("heading", { name: "Entrar no Quorvane" }).waitFor();
    await page.goto(`${origin}/signup`);
    await page.getByRole("heading", { name: "Criar conta" }).first().waitFor();
    expect(await page.locator("[data-shell]").count()).toBe(0);
  });

  it("the motion tokens reach the root element, used by a utility or not", async ({ open, origin }) => {
    const page = await open();
    await page.goto(`${origin}/login`);
    const tokens = await page.evaluate(() =>
      ["--ease-out", "--ease-in", "--ease-in-out", "--ease-spring", "--ease-linear"].map((name) => getComputedStyle(document.documentElement).getPropertyValue(name).trim()),
    );
    expect(tokens).toEqual(["cubic-bezier(0, 0, .2, 1)", "cubic-bezier(.4, 0, 1, 1)", "cubic-bezier(.4, 0, .2, 1)", "cubic-bezier(.34, 1.56, .64, 1)", "linear"]);
  });

  it.skipIf(!UNBUILT)("an address whose screen is not built draws its frame with an empty main area", async ({ open, origin }) => {
    const page = await open("ana");
    await page.goto(`${origin}${UNBUILT!.path}`);
    await page.locator(`[data-shell][data-nav-key="${UNBUILT!.navKey}"]`).waitFor();
    await expect.poll(() => page.locator("[data-shell] main").innerText()).toBe("");
  });
});

describe("guards of addresses", () => {
  it.for(["/usuarios", "/automacoes", "/saude-operacao", "/plano-cobranca"])("a consultant opening %s lands on /", async (path, { open, origin }) => {
    const page = await open("carla");
    await page.goto(origin + path);
    await expect.poll(() => pathname(page)).toBe("/");
    await page.locator('[data-shell][data-nav-key="home"]').waitFor();
  });

  it("an owner stays on /usuarios; signed out, a guarded address goes to /login", async ({ open, origin }) => {
    const owner = await open("ana");
    await owner.goto(`${origin}/usuarios`);
    await owner.locator('[data-shell][data-nav-key="usuarios"]').waitFor();
    expect(await pathname(owner)).toBe("/usuarios");
    const nobody = await open();
    await nobody.goto(`${origin}/vendas`);
    await expect.poll(() => pathname(nobody)).toBe("/login");
  });
});

describe("loading a screen's module", () => {
  it("a failed load shows the retry inside the frame, and the retry draws the screen", async ({ open, origin }) => {
    const page = await open("ana");
    let refuse = true;
    let asked = 0;
    await page.route("**/assets/settings-screen-*.js", (route) => {
      asked += 1;
      return refuse ? route.abort() : route.continue();
    });
    await page.goto(`${origin}/configuracoes`);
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

  it("pointing at a navigation entry loads its module before the click", async ({ open, origin }) => {
    const page = await open("ana");
    await page.goto(`${origin}/configuracoes`);
    await page.locator('[data-screen="configuracoes"]').waitFor();
    const importer = page.waitForRequest((request) => new URL(request.url()).pathname.startsWith("/assets/importer-screen-"));
    await page.locator('[data-nav-item="importador-local"]').hover();
    await importer;
    expect(await pathname(page)).toBe("/configuracoes");
  });
});
