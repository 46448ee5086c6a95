// Opens the widgets harness page in a fresh browser context and mounts one scene.
import type { Browser, BrowserContext, Page } from "playwright-core";
import { installFakeBridge, type FakeBridgeScript } from "./fake-bridge";

export interface WidgetsPageOptions {
  bridge?: FakeBridgeScript;
  viewport?: { width: number; height: number };
  reducedMotion?: "reduce" | "no-preference";
  storage?: Record<string, string>;
}

export async function openWidgets(browser: Browser, origin: string, options: WidgetsPageOptions = {}): Promise<{ context: BrowserContext; page: Page }> {
  const context = await browser.newContext({
    acceptDownloads: true,
    viewport: options.viewport ?? { width: 1280, height: 800 },
    reducedMotion: options.reducedMotion ?? "no-preference",
  });
  if (options.bridge) await context.addInitScript(installFakeBridge, options.bridge);
  if (options.storage) {
    await context.addInitScript((entries: Record<string, string>) => {
      // Only on the first load, so a reload sees what the page itself stored.
      if (sessionStorage.getItem("seeded")) return;
      sessionStorage.setItem("seeded", "1");
      for (const [key, value] of Object.entries(entries)) localStorage.setItem(key, value);
    }, options.storage);
  }
  const page = await context.newPage();
  await page.goto(`${origin}/widgets.html`);
  await page.waitForFunction(() => document.documentElement.dataset.widgetsReady === "1");
  return { context, page };
}

export function mount(page: Page, scene: string, props: Record<string, unknown> = {}): Promise<void> {
  return page.evaluate(([name, value]) => window.widgets.mount(name as string, value as Record<string, unknown>), [scene, props] as const);
}

export interface BridgeCall {
  cmd: string;
  args: Record<string, unknown>;
}

export function bridgeCalls(page: Page): Promise<BridgeCall[]> {
  return page.evaluate(() => (window as unknown as { __fakeBridgeCalls: BridgeCall[] }).__fakeBridgeCalls);
}
