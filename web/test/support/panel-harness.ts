// The test harness page served beside the stand-in panel server, with one Chromium, for a test
// file's browser cases.
import type { Browser, Page } from "playwright-core";
import { expect } from "vitest";
import { createPanelServer, type PanelServer } from "../../../tests/fakes/panel/server.mjs";
import { launchBrowser } from "./browser";
import { startStaticServer, type StaticServer } from "./static-server";

export interface PanelHarness {
  browser: Browser;
  panel: PanelServer;
  server: StaticServer;
}

export async function startPanelHarness(root: string): Promise<PanelHarness> {
  const browser = await launchBrowser();
  const panel = createPanelServer();
  const server = await startStaticServer({ root, api: (request, response) => panel.handle(request, response) });
  return { browser, panel, server };
}

export async function stopPanelHarness({ browser, server }: Partial<PanelHarness>): Promise<void> {
  await browser?.close();
  await server?.close();
}

// Signs in through the page's own client before the app reads anything.
export async function signInOnPage(page: Page, [username, password]: [string, string]): Promise<void> {
  const signedIn = await page.evaluate(
    ([u, p]) => window.qv.settle(window.qv.panelApi.login({ server: "", workspace: "aurora", username: u, password: p })),
    [username, password],
  );
  expect(signedIn).toHaveProperty("ok");
}
