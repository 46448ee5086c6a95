// The built page in the desktop window with the stand-in bridge: what its start-up brings of the
// companion gate and the Brain update job.
import type { Browser } from "playwright-core";
import { afterAll, beforeAll, describe, expect, inject, it } from "vitest";
import { workerBrowser } from "../support/browser";
import { installFakeBridge, type FakeBridgeScript } from "../support/fake-bridge";
import { startStaticServer, type StaticServer } from "../support/static-server";

const distDir = inject("distDir");

let browser: Browser;
let server: StaticServer;

beforeAll(async () => {
  browser = await workerBrowser();
  server = await startStaticServer({ root: distDir });
});

afterAll(async () => {
  await server?.close();
});

const profile = {
  installationId: "i",
  consultancyId: "c",
  profileId: "p",
  userId: "u",
  username: "ana",
  displayName: "Ana Lima",
  consultancyName: "Consultoria Aurora",
  consultancySlug: "aurora",
  channel: "stable",
};

async function start(bridge: FakeBridgeScript, storage: Record<string, string> = {}) {
  const context = await browser.newContext();
  await context.addInitScript(
    ([entries]) => {
      for (const [key, value] of Object.entries(entries)) localStorage.setItem(key, value);
    },
    [storage] as const,
  );
  await context.addInitScript(installFakeBridge, bridge);
  const page = await context.newPage();
  await page.goto(`${server.origin}/login`);
  const calls = () => page.evaluate(() => (window as unknown as { __fakeBridgeCalls: { cmd: string; args: unknown }[] }).__fakeBridgeCalls.slice());
  return { context, page, calls };
}

describe("desktop start-up", () => {
  it("the gate stands in front of the application while the importer is missing", async () => {
    const { context, page } = await start({
      answers: { companion_status: { ok: [{ key: "importer", label: "Componente de conexão", ready: false, downloadBytes: 23_068_672 }] } },
    });
    await page.locator("[data-importer-gate]").getByRole("button", { name: "Baixar agora" }).waitFor();
    await context.close();
  });

  it("the Brain job checks the stored folder once and applies an available update", async () => {
    const { context, page, calls } = await start(
      {
        answers: {
          companion_status: { ok: [] },
          brain_status: { ok: { installed: true, root: "D:\\Brain", currentVersion: "1.0.0", availableVersion: "1.1.0", updateAvailable: true, profile } },
          update_brain: { ok: { command: "update", root: "D:\\Brain", coreVersion: "1.1.0", installedFiles: 4, backupDirectory: null, alreadyCurrent: false, profile } },
        },
      },
      { "quorvane.brain-local.path": "D:\\Brain" },
    );
    await page.getByText("Brain atualizado para 1.1.0.").waitFor();
    const brainCalls = (await calls()).filter((c) => c.cmd === "brain_status" || c.cmd === "update_brain");
    expect(brainCalls).toEqual([
      { cmd: "brain_status", args: { brainPath: "D:\\Brain" } },
      { cmd: "update_brain", args: { brainPath: "D:\\Brain" } },
    ]);
    await context.close();
  });
});
