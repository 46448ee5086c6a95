// The built page in Chromium: theme before first paint, the inline script under the shell's kind of
// policy, screen addresses, the service worker, design tokens and reduced motion.
import { readFileSync } from "node:fs";
import { join } from "node:path";
import type { Browser, BrowserContext, Page } from "playwright-core";
import { afterAll, beforeAll, describe, expect, inject, it } from "vitest";
import { inlineScriptHashes } from "../../scripts/inline-script-hashes.mjs";
import { workerBrowser } from "../support/browser";
import { installFakeBridge } from "../support/fake-bridge";
import { startStaticServer, type StaticServer } from "../support/static-server";

const distDir = inject("distDir");

// The shell's policy (no script-src of its own) plus the page's inline script hashes.
const shellPolicy = (extraScriptSources: string[]) =>
  [
    "default-src 'self'",
    "img-src 'self' data:",
    "style-src 'self'",
    `script-src 'self' ${extraScriptSources.join(" ")}`.trim(),
  ].join("; ");

let browser: Browser;
let server: StaticServer;
let unhashedServer: StaticServer;

beforeAll(async () => {
  browser = await workerBrowser();
  server = await startStaticServer({ root: distDir, policyFor: (html) => shellPolicy(inlineScriptHashes(html)) });
  unhashedServer = await startStaticServer({ root: distDir, policyFor: () => shellPolicy([]) });
});

afterAll(async () => {
  await server?.close();
  await unhashedServer?.close();
});

interface PageOptions {
  colorScheme?: "light" | "dark";
  reducedMotion?: "reduce" | "no-preference";
  storage?: Record<string, string>;
  desktop?: boolean;
}

async function openContext(options: PageOptions = {}): Promise<{ context: BrowserContext; page: Page; errors: string[] }> {
  const context = await browser.newContext({
    colorScheme: options.colorScheme ?? "light",
    reducedMotion: options.reducedMotion ?? "no-preference",
  });
  // The html element's classes at the moment <body> is parsed: nothing can have been painted yet.
  await context.addInitScript(() => {
    const observer = new MutationObserver(() => {
      if (document.body) {
        (window as unknown as { __classAtBody: string }).__classAtBody = document.documentElement.className;
        observer.disconnect();
      }
    });
    observer.observe(document, { childList: true, subtree: true });
  });
  if (options.storage) {
    await context.addInitScript((entries) => {
      for (const [key, value] of Object.entries(entries)) localStorage.setItem(key, value);
    }, options.storage);
  }
  if (options.desktop) await context.addInitScript(installFakeBridge, {});
  const page = await context.newPage();
  const errors: string[] = [];
  page.on("pageerror", (error) => errors.push(error.message));
  page.on("console", (message) => {
    if (message.type() === "error") errors.push(message.text());
  });
  return { context, page, errors };
}

const classAtBody = (page: Page) => page.evaluate(() => (window as unknown as { __classAtBody?: string }).__classAtBody);

describe("pre-paint theme", () => {
  const cases = [
    { name: "stored light, system dark", stored: "light", system: "dark", dark: false },
    { name: "stored dark, system light", stored: "dark", system: "light", dark: true },
    { name: "nothing stored, system dark", stored: undefined, system: "dark", dark: true },
    { name: "nothing stored, system light", stored: undefined, system: "light", dark: false },
    { name: "unknown value, system dark", stored: "sepia", system: "dark", dark: true },
  ] as const;

  it("follows the stored choice, else the system, before the first paint", async () => {
    const { context, page, errors } = await openContext();
    await page.goto(server.origin + "/");
    for (const { name, stored, system, dark } of cases) {
      await page.emulateMedia({ colorScheme: system });
      await page.evaluate((value) => {
        if (value === undefined) localStorage.removeItem("quorvane.theme");
        else localStorage.setItem("quorvane.theme", value);
      }, stored);
      await page.reload();
      const before = await classAtBody(page);
      expect(before?.split(" ").includes("dark"), name).toBe(dark);
      const canvas = await page.evaluate(() => getComputedStyle(document.body).backgroundColor);
      expect(canvas, name).toBe(dark ? "oklch(0.17 0.006 70)" : "oklch(0.965 0.006 85)");
    }
    expect(errors).toEqual([]);
    await context.close();
  });

  it("removes the retired colour key at start and leaves other keys", async () => {
    const { context, page } = await openContext({ storage: { "quorvane.cor": "violeta", "quorvane.zoom": "large" } });
    await page.goto(server.origin + "/");
    const stored = await page.evaluate(() => ({ cor: localStorage.getItem("quorvane.cor"), zoom: localStorage.getItem("quorvane.zoom") }));
    expect(stored).toEqual({ cor: null, zoom: "large" });
    await context.close();
  });

  it("runs under the shell's policy only when its hash is admitted", async () => {
    const built = readFileSync(join(distDir, "index.html"), "utf8");
    const written = JSON.parse(readFileSync(join(distDir, "..", "build-meta", "csp-hashes.json"), "utf8"));
    expect(written).toEqual({ "/index.html": inlineScriptHashes(built) });
    expect(written["/index.html"]).toHaveLength(1);

    for (const [target, runs] of [[server, true], [unhashedServer, false]] as const) {
      const { context, page } = await openContext({ colorScheme: "dark" });
      await page.addInitScript(() => {
        document.addEventListener("securitypolicyviolation", (e) => {
          const list = ((window as unknown as { __violations?: string[] }).__violations ??= []);
          list.push(`${e.violatedDirective} ${e.blockedURI}`);
        });
      });
      await page.goto(target.origin + "/");
      await page.locator("[data-app-root]").waitFor();
      const violations = await page.evaluate(() => (window as unknown as { __violations?: string[] }).__violations ?? []);
      expect(await classAtBody(page)).toBe(runs ? "dark" : "");
      expect(violations.length === 0).toBe(runs);
      await context.close();
    }
  });
});

describe("addresses", () => {
  it("a direct load of any screen's address shows the application", async () => {
    const { context, page, errors } = await openContext();
    for (const path of ["/", "/vendas", "/vendas/pedidos", "/clientes/conta-1", "/index.html"]) {
      const response = await page.goto(server.origin + path);
      expect(response?.status(), path).toBe(200);
      expect(response?.headers()["content-type"], path).toContain("text/html");
      await page.locator("[data-app-root]").waitFor();
      expect(await page.title(), path).toBe("Quorvane");
    }
    expect(errors).toEqual([]);
    await context.close();
  });

  it("declares the entry page's metadata and loads both font families", async () => {
    const { context, page } = await openContext();
    await page.goto(server.origin + "/");
    const head = await page.evaluate(async () => {
      await document.fonts.load('16px "Space Grotesk Variable"', "Quorvane");
      const probe = document.createElement("code");
      probe.className = "font-mono";
      probe.textContent = "0123";
      document.body.append(probe);
      await document.fonts.load('16px "JetBrains Mono Variable"', "0123");
      return {
        lang: document.documentElement.lang,
        manifest: document.querySelector('link[rel="manifest"]')?.getAttribute("href"),
        themeColor: document.querySelector('meta[name="theme-color"]')?.getAttribute("content"),
        icon: document.querySelector('link[rel="icon"]')?.getAttribute("href"),
        touchIcon: document.querySelector('link[rel="apple-touch-icon"]')?.getAttribute("href"),
        sans: document.fonts.check('16px "Space Grotesk Variable"'),
        mono: document.fonts.check('16px "JetBrains Mono Variable"'),
        bodyFont: getComputedStyle(document.body).fontFamily,
      };
    });
    expect(head).toEqual({
      lang: "pt-BR",
      manifest: "/manifest.webmanifest",
      themeColor: "#0a1411",
      icon: "/icons/icon-32.png",
      touchIcon: "/icons/icon-180.png",
      sans: true,
      mono: true,
      bodyFont: '"Space Grotesk Variable", "Space Grotesk", "Segoe UI", system-ui, sans-serif',
    });
    await context.close();
  });
});

describe("service worker", () => {
  it("is never registered in the desktop window", async () => {
    // A server of its own: the other tests' pages register the worker on theirs, at times of their own.
    const own = await startStaticServer({ root: distDir });
    const { context, page } = await openContext({ desktop: true });
    await page.goto(own.origin + "/vendas");
    await page.locator("[data-app-root]").waitFor();
    await page.waitForTimeout(500);
    expect(await page.evaluate(() => navigator.serviceWorker.getRegistrations().then((r) => r.length))).toBe(0);
    expect(own.requestsTo("/sw.js")).toHaveLength(0);
    await context.close();
    await own.close();
  });

  it("serves network first, falls back to the cache offline, and never caches API, writes or errors", async () => {
    const sw = await startStaticServer({ root: distDir });
    const { context, page } = await openContext();
    try {
      await page.goto(sw.origin + "/");
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null);

      const get = (path: string, method = "GET") =>
        page.evaluate(
          ([p, m]) => fetch(p, { method: m }).then(async (r) => `${r.status} ${await r.text()}`, (e) => `failed ${e.name}`),
          [path, method],
        );

      sw.answer("GET", "/probe/file.txt", { status: 200, body: "v1" });
      sw.answer("GET", "/probe/missing.txt", { status: 404, body: "not here" });
      sw.answer("GET", "/probe/broken.txt", { status: 503, body: "down" });
      sw.answer("GET", "/api/admin/probe", { status: 200, body: "api" });
      sw.answer("POST", "/probe/file.txt", { status: 200, body: "posted" });

      expect(await get("/probe/file.txt")).toBe("200 v1");
      sw.answer("GET", "/probe/file.txt", { status: 200, body: "v2" });
      expect(await get("/probe/file.txt")).toBe("200 v2"); // network first, not the cached v1
      expect(await get("/probe/missing.txt")).toBe("404 not here");
      expect(await get("/probe/broken.txt")).toBe("503 down");
      expect(await get("/api/admin/probe")).toBe("200 api");
      expect(await get("/probe/file.txt", "POST")).toBe("200 posted");

      // The copy is stored without being awaited: wait for it.
      await page.waitForFunction(() => caches.match("/probe/file.txt").then((r) => r !== undefined));
      const cached = await page.evaluate(async () => {
        const cache = await caches.open("quorvane-pwa-v1");
        return (await cache.keys()).map((r) => new URL(r.url).pathname).filter((p) => p.startsWith("/probe") || p.startsWith("/api"));
      });
      expect(cached).toEqual(["/probe/file.txt"]);

      sw.offline = true;
      expect(await get("/probe/file.txt")).toBe("200 v2");
      expect(await get("/probe/missing.txt")).toBe("failed TypeError");
      expect(await get("/api/admin/probe")).toBe("failed TypeError");
      expect(await get("/probe/file.txt", "POST")).toBe("failed TypeError");
    } finally {
      await context.close();
      await sw.close();
    }
  });

  it("deletes other caches when it activates", async () => {
    const sw = await startStaticServer({ root: distDir });
    const { context, page } = await openContext();
    try {
      await page.goto(sw.origin + "/");
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
      await page.evaluate(async () => {
        await caches.open("quorvane-pwa-v0");
        const registration = await navigator.serviceWorker.getRegistration();
        await registration?.unregister();
      });
      await page.reload();
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
      await page.waitForFunction(() => caches.keys().then((k) => !k.includes("quorvane-pwa-v0")));
      expect(await page.evaluate(() => caches.keys())).not.toContain("quorvane-pwa-v0");
    } finally {
      await context.close();
      await sw.close();
    }
  });
});

describe("design tokens", () => {
  // Every colour token; only --on-accent keeps its value in the dark theme.
  const colourTokens = [
    "canvas", "surface", "surface-2", "ink", "muted", "line", "line-strong", "accent", "accent-strong",
    "accent-ink", "accent-line", "negative", "warning", "positive", "unmeasured-ink", "unmeasured-hatch",
    "unmeasured-field", "shell-sidebar-top", "shell-sidebar-bottom", "shell-sidebar-edge", "shell-edge",
    "shell-ink", "shell-muted", "on-sidebar", "shell-active", "shell-marker", "shell-glow-near", "shell-glow-far",
    "data-1", "data-2", "data-3", "data-4", "data-5", "data-6", "data-7", "data-8", "mesh-line",
    "mesh-line-strong", "elevacao-1", "elevacao-2",
  ].map((name) => `--${name}`);

  // Each token resolved on a probe element, so var() references are followed.
  const readTokens = (page: Page, names: string[]) =>
    page.evaluate((list) => {
      const probe = document.createElement("div");
      document.body.append(probe);
      const values: Record<string, string> = {};
      for (const name of list) {
        probe.style.setProperty("color", `var(${name})`);
        probe.style.setProperty("box-shadow", `var(${name})`);
        const style = getComputedStyle(probe);
        values[name] = name.startsWith("--elevacao") ? style.boxShadow : style.color;
      }
      probe.remove();
      return values;
    }, names);

  it("switching to dark changes every colour token at once", async () => {
    const { context, page } = await openContext({ storage: { "quorvane.theme": "light" } });
    await page.goto(server.origin + "/");
    const light = await readTokens(page, [...colourTokens, "--on-accent"]);
    await page.evaluate(() => document.documentElement.classList.add("dark"));
    const dark = await readTokens(page, [...colourTokens, "--on-accent"]);
    for (const name of colourTokens) {
      expect(light[name], name).not.toBe("");
      expect(light[name], name).not.toBe("none");
      expect(dark[name], name).not.toBe(light[name]);
    }
    expect(dark["--on-accent"]).toBe(light["--on-accent"]);
    expect(await page.evaluate(() => getComputedStyle(document.documentElement).colorScheme)).toBe("dark");
    await context.close();
  });

  it.each([
    ["reduce", "none"],
    ["no-preference", "qv-pulse"],
  ] as const)("with reduced motion %s an animation becomes %s", async (reducedMotion, animationName) => {
    const { context, page } = await openContext({ reducedMotion });
    await page.goto(server.origin + "/");
    const style = await page.evaluate(async () => {
      const sheet = new CSSStyleSheet();
      await sheet.replace(".probe { animation: qv-pulse 1600ms infinite; transition: opacity 400ms; }");
      document.adoptedStyleSheets = [...document.adoptedStyleSheets, sheet];
      const probe = document.createElement("div");
      probe.className = "probe";
      document.body.append(probe);
      const s = getComputedStyle(probe);
      return { animationName: s.animationName, transitionDuration: s.transitionDuration };
    });
    expect(style.animationName).toBe(animationName);
    expect(style.transitionDuration).toBe(reducedMotion === "reduce" ? "0s" : "0.4s");
    await context.close();
  });
});
