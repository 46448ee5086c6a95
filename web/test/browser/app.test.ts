// The page's skeleton in Chromium against the stand-in panel server: route guards and redirects,
// the enrolment gate, error boundaries, toasts, the request cache's retries through the real
// transport, the selected account, theme and zoom, and what sign-out clears.
import type { Page } from "playwright-core";
import type { PanelServer } from "../../../tests/fakes/panel/server.mjs";
import type { FakeBridgeScript } from "../support/fake-bridge";
import { describe, expect, it as base, throughRetries, type FixtureUser } from "../support/fixture";

interface OpenOptions {
  user?: FixtureUser;
  storage?: Record<string, string>;
  bridge?: FakeBridgeScript;
  mount?: boolean;
}

// Opens the harness at a path, signed in when asked, then mounts the app there.
const it = base.extend("open", async ({ openPage }) => async (path: string, options: OpenOptions = {}) => {
  const opened = await openPage({ path, user: options.user ?? null, storage: options.storage, bridge: options.bridge });
  if (options.mount !== false) await opened.page.evaluate(() => window.qv.app.mount());
  return opened;
});

const pathname = (page: Page) => page.evaluate(() => location.pathname);
const apiPaths = (panel: PanelServer) => panel.requests.map((r) => `${r.method} ${r.path}`);

describe("route guards", () => {
  const cases: { name: string; path: string; user?: FixtureUser; lands: string; shows: string; navKey?: string }[] = [
    { name: "signed out, a guarded screen", path: "/usuarios", lands: "/login", shows: "login" },
    { name: "a consultant on an owner screen", path: "/usuarios", user: "carla", lands: "/", shows: "home", navKey: "home" },
    { name: "an owner on an owner screen", path: "/usuarios", user: "ana", lands: "/usuarios", shows: "usuarios", navKey: "usuarios" },
    { name: "a shell-only screen, signed out", path: "/configuracoes", lands: "/configuracoes", shows: "configuracoes", navKey: "configuracoes" },
  ];

  it.for(cases)("$name", async ({ path, user, lands, shows, navKey }, { open }) => {
    const { page, errors } = await open(path, { user });
    await page.locator(`[data-screen="${shows}"]`).waitFor();
    expect(await pathname(page)).toBe(lands);
    if (navKey) expect(await page.locator(`[data-nav-key="${navKey}"] [data-screen="${shows}"]`).count()).toBe(1);
    expect(errors).toEqual([]);
  });

  it("asks for the identity once and not again after a failure", async ({ open, panel }) => {
    const { page } = await open("/usuarios");
    await page.locator('[data-screen="login"]').waitFor();
    await page.waitForTimeout(300);
    expect(apiPaths(panel).filter((p) => p === "GET /api/admin/identity")).toHaveLength(1);
  });

  it("shows the screen's title and skeletons while the identity loads", async ({ open, panel }) => {
    const release = panel.holdOn("GET", "/api/admin/identity");
    const { page } = await open("/", { user: "ana" });
    const placeholder = page.locator('[data-nav-key="home"] [role="status"][aria-label="Carregando…"]');
    await placeholder.waitFor();
    expect(await placeholder.locator("h1").textContent()).toBe("Visão geral");
    release();
    await page.locator('[data-screen="home"]').waitFor();
    expect(await placeholder.count()).toBe(0);
  });

  it.for([
    ["/decisoes", "/sinais"],
    ["/configuracoes/conectar-agente", "/conectar-agente"],
    ["/notificacoes/regras", "/automacoes"],
  ])("%s redirects to %s, replacing the history entry", async ([from, to], { open }) => {
    // Signed in as an owner, so the new address stays rather than moving on to the sign-in.
    const { page } = await open(from, { mount: false, user: "ana" });
    const before = await page.evaluate(() => history.length);
    await page.evaluate(() => window.qv.app.mount());
    await page.waitForFunction((target) => location.pathname === target, to);
    expect(await page.evaluate(() => history.length)).toBe(before);
  });

  it("an address without a screen draws the signed-in frame of its navigation entry with nothing in it", async ({ open }) => {
    const signedIn = await open("/vendas/pedidos", { user: "ana" });
    const frame = signedIn.page.locator('[data-nav-key="vendas-pedidos"]');
    // Empty, so never "visible": wait for it to be there, past the placeholder drawn in the same
    // frame while the identity loads.
    await frame.waitFor({ state: "attached" });
    await frame.locator('[role="status"]').waitFor({ state: "detached" });
    expect(await frame.innerHTML()).toBe("");
    expect(await pathname(signedIn.page)).toBe("/vendas/pedidos");
    expect(signedIn.errors).toEqual([]);
    await signedIn.close();

    const signedOut = await open("/vendas");
    await signedOut.page.waitForFunction(() => location.pathname === "/login");
    await signedOut.close();
  });

  it("the entry page's own address goes to the start, replacing the history entry", async ({ open }) => {
    const { page } = await open("/index.html", { mount: false });
    const before = await page.evaluate(() => history.length);
    await page.evaluate(() => window.qv.app.mount());
    // Signed out, the start sends on to the sign-in screen.
    await page.waitForFunction(() => location.pathname === "/login");
    expect(await page.evaluate(() => history.length)).toBe(before);
  });
});

describe("verification-code enrolment gate", () => {
  it("replaces every screen when the consultancy requires it, except the sign-in screen", async ({ open, panel }) => {
    panel.state.consultancy.requireTwoFactor = true;
    const { close, page } = await open("/", { user: "ana" });
    const gate = page.locator("[data-totp-enrolment-gate]");
    await gate.waitFor();
    expect(await gate.locator("h1").textContent()).toBe("Verificação em duas etapas obrigatória");
    expect(await gate.locator("p").first().textContent()).toBe(
      "Consultoria Aurora exige 2FA para todo mundo. Ative agora para continuar usando o Quorvane — leva menos de um minuto.",
    );
    expect(await page.locator('[data-screen="home"]').count()).toBe(0);
    await close();

    panel.requests.length = 0;
    const login = await open("/login", { user: "ana" });
    await login.page.locator('[data-screen="login"]').waitFor();
    await login.page.waitForTimeout(300);
    expect(apiPaths(panel)).not.toContain("GET /api/admin/identity");
    await login.close();
  });

  it("lets the screen through when enrolment is not required", async ({ open }) => {
    const { page } = await open("/", { user: "ana" });
    await page.locator('[data-screen="home"]').waitFor();
    expect(await page.locator("[data-totp-enrolment-gate]").count()).toBe(0);
  });
});

describe("error boundaries", () => {
  it("a screen that fails to draw leaves a card that can redraw it", async ({ open }) => {
    const { page } = await open("/quebra", { user: "ana", mount: false });
    await page.evaluate(() => {
      window.qv.app.switches().breakScreen = true;
      window.qv.app.mount();
    });
    const card = page.locator("[data-render-error]");
    await card.waitFor();
    expect(await card.locator("h2").textContent()).toBe("Esta tela não pôde ser desenhada");
    expect(await card.textContent()).toContain(
      "O erro é do aplicativo, não dos seus dados: nada foi enviado ao Mercado Livre e nada foi alterado. A janela continua sua — dá para fechar, minimizar e mover normalmente pela barra de título.",
    );
    expect(await card.locator(".font-mono").textContent()).toBe("Falha ao desenhar o gráfico.");

    await page.getByRole("button", { name: "Tentar desenhar de novo" }).click();
    await card.waitFor();
    await page.evaluate(() => (window.qv.app.switches().breakScreen = false));
    await page.getByRole("button", { name: "Tentar desenhar de novo" }).click();
    await page.locator('[data-screen="quebra"]').waitFor();
  });

  it("a failing screen does not hold the card after the user goes elsewhere", async ({ open }) => {
    const { page } = await open("/quebra", { user: "ana", mount: false });
    await page.evaluate(() => {
      window.qv.app.switches().breakScreen = true;
      window.qv.app.mount();
    });
    await page.locator("[data-render-error]").waitFor();
    await page.evaluate(() => {
      history.pushState(null, "", "/configuracoes");
      dispatchEvent(new PopStateEvent("popstate"));
    });
    await page.locator('[data-screen="configuracoes"]').waitFor();
    expect(await page.locator("[data-render-error]").count()).toBe(0);
  });

  it("in the desktop window, a failure above the screens keeps the window's bar and buttons", async ({ open }) => {
    const { page } = await open("/login", { bridge: {}, mount: false });
    await page.evaluate(() => {
      window.qv.app.switches().breakTitleBar = true;
      window.qv.app.mount();
    });
    const bar = page.locator("[data-window-bar]");
    await bar.waitFor();
    expect(await bar.getAttribute("data-quorvane-drag-region")).toBe("");
    expect(await bar.locator("span").textContent()).toBe("Quorvane");
    expect(await page.locator("[data-render-error] .font-mono").textContent()).toBe("Barra de título quebrada.");
    // Each button loads the window module on first use: wait for each call before the next click,
    // so the order checked is the order clicked.
    const callCount = () => page.evaluate(() => (window as unknown as { __fakeBridgeCalls: unknown[] }).__fakeBridgeCalls.length);
    // A press on the bar itself (not on a button) asks the shell to move the window.
    await bar.locator("span").dispatchEvent("mousedown", { button: 0 });
    await expect.poll(callCount).toBe(1);
    let expected = 1;
    for (const name of ["Minimizar janela", "Maximizar ou restaurar janela", "Fechar janela"]) {
      await page.getByRole("button", { name }).click();
      await expect.poll(callCount).toBe(++expected);
    }
    const calls = await page.evaluate(() => (window as unknown as { __fakeBridgeCalls: unknown[] }).__fakeBridgeCalls);
    expect(calls).toEqual([
      { cmd: "plugin:window|start_dragging", args: { label: "main" } },
      { cmd: "plugin:window|minimize", args: { label: "main" } },
      { cmd: "plugin:window|toggle_maximize", args: { label: "main" } },
      { cmd: "plugin:window|close", args: { label: "main" } },
    ]);
  });
});

describe("toasts", () => {
  it("a failed write shows its subject and the server's message until dismissed", async ({ open, panel }) => {
    panel.failOn("PUT", "/api/admin/accounts/acc-1/product-costs", { status: 503, body: { message: "Serviço em manutenção." } });
    const { page } = await open("/", { user: "ana" });
    await page.getByRole("button", { name: "Salvar custo" }).click();
    const alert = page.locator('[data-toast-viewport] [role="alert"] [data-toast]');
    await alert.waitFor();
    expect(await alert.textContent()).toContain("Custo do MLB1: Serviço em manutenção.");
    expect(await alert.textContent()).toContain("Erro");
    expect(apiPaths(panel).filter((p) => p.startsWith("PUT "))).toHaveLength(1);

    await page.evaluate(() => {
      window.qv.app.toast.success("Custo salvo.", "MLB1");
      window.qv.app.toast.info("Sincronização pedida.");
    });
    expect(await page.locator('[data-toast-viewport] [role="status"] [data-toast]').count()).toBe(2);
    await page.getByRole("button", { name: "Dispensar todos (3)" }).click();
    await page.waitForFunction(() => window.qv.app.getToasts().length === 0);
    // They leave with their exit motion.
    await page.waitForFunction(() => document.querySelectorAll("[data-toast]").length === 0);

    await page.evaluate(() => window.qv.app.toast.error("Falhou."));
    await page.getByRole("button", { name: "Fechar notificação" }).click();
    await page.waitForFunction(() => window.qv.app.getToasts().length === 0);
    expect(await page.getByRole("button", { name: /Dispensar todos/ }).count()).toBe(0);
  });
});

describe("request cache", () => {
  it("retries a query through the transport by its status: 404 once, 429 and 503 four times", async ({ open, panel }) => {
    panel.failOn("GET", "/api/admin/sync-center", { status: 503 });
    panel.failOn("GET", "/api/admin/diagnostics", { status: 429 });
    panel.failOn("GET", "/api/admin/capability-catalog", { status: 404 });
    const { page } = await open("/login", { user: "ana" });
    // Marks the page when all three have settled, so the retries' pauses can pass on its clock.
    const settled = page.evaluate(() =>
      Promise.all(
        [
          ["sync-center", () => window.qv.panelApi.syncCenter()],
          ["diagnostics", () => window.qv.panelApi.diagnostics()],
          ["capability-catalog", () => window.qv.panelApi.capabilityCatalog()],
        ].map(([key, call]) => window.qv.settle(window.qv.app.fetchWithPolicy(key as string, call as () => Promise<unknown>))),
      ).finally(() => document.body.setAttribute("data-settled", "")),
    );
    await throughRetries(page, page.locator("body[data-settled]"));
    const results = await settled;
    expect(results.map((r) => r.err?.status)).toEqual([503, 429, 404]);
    const count = (path: string) => apiPaths(panel).filter((p) => p === `GET ${path}`).length;
    expect([count("/api/admin/sync-center"), count("/api/admin/diagnostics"), count("/api/admin/capability-catalog")]).toEqual([4, 4, 1]);
  });
});

describe("selected account", () => {
  it("migrates the legacy key, shows the picker and keeps a new choice", async ({ open }) => {
    const { page } = await open("/", {
      user: "ana",
      storage: { "quorvane.ads.account": "acc-2", "quorvane.financial.account": "acc-1" },
    });
    const selected = page.locator("[data-selected]");
    await page.waitForFunction(() => document.querySelector("[data-selected]")?.getAttribute("data-selected") === "acc-2");
    expect(await selected.textContent()).toBe("Loja Centro (LOJACENTRO) | Casa & Jardim (CASAJARDIM)");
    const stored = () =>
      page.evaluate(() => ["quorvane.active-account", "quorvane.ads.account", "quorvane.financial.account"].map((k) => localStorage.getItem(k)));
    expect(await stored()).toEqual(["acc-2", null, null]);

    const picker = page.getByLabel("Conta");
    expect(await picker.locator("option").allTextContents()).toEqual([
      "Loja Centro (LOJACENTRO) · MELI 123456789",
      "Casa & Jardim (CASAJARDIM) · MELI 987654321 — Erro de sincronização",
    ]);
    const badge = page.locator('[data-screen="home"] [data-tone="negative"]');
    expect(await badge.textContent()).toBe("Erro de sincronização");

    await picker.selectOption("acc-1");
    await page.waitForFunction(() => document.querySelector("[data-selected]")?.getAttribute("data-selected") === "acc-1");
    expect(await badge.count()).toBe(0);
    expect(await stored()).toEqual(["acc-1", null, null]);
  });

  it("falls back to the first account when the stored one is gone", async ({ open }) => {
    const { page } = await open("/", { user: "ana", storage: { "quorvane.active-account": "acc-9" } });
    await page.waitForFunction(() => document.querySelector("[data-selected]")?.getAttribute("data-selected") === "acc-1");
  });
});

describe("theme and zoom", () => {
  it("applies and stores the theme; system is the key's absence, read when applied", async ({ open }) => {
    const { page } = await open("/login");
    const state = () =>
      page.evaluate(() => ({ dark: document.documentElement.classList.contains("dark"), stored: localStorage.getItem("quorvane.theme"), choice: window.qv.app.readThemeChoice() }));
    await page.evaluate(() => window.qv.app.applyTheme("dark"));
    expect(await state()).toEqual({ dark: true, stored: "dark", choice: "dark" });
    await page.emulateMedia({ colorScheme: "light" });
    await page.evaluate(() => window.qv.app.applyTheme("system"));
    expect(await state()).toEqual({ dark: false, stored: null, choice: "system" });
    // A later change of the system's scheme is not followed until a choice is applied again.
    await page.emulateMedia({ colorScheme: "dark" });
    expect((await state()).dark).toBe(false);
    await page.evaluate(() => window.qv.app.applyTheme("system"));
    expect((await state()).dark).toBe(true);
  });

  it("in the desktop window sets the web view's zoom, and a refusal there keeps the level", async ({ open }) => {
    const { page } = await open("/login", { bridge: { answers: { "plugin:webview|set_webview_zoom": { err: "recusado" } } } });
    await page.evaluate(() => window.qv.app.setZoomLevel("large"));
    const calls = await page.evaluate(() => (window as unknown as { __fakeBridgeCalls: unknown[] }).__fakeBridgeCalls);
    expect(calls).toEqual([{ cmd: "plugin:webview|set_webview_zoom", args: { value: 1.5 } }]);
    expect(await page.evaluate(() => [localStorage.getItem("quorvane.zoom"), window.qv.app.readZoomLevel()])).toEqual(["large", "large"]);
    await page.evaluate(() => localStorage.setItem("quorvane.zoom", "gigante"));
    expect(await page.evaluate(() => window.qv.app.readZoomLevel())).toBe("normal");
  });
});

describe("sign-out", () => {
  // Local records as earlier visits leave them, including the Brain vault's databases.
  async function seed(page: Page) {
    await page.evaluate(async () => {
      const entries: Record<string, string> = {
        "quorvane.theme": "dark",
        "quorvane.zoom": "large",
        "quorvane.active-account": "acc-1",
        "quorvane-chat-draft-t1": "rascunho",
        "quorvane.brain-local.path": "/home/ana/Documentos/Quorvane",
        "quorvane.importador-local.history": "[]",
        "outro.app": "fica",
      };
      for (const [key, value] of Object.entries(entries)) localStorage.setItem(key, value);
      const put = (name: string, store: string, record: Record<string, unknown>) =>
        new Promise<void>((resolve, reject) => {
          const request = indexedDB.open(name, 1);
          request.onupgradeneeded = () => request.result.createObjectStore(store, { keyPath: "key" });
          request.onerror = () => reject(request.error);
          request.onsuccess = () => {
            const db = request.result;
            const tx = db.transaction(store, "readwrite");
            tx.objectStore(store).put(record);
            tx.oncomplete = () => {
              db.close();
              resolve();
            };
          };
        });
      await put("quorvane-brain-vault", "object-base", { key: "o1", content: "nota em claro" });
      await put("quorvane-brain-vault-session", "session", { key: "current", lastActivityAt: Date.now() });
      await put("quorvane-brain-share", "device-keys", { key: "dev-1" });
    });
  }

  const databases = (page: Page) => page.evaluate(async () => (await indexedDB.databases()).map((d) => d.name).sort());

  it.for([
    ["the server ends the session", false],
    ["the server fails to end it", true],
  ])("%s: goes to sign-in and leaves only theme, zoom and other programs' data", async ([, logoutFails], { open, panel }) => {
    if (logoutFails) panel.failOn("DELETE", "/api/desktop/session", { status: 500 });
    const { page } = await open("/", { user: "ana", mount: false });
    await seed(page);
    await page.evaluate(() => window.qv.app.mount());
    await page.locator('[data-screen="home"]').waitFor();
    expect(await page.evaluate(() => window.qv.app.cachedKeys())).toContainEqual(["identity"]);

    await page.getByRole("button", { name: "Sair" }).click();
    await page.locator('[data-screen="login"]').waitFor();
    await page.waitForFunction(async () => !(await indexedDB.databases()).some((d) => d.name === "quorvane-brain-vault-session"));

    const sent = apiPaths(panel);
    // Nothing asks for the leaving user's data once the session is over.
    expect(sent.slice(sent.indexOf("DELETE /api/desktop/session") + 1)).toEqual([]);
    expect(await pathname(page)).toBe("/login");
    const kept = await page.evaluate(() => Object.fromEntries(Object.keys(localStorage).map((k) => [k, localStorage.getItem(k)])));
    expect(kept).toEqual({ "quorvane.theme": "dark", "quorvane.zoom": "large", "outro.app": "fica" });
    expect(await page.evaluate(() => window.qv.app.cachedKeys())).toEqual([]);
    expect(await databases(page)).toEqual(["quorvane-brain-share"]);
  });

  it("clearing at sign-in leaves the Brain vault's databases alone", async ({ open }) => {
    const { page } = await open("/login", { mount: false });
    await seed(page);
    await page.evaluate(() => window.qv.app.clearLocalSession());
    expect(await page.evaluate(() => Object.keys(localStorage).sort())).toEqual(["outro.app", "quorvane.theme", "quorvane.zoom"]);
    expect(await databases(page)).toEqual(["quorvane-brain-share", "quorvane-brain-vault", "quorvane-brain-vault-session"]);
  });
});
