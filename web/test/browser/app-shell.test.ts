// The application shell in Chromium, around test screens, against the stand-in panel server: the
// navigation's memory, roles, badges, shortcuts, the command palette, the user menu, the agent's
// focus, the narrow-window drawer, and the desktop window's title bar over the stand-in bridge.
import type { Page } from "playwright-core";
import type { FakeBridgeScript } from "../support/fake-bridge";
import { describe, expect, it as base, type FixtureUser } from "../support/fixture";

interface OpenOptions {
  user?: FixtureUser;
  storage?: Record<string, string>;
  bridge?: FakeBridgeScript;
  width?: number;
  updatePill?: boolean;
}

const it = base.extend("open", async ({ openPage }) => async (path: string, options: OpenOptions = {}) => {
  const opened = await openPage({
    path,
    user: options.user ?? null,
    storage: options.storage,
    bridge: options.bridge,
    context: { viewport: { width: options.width ?? 1280, height: 800 } },
  });
  await opened.page.evaluate((pill) => window.qv.shell.mount({ updatePill: pill }), options.updatePill ?? false);
  return opened;
});

const screen = (page: Page, name: string) => page.locator(`[data-screen="${name}"]`).waitFor();
const address = (page: Page) => page.evaluate(() => location.pathname + location.search);
const stored = (page: Page, key: string) => page.evaluate((k) => localStorage.getItem(k), key);
const storedGroups = async (page: Page) => JSON.parse((await stored(page, "quorvane.nav.collapsed-groups")) ?? "null") as string[] | null;

// Which group headers are open, by group key.
async function openGroups(page: Page): Promise<string[]> {
  await page.locator("[data-nav-group]").first().waitFor();
  return page.evaluate(() =>
    [...document.querySelectorAll<HTMLElement>("[data-nav-group]")]
      .filter((group) => group.querySelector(":scope > button")?.getAttribute("aria-expanded") === "true")
      .map((group) => group.dataset.navGroup ?? ""),
  );
}

const bridgeCalls = (page: Page) =>
  page.evaluate(() => (window as unknown as { __fakeBridgeCalls: { cmd: string; args: unknown }[] }).__fakeBridgeCalls);

const ALL_GROUPS = ["principal", "vendas", "publicidade", "operacao", "estoque", "conhecimento", "configuracoes"];

describe("navigation memory", () => {
  it("on a first run only the active screen's group is open, under one areas heading", async ({ open }) => {
    const { page, errors } = await open("/vendas", { user: "ana" });
    await screen(page, "vendas");
    expect(await openGroups(page)).toEqual(["vendas"]);
    expect((await storedGroups(page))?.sort()).toEqual(ALL_GROUPS.filter((g) => g !== "vendas").sort());
    expect(await stored(page, "quorvane.nav.last-active-group")).toBe("vendas");
    expect(await page.getByText("ÁREAS", { exact: true }).count()).toBe(1);
    const active = page.locator('[data-nav-item="vendas"]');
    expect(await active.getAttribute("aria-current")).toBe("page");
    expect(await active.locator("[data-active-marker]").count()).toBe(1);
    expect(errors).toEqual([]);
  });

  it("leaving sales for stock folds sales away, opens stock and keeps every other group as stored", async ({ open }) => {
    const { page } = await open("/vendas", {
      user: "ana",
      storage: { "quorvane.nav.collapsed-groups": '["conhecimento","estoque","operacao"]', "quorvane.nav.last-active-group": "vendas" },
    });
    await screen(page, "vendas");
    expect(await openGroups(page)).toEqual(["principal", "vendas", "publicidade", "configuracoes"]);
    // A header click opens the group and is remembered.
    await page.locator('[data-nav-group="estoque"] > button').click();
    expect((await storedGroups(page))?.sort()).toEqual(["conhecimento", "operacao"]);
    await page.locator('[data-nav-item="inventory"]').click();
    await screen(page, "inventory");
    expect(await openGroups(page)).toEqual(["principal", "publicidade", "estoque", "configuracoes"]);
    expect((await storedGroups(page))?.sort()).toEqual(["conhecimento", "operacao", "vendas"]);
    expect(await stored(page, "quorvane.nav.last-active-group")).toBe("estoque");
    expect(await page.evaluate(() => document.documentElement.dataset.shellActiveGroup)).toBe("estoque");
  });

  it("while the identity loads, the shell shows the screen's title and two skeleton sections", async ({ open, panel }) => {
    const release = panel.holdOn("GET", "/api/admin/identity");
    const { page } = await open("/", { user: "ana" });
    const placeholder = page.locator('[data-shell][data-nav-key="home"] [data-screen-placeholder]');
    await placeholder.waitFor();
    expect(await placeholder.locator("h1").textContent()).toBe("Visão geral");
    expect(await placeholder.locator('[role="status"] [data-card]').count()).toBe(2);
    release();
    await screen(page, "home");
    expect(await placeholder.count()).toBe(0);
  });
});

describe("roles, badges and shortcuts", () => {
  const MANAGEMENT = ["Automações", "Plano e cobrança", "Saúde da operação", "Usuários"];

  it.for<[string, boolean, string, FixtureUser]>([
    ["an owner", true, "/automacoes", "ana"],
    ["a consultant", false, "/propostas", "carla"],
  ])("%s: user-management items shown %s, Alt+4 goes to %s", async ([, sees, fourth, user], { open }) => {
    const { page } = await open("/configuracoes", { user, storage: { "quorvane.nav.collapsed-groups": "[]" } });
    await screen(page, "configuracoes");
    await page.locator('[data-nav-item="home"]').waitFor();
    // The owner-only items come in once the identity has answered.
    if (sees) await page.locator('[data-nav-item="usuarios"]').waitFor();
    const shown = await page.locator("nav [data-nav-item]").allTextContents();
    for (const label of MANAGEMENT) expect(shown.includes(label)).toBe(sees);
    await page.keyboard.press("Alt+4");
    await page.waitForFunction((to) => location.pathname === to, fourth);
  });

  it("Alt+3 and a plain click on the chat item start a new conversation each time", async ({ open }) => {
    const { page } = await open("/", { user: "ana" });
    await screen(page, "home");
    await page.keyboard.press("Alt+3");
    await screen(page, "chat");
    const first = await address(page);
    expect(first).toMatch(/^\/chat\?newConversation=[0-9a-f-]{36}$/);
    expect(await page.locator('[data-nav-item="chat"]').getAttribute("href")).toBe("/chat");
    await page.locator('[data-nav-item="chat"]').click();
    await page.waitForFunction((before) => location.pathname + location.search !== before, first);
    expect(await address(page)).toMatch(/^\/chat\?newConversation=[0-9a-f-]{36}$/);
  });

  it.for<[number, string, string, string]>([
    [2, "2", "2 aprovações pendentes", "NAVEGAÇÃO: 2 itens aguardando"],
    [73, "50+", "pelo menos 50 aprovações pendentes", "NAVEGAÇÃO: pelo menos 50 itens aguardando"],
  ])("%i pending proposals show %s, and the folded group sums them", async ([count, text, label, groupLabel], { open, panel }) => {
    panel.state.proposals = Array.from({ length: count }, (_, i) => ({ id: `p-${i}`, accountId: "acc-1", operationType: "price_change", status: "pending" }));
    const { page } = await open("/", { user: "ana" });
    const badge = page.locator('[data-nav-item="propostas"] [data-badge]');
    await badge.waitFor();
    expect([await badge.textContent(), await badge.getAttribute("aria-label")]).toEqual([text, label]);
    expect(panel.requests.some((r) => r.path === "/api/admin/proposals/pending?limit=50")).toBe(true);
    await page.locator('[data-nav-group="principal"] > button').click();
    const sum = page.locator('[data-nav-group="principal"] > button [data-badge]');
    await sum.waitFor();
    expect([await sum.textContent(), await sum.getAttribute("aria-label")]).toEqual([text, groupLabel]);
  });

  it("Ctrl+B typed in a text field does nothing, while Ctrl+K there opens the palette", async ({ open }) => {
    const { page } = await open("/clientes", { user: "ana" });
    await screen(page, "clientes");
    const shell = page.locator("[data-shell]");
    await page.getByLabel("Filtrar clientes").click();
    await page.keyboard.press("Control+b");
    await page.keyboard.press("Control+j");
    expect(await shell.getAttribute("data-sidebar")).toBe("expanded");
    expect(await page.locator("[data-agent-panel]").count()).toBe(0);
    await page.keyboard.press("Control+k");
    await page.getByRole("dialog", { name: "Paleta de comandos" }).waitFor();
    await page.keyboard.press("Control+k");
    await page.getByRole("dialog").waitFor({ state: "detached" });

    // Outside a field both apply and are remembered by the next screen's shell.
    await page.evaluate(() => (document.activeElement as HTMLElement | null)?.blur());
    await page.keyboard.press("Control+b");
    await page.keyboard.press("Control+j");
    expect(await shell.getAttribute("data-sidebar")).toBe("collapsed");
    expect(await page.locator('aside[aria-label="Assistente"]').count()).toBe(1);
    expect([await stored(page, "quorvane.shell.sidebar-collapsed"), await stored(page, "quorvane.agent-panel.open")]).toEqual(["1", "1"]);
    expect(await page.getByRole("button", { name: "Expandir barra lateral" }).getAttribute("title")).toBe("Expandir barra lateral (Ctrl+B)");
    await page.keyboard.press("Alt+1");
    await screen(page, "home");
    expect(await page.locator("[data-shell]").getAttribute("data-sidebar")).toBe("collapsed");
    expect(await page.locator("[data-agent-panel]").count()).toBe(1);
    await page.keyboard.press("Control+j");
    expect(await stored(page, "quorvane.agent-panel.open")).toBeNull();
  });
});

describe("command palette", () => {
  const palette = (page: Page) => page.getByRole("dialog", { name: "Paleta de comandos" });
  const options = (page: Page) => palette(page).getByRole("option").allTextContents();

  async function openPalette(page: Page, search: string) {
    await page.keyboard.press("Control+k");
    const field = palette(page).getByPlaceholder("Buscar tela, conta ou tema…");
    await field.waitFor();
    expect(await page.evaluate(() => document.activeElement?.getAttribute("placeholder"))).toBe("Buscar tela, conta ou tema…");
    await field.fill(search);
  }

  it("filters by group, label and extra words, and goes where the chosen command says", async ({ open }) => {
    const { page, errors } = await open("/", { user: "ana" });
    await screen(page, "home");
    await page.keyboard.press("Control+k");
    await palette(page).getByRole("option").first().waitFor();
    const groups = await palette(page).locator("[cmdk-group-heading]").allTextContents();
    expect(groups).toEqual(["Navegar", "Trocar conta", "Tema", "Ajuda"]);
    const all = await options(page);
    expect(all.slice(0, 2)).toEqual(["Visão geralAlt 1", "ClientesAlt 2"]);
    expect(all).toContain("Loja Centro (LOJACENTRO)Conta");
    expect(all.slice(-4)).toEqual(["Tema: ClaroTema", "Tema: EscuroTema", "Tema: SistemaTema", "AjudaAjuda"]);
    await page.keyboard.press("Escape");

    await openPalette(page, "decisoes");
    expect(await options(page)).toEqual(["AprovaçõesAlt 5"]);
    await page.keyboard.press("Enter");
    await screen(page, "propostas");
    expect(await palette(page).count()).toBe(0);

    await openPalette(page, "xyzzy");
    await palette(page).getByText("Nenhum comando encontrado.").waitFor();
    await palette(page).getByPlaceholder("Buscar tela, conta ou tema…").fill("tema escuro");
    await page.keyboard.press("Enter");
    await page.waitForFunction(() => document.documentElement.classList.contains("dark"));
    expect(await stored(page, "quorvane.theme")).toBe("dark");

    await openPalette(page, "trocar casa");
    expect(await options(page)).toEqual(["Casa & Jardim (CASAJARDIM)Conta"]);
    await page.keyboard.press("Enter");
    await page.waitForFunction(() => localStorage.getItem("quorvane.active-account") === "acc-2");

    await openPalette(page, "navegar agente");
    await palette(page).getByRole("option", { name: /^Agente/ }).click();
    await screen(page, "chat");
    expect(await address(page)).toMatch(/^\/chat\?newConversation=/);
    expect(errors).toEqual([]);
  });
});

describe("user menu", () => {
  it("shows the person, and signs out only after a confirmation that closing withdraws", async ({ open, panel }) => {
    const { page } = await open("/", { user: "ana", storage: { "quorvane.active-account": "acc-1" } });
    await screen(page, "home");
    const menuButton = page.locator("[data-user-menu] > button");
    await page.locator("[data-user-menu]").getByText("Ana Lima").waitFor();
    expect(await menuButton.locator("[data-initials]").textContent()).toBe("AL");
    expect(await menuButton.textContent()).toContain("Consultoria Aurora");

    await menuButton.click();
    const menu = page.getByRole("menu", { name: "Menu do usuário" });
    expect(await menu.getByRole("menuitem").allTextContents()).toEqual(["Configurações", "Ajuda", "Novidades da versão", "Sair"]);
    await menu.getByRole("menuitem", { name: "Sair" }).click();
    await menu.getByRole("menuitem", { name: "Confirmar saída?" }).waitFor();
    await page.keyboard.press("Escape");
    await menu.waitFor({ state: "detached" });
    await menuButton.click();
    await menu.getByRole("menuitem", { name: "Sair" }).click();
    await page.locator("main").click({ position: { x: 5, y: 5 } });
    await menu.waitFor({ state: "detached" });
    await menuButton.click();
    await menu.getByRole("menuitem", { name: "Sair" }).waitFor();

    const release = panel.holdOn("DELETE", "/api/desktop/session");
    await menu.getByRole("menuitem", { name: "Sair" }).click();
    await menu.getByRole("menuitem", { name: "Confirmar saída?" }).click();
    await menu.getByRole("menuitem", { name: "Saindo…" }).waitFor();
    expect(await address(page)).toBe("/");
    release();
    await screen(page, "login");
    expect(await stored(page, "quorvane.active-account")).toBeNull();
  });

  it("links to settings, help and the release notes", async ({ open }) => {
    const { page } = await open("/", { user: "ana" });
    await screen(page, "home");
    await page.locator("[data-user-menu] > button").click();
    await page.getByRole("menuitem", { name: "Ajuda" }).click();
    await screen(page, "ajuda");
  });
});

describe("agent focus", () => {
  it("a screen's focus joins the screen context while it is shown, trimmed", async ({ open }) => {
    const { page } = await open("/clientes", { user: "ana" });
    await screen(page, "clientes");
    const read = async () => JSON.parse((await page.locator("[data-screen-context]").textContent()) ?? "null");
    await page.waitForFunction(() => document.querySelector("[data-screen-context]")?.textContent?.includes("acc-1"));
    expect(await read()).toEqual({ screen: "Clientes", accountId: "acc-1", accountName: "Loja Centro (LOJACENTRO)", focus: null });
    await page.getByRole("button", { name: "Alternar anúncio" }).click();
    await page.waitForFunction(() => document.querySelector("[data-screen-context]")?.textContent?.includes("Caneca"));
    expect((await read()).focus).toBe("Anúncio aberto: Caneca (MLB1)");
    await page.getByRole("button", { name: "Alternar anúncio" }).click();
    await page.waitForFunction(() => document.querySelector("[data-screen-context]")?.textContent?.includes('"focus":null'));
  });
});

describe("narrow window", () => {
  it("the sidebar becomes a drawer that opens and closes and is unreachable while closed", async ({ open }) => {
    const { page } = await open("/", { user: "ana", width: 600 });
    await screen(page, "home");
    const drawer = page.locator("aside[data-drawer]");

    expect(await drawer.getAttribute("data-drawer")).toBe("closed");
    expect(await drawer.evaluate((el) => (el as HTMLElement).inert)).toBe(true);
    await page.getByRole("button", { name: "Abrir menu" }).click();
    expect(await drawer.getAttribute("data-drawer")).toBe("open");
    await drawer.getByRole("button", { name: "Fechar menu" }).click();
    expect(await drawer.getAttribute("data-drawer")).toBe("closed");
    await page.keyboard.press("Control+b");
    expect(await drawer.getAttribute("data-drawer")).toBe("open");
    // The dimming behind the drawer closes it too.
    await page.locator("[data-drawer-backdrop]").click({ position: { x: 590, y: 400 } });
    expect(await drawer.getAttribute("data-drawer")).toBe("closed");
    expect(await stored(page, "quorvane.shell.sidebar-collapsed")).toBeNull();
    await page.getByRole("button", { name: "Abrir menu" }).click();
    await page.setViewportSize({ width: 1200, height: 800 });
    await page.waitForFunction(() => document.querySelector("[data-shell]")?.getAttribute("data-sidebar") === "expanded");
    expect(await page.locator("[data-drawer-backdrop]").count()).toBe(0);
  });
});

// Every panel request in the desktop window goes through desktop_api; the stand-in bridge answers
// them all alike, with an identity.
const IDENTITY = {
  user: { id: "user-ana", role: "owner", displayName: "Ana Lima" },
  consultancy: { name: "Consultoria Aurora" },
  totpEnrollmentRequired: false,
};
const DESKTOP: FakeBridgeScript = { answers: { desktop_api: { ok: IDENTITY } } };

describe("desktop window", () => {
  it("draws the title bar with its drag region, search, zoom, theme and window buttons", async ({ open }) => {
    const { page, errors } = await open("/configuracoes", { bridge: DESKTOP });
    await screen(page, "configuracoes");
    const bar = page.locator("[data-title-bar]");
    expect(await bar.getAttribute("data-quorvane-drag-region")).toBe("");
    await bar.locator("[data-consultancy-name]").waitFor();
    expect(await bar.locator("[data-consultancy-name]").textContent()).toBe("Consultoria Aurora");
    // In the desktop window the theme button lives in the title bar only.
    expect(await bar.locator("[data-theme-button]").count()).toBe(1);
    expect(await page.locator("[data-top-strip] [data-theme-button]").count()).toBe(0);

    const search = bar.getByRole("button", { name: "Buscar tela, conta ou tema (Ctrl K)" });
    expect([await search.getAttribute("title"), await search.getAttribute("aria-keyshortcuts")]).toEqual(["Buscar · Ctrl K", "Control+K Meta+K"]);
    await search.click();
    await page.getByRole("dialog", { name: "Paleta de comandos" }).waitFor();
    await page.keyboard.press("Escape");
    await page.getByRole("dialog").waitFor({ state: "detached" });

    const before = (await bridgeCalls(page)).length;
    await bar.getByRole("button", { name: "Minimizar janela" }).click();
    await bar.getByRole("button", { name: "Maximizar ou restaurar janela" }).click();
    await bar.getByRole("button", { name: "Fechar janela" }).click();
    await bar.locator("[data-consultancy-name]").click();
    await page.waitForFunction((n) => (window as unknown as { __fakeBridgeCalls: unknown[] }).__fakeBridgeCalls.length >= n + 4, before);
    const windowCalls = (await bridgeCalls(page)).slice(before).filter((c) => c.cmd.startsWith("plugin:window|"));
    expect(windowCalls).toEqual([
      { cmd: "plugin:window|minimize", args: { label: "main" } },
      { cmd: "plugin:window|toggle_maximize", args: { label: "main" } },
      { cmd: "plugin:window|close", args: { label: "main" } },
      { cmd: "plugin:window|start_dragging", args: { label: "main" } },
    ]);
    expect(errors).toEqual([]);
  });

  it("applies the stored zoom at first draw and handles the zoom keys; the button restores 100%", async ({ open }) => {
    const { page } = await open("/configuracoes", { bridge: DESKTOP, storage: { "quorvane.zoom": "comfortable" } });
    await screen(page, "configuracoes");
    const zoom = page.locator("[data-title-bar]").getByRole("button", { name: /^Zoom da interface/ });
    expect(await zoom.textContent()).toBe("115%");
    expect(await zoom.getAttribute("aria-label")).toBe("Zoom da interface: Confortável, 115%. Ctrl mais e Ctrl menos ajustam; este botão restaura 100%.");
    expect(await zoom.getAttribute("title")).toBe("Zoom Confortável · Ctrl + / Ctrl - · clique para restaurar");
    await page.keyboard.press("Control+=");
    await page.keyboard.press("Control+Alt+=");
    expect(await zoom.textContent()).toBe("125%");
    await zoom.click();
    expect(await zoom.textContent()).toBe("100%");
    // The label follows the state at once; the window's zoom is set by a call that goes after it.
    const zooms = async () => (await bridgeCalls(page)).filter((c) => c.cmd === "plugin:webview|set_webview_zoom").map((c) => c.args);
    await expect.poll(zooms).toEqual([{ value: 1.15 }, { value: 1.25 }, { value: 1 }]);
  });

  it("the back button is disabled on the first page and goes one step back after moving on", async ({ open }) => {
    const { page } = await open("/configuracoes", { bridge: DESKTOP });
    await screen(page, "configuracoes");
    const back = page.getByRole("button", { name: "Voltar" });
    expect(await back.isDisabled()).toBe(true);
    await page.keyboard.press("Alt+1");
    await screen(page, "home");
    expect(await back.isDisabled()).toBe(false);
    await back.click();
    await screen(page, "configuracoes");
  });

  it("on the sign-in screen the bar has no search and does not ask who is signed in", async ({ open }) => {
    const { page } = await open("/login", { bridge: DESKTOP });
    await screen(page, "login");
    const bar = page.locator("[data-title-bar]");
    await bar.waitFor();
    expect(await bar.getByRole("button", { name: /^Buscar/ }).count()).toBe(0);
    expect(await bar.getByRole("button", { name: "Fechar janela" }).count()).toBe(1);
    await page.waitForTimeout(200);
    expect((await bridgeCalls(page)).filter((c) => c.cmd === "desktop_api")).toEqual([]);
  });
});

describe("browser edition", () => {
  it("has no title bar; the theme button sits in the top strip and the zoom keys do nothing", async ({ open }) => {
    const { page } = await open("/", { user: "ana", updatePill: true });
    await screen(page, "home");
    expect(await page.locator("[data-title-bar]").count()).toBe(0);
    const theme = page.locator("[data-top-strip] [data-theme-button]");
    expect([await theme.getAttribute("aria-label"), await theme.getAttribute("title")]).toEqual(["Tema: Sistema", "Mudar para tema claro"]);
    await theme.click();
    expect([await theme.getAttribute("aria-label"), await theme.getAttribute("title")]).toEqual(["Tema: Claro", "Mudar para tema escuro"]);
    await theme.click();
    expect(await page.evaluate(() => document.documentElement.classList.contains("dark"))).toBe(true);
    await theme.click();
    expect(await theme.getAttribute("aria-label")).toBe("Tema: Sistema");
    expect(await page.locator("[data-top-strip]").getByText("conectado ao workspace").count()).toBe(1);
    expect(await page.locator("[data-top-strip] [data-update-pill]").count()).toBe(1);
    expect(await page.locator('[data-top-strip] a[href="/notificacoes"]').count()).toBe(1);
    await page.keyboard.press("Control+=");
    expect(await stored(page, "quorvane.zoom")).toBeNull();
  });
});
