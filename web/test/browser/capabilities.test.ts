// The capability catalogue of the built page in Chromium against the stand-in panel: search, the
// way each capability is reached, and the hand-over to the chat.
import type { Page } from "playwright-core";
import { describe, expect, it as base, throughRetries } from "../support/fixture";

const it = base.extend("open", async ({ openPage, distServer }) => async (): Promise<Page> => {
  const { page } = await openPage({ server: distServer, user: "carla", context: { serviceWorkers: "block", reducedMotion: "reduce" } });
  await page.goto(distServer.origin + "/capacidades");
  return page;
});

const screen = (page: Page) => page.locator('[data-screen="capacidades"]');
const row = (page: Page, name: string) => screen(page).locator(`[data-capability="${name}"]`);

describe("capabilities", () => {
  it("shows the counts, links only page addresses and filters on every keystroke ignoring accents", async ({ open }) => {
    const page = await open();
    await row(page, "stock_overview").waitFor();
    await screen(page).getByText("5 capacidades · 1 só pelo chat · 3 com tela").waitFor();
    expect(await row(page, "stock_overview").getByRole("link", { name: "Abrir tela →" }).getAttribute("href")).toBe("/inventory");
    // A route with a parameter and a route that is not an address of the page are text, never links.
    expect(await row(page, "account_detail").getByRole("link").count()).toBe(0);
    expect(await row(page, "account_detail").getByText("/clientes/$accountId").getAttribute("title")).toBe(
      "Esta tela abre a partir de uma conta ou de um caso específico, não direto do menu.",
    );
    expect(await row(page, "outside_link").getByRole("link").count()).toBe(0);
    await row(page, "pause_listing").getByText("Executa no ML").waitFor();
    await row(page, "pause_listing").getByText("Só pelo chat").waitFor();

    const search = screen(page).getByLabel("Buscar capacidade");
    await search.fill("ESTOQUÉ");
    await expect.poll(() => screen(page).locator("[data-capability]").count()).toBe(1);
    expect(await screen(page).locator('[data-capability-group="estoque"] [data-group-count]').textContent()).toBe("1 de 3");
    expect(await screen(page).locator('[data-capability-group="conversa"]').count()).toBe(0);
    await search.fill("nada disso");
    await screen(page).getByText("Nenhuma capacidade com esse termo").waitFor();
    await search.fill("");
    expect(await screen(page).locator('[data-capability-group="estoque"] [data-group-count]').textContent()).toBe("3");

    await row(page, "stock_overview").getByRole("link", { name: "Abrir tela →" }).click();
    await page.waitForURL((url) => url.pathname === "/inventory");
  });

  it("asks the chat for a capability without a screen, with no origin proposal", async ({ open }) => {
    const page = await open();
    await row(page, "pause_listing").getByRole("button", { name: "Pedir no chat" }).click();
    await page.waitForURL((url) => url.pathname === "/chat");
    const stored = await page.evaluate(() => Object.entries(localStorage).filter(([, v]) => v.includes("Pausar anúncio")));
    expect(stored.map(([, text]) => text)).toEqual([
      'Preciso de "Pausar anúncio" (ferramenta pause_listing). Esta capacidade ainda não tem tela no Quorvane — pode executar para mim e me explicar o resultado?',
    ]);
    expect(await page.evaluate(() => Object.keys(localStorage).filter((k) => k.toLowerCase().includes("origin")))).toEqual([]);
  });

  it("shows the error panel with the server's code when the catalogue fails", async ({ open, panel }) => {
    panel.failOn("GET", "/api/admin/capability-catalog", { status: 500, body: { message: "Catálogo indisponível.", code: "catalog_down" } });
    const page = await open();
    await throughRetries(page, screen(page).getByText("Catálogo indisponível."));
    await screen(page).getByText("500 · catalog_down").waitFor();
  });

  it("an unreadable catalogue fails in its place; a readable one draws mistyped fields as absent and says what it left out", async ({ open, panel }) => {
    type Body = Record<string, any>;
    panel.malformOn("GET", "/api/admin/capability-catalog", (body: Body) => ({ ...body, groups: "estoque, conversa" }), { times: 1 });
    panel.malformOn("GET", "/api/admin/capability-catalog", (body: Body) => {
      body.total = "5";
      const [stock, talk] = body.groups;
      stock.total = null;
      Object.assign(stock.capabilities[0], { title: 7, summary: ["x"], surfaceKind: { kind: "tela" } });
      stock.capabilities[1].route = 42;
      stock.capabilities.push({ title: "Sem nome", route: "/x" });
      delete talk.key;
      return body;
    });
    const page = await open();
    await screen(page).getByText("A API retornou uma resposta inválida.").waitFor();
    await screen(page).getByLabel("Buscar capacidade").waitFor();
    await page.getByRole("navigation", { name: "Navegação principal" }).waitFor();

    await page.reload();
    const overview = row(page, "stock_overview");
    await overview.waitFor();
    await screen(page).getByText("— capacidades · 1 só pelo chat · 3 com tela").waitFor();
    expect(await overview.innerText()).not.toMatch(/undefined|NaN|\[object Object\]/);
    await overview.getByText("—", { exact: true }).waitFor();
    expect(await overview.locator("[data-tone]").count()).toBe(0);
    expect(await overview.getByRole("link", { name: "Abrir tela →" }).getAttribute("href")).toBe("/inventory");
    // Without its route the account screen offers nothing to open; the group keeps its total absent.
    expect(await row(page, "account_detail").getByText("/clientes/$accountId").count()).toBe(0);
    expect(await screen(page).locator('[data-capability-group="estoque"] [data-group-count]').textContent()).toBe("—");
    // The group without a key and the nameless capability are left out, and counted.
    expect(await screen(page).locator("[data-capability-group]").count()).toBe(1);
    await screen(page).getByText("2 registros ficaram de fora porque vieram incompletos do servidor.").waitFor();
  });
});

describe("capabilities demonstration", () => {
  it("pages the sample rows with no request, ignores an unknown stored density and hands the selection to the chat", async ({ openPage, distServer, panel }) => {
    const { page } = await openPage({ server: distServer, user: null, context: { serviceWorkers: "block", reducedMotion: "reduce" } });
    await page.goto(distServer.origin + "/");
    await page.evaluate(() => localStorage.setItem("quorvane.dev-capacidades-lista.density", "spacious"));
    const before = panel.requests.length;
    await page.goto(distServer.origin + "/dev/capacidades-lista");
    const demo = page.locator('[data-screen="dev-capacidades-lista"]');
    await demo.getByRole("button", { name: "(alternar: comfortable)" }).waitFor();
    await demo.getByLabel("Buscar anúncio de exemplo").fill("mlb");
    await expect.poll(() => demo.locator("tbody tr").count()).toBe(3);
    await demo.getByLabel("Selecionar Frigideira wok 28cm").check();
    await demo.getByRole("button", { name: "Próxima página" }).first().click();
    await expect.poll(() => demo.locator("tbody tr").count()).toBe(2);
    await demo.getByLabel("Selecionar Conjunto de facas profissionais").check();
    await demo.getByRole("button", { name: "(alternar: comfortable)" }).click();
    expect(await page.evaluate(() => localStorage.getItem("quorvane.dev-capacidades-lista.density"))).toBe("compact");
    // The frame's own sign-in probe aside, the screen asks for nothing. What the start page asked
    // (its frame, before the probe's answer) can reach the panel late: its referer tells it apart.
    const fromDemo = (referer: string | string[] | undefined) => typeof referer !== "string" || referer.startsWith(distServer.origin + "/dev/capacidades-lista");
    expect(panel.requests.slice(before).filter((r) => r.path.startsWith("/api/") && r.path !== "/api/admin/identity" && fromDemo(r.headers.referer))).toEqual([]);
    await demo.getByRole("button", { name: "Analisar 2 no chat" }).click();
    await page.waitForURL((url) => url.pathname === "/chat" || url.pathname === "/login");
    const text = await page.evaluate(() => Object.values(localStorage).find((v) => v.startsWith("Analisar 2 anúncios")));
    expect(text).toBe("Analisar 2 anúncios (tela: Dev · Demonstração de capacidades F9).\nAnúncios: MLB1002, MLB1005.");
  });
});
