// A built page served beside the stand-in panel server, with the worker's Chromium: the shared
// fixture's harness (fixture.ts), and a start of its own for a file that serves another page.
import type { Browser } from "playwright-core";
import { createPanelServer, type PanelServer } from "../../../tests/fakes/panel/server.mjs";
import { workerBrowser } from "./browser";
import { startStaticServer, type StaticServer } from "./static-server";

export interface PanelHarness {
  browser: Browser;
  panel: PanelServer;
  server: StaticServer;
}

export async function startPanelHarness(root: string): Promise<PanelHarness> {
  const browser = await workerBrowser();
  const panel = createPanelServer();
  const server = await startStaticServer({ root, api: (request, response) => panel.handle(request, response) });
  return { browser, panel, server };
}

export async function stopPanelHarness({ browser, server }: Partial<PanelHarness>): Promise<void> {
  await browser?.close();
  await server?.close();
}
