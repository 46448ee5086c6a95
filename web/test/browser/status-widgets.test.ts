// The top strip's notification bell and execution-run indicator in Chromium, against scripted
// answers of a real HTTP server through the browser transport: states, labels, no retry, polling
// while a run is active and stopping when none is.
import type { Browser, BrowserContext, Page } from "playwright-core";
import { afterAll, beforeAll, beforeEach, describe, expect, inject, it } from "vitest";
import { workerBrowser } from "../support/browser";
import { startStaticServer, type StaticServer } from "../support/static-server";
import { mount, openWidgets } from "../support/widgets-page";

const harnessDir = inject("harnessDir");
const BELL_PATH = "/api/admin/app-notifications?unreadOnly=true&limit=100";
const RUNS_PATH = "/api/admin/proposals/execution-runs?limit=10";

let browser: Browser;
let server: StaticServer;
let context: BrowserContext;
let page: Page;

beforeAll(async () => {
  browser = await workerBrowser();
  server = await startStaticServer({ root: harnessDir });
  ({ context, page } = await openWidgets(browser, server.origin));
});

afterAll(async () => {
  await context?.close();
  await server?.close();
});

beforeEach(() => server.clearAnswers());

const json = (body: unknown, status = 200) => ({ status, headers: { "Content-Type": "application/json" }, body: JSON.stringify(body) });
const notifications = (n: number) => ({ notifications: Array.from({ length: n }, (_, i) => ({ id: `n${i}`, type: "x" })) });

describe("notification bell", () => {
  const bell = () => page.locator("a[data-bell]");

  it.each([
    ["a full list", json(notifications(100)), "count", "pelo menos 100 notificações pedem sua atenção", "100+"],
    ["one", json(notifications(1)), "count", "1 notificação pede sua atenção", "1"],
    ["none", json(notifications(0)), "zero", "Nenhuma notificação pede sua atenção", ""],
    ["an answer without a list", json({}), "unmeasured", "Não foi possível verificar as notificações agora", ""],
  ])("%s", async (_name, answer, kind, label, badge) => {
    server.answer("GET", BELL_PATH, answer);
    await mount(page, "bell");
    await expect.poll(() => bell().getAttribute("data-bell")).toBe(kind);
    expect(await bell().getAttribute("aria-label")).toBe(label);
    expect(await bell().getAttribute("title")).toBe(label);
    expect(await bell().getAttribute("href")).toBe("/notificacoes");
    expect((await bell().textContent())!.trim()).toBe(badge);
  });

  it("is loading until the answer comes, and asks only once when the request fails", async () => {
    server.answer("GET", BELL_PATH, { status: 200, headers: { "Content-Type": "application/json" }, chunks: ["", JSON.stringify(notifications(2))], chunkDelayMs: 800 });
    await mount(page, "bell");
    expect(await bell().getAttribute("aria-label")).toBe("Carregando notificações…");
    await expect.poll(() => bell().getAttribute("aria-label"), { timeout: 5000 }).toBe("2 notificações pedem sua atenção");

    server.answer("GET", BELL_PATH, json({ message: "Fora do ar." }, 503));
    const before = server.requestsTo(BELL_PATH).length;
    await mount(page, "bell");
    await expect.poll(() => bell().getAttribute("data-bell")).toBe("unmeasured");
    await page.waitForTimeout(1500);
    expect(server.requestsTo(BELL_PATH).length - before).toBe(1);
    expect(await bell().locator("[data-hatched]").count()).toBe(1);
  });
});

describe("execution-run indicator", () => {
  const run = (fields: Record<string, unknown>) => ({
    runId: "r2",
    status: "running",
    total: 5,
    counts: { queued: 3, running: 0, done: 2, failed: 0, cancelled: 0 },
    progress: { done: 2, total: 5, percent: 40 },
    scope: { label: "Lote de natal", batchId: "b1" },
    ...fields,
  });
  const finished = { runId: "r1", status: "finished", finishedAt: "2026-01-01T10:00:00Z", counts: { done: 3 }, progress: { done: 3, total: 3, percent: 100 } };
  const link = () => page.locator("[data-run-indicator] a");
  const bar = () => page.locator("[data-run-bar]");

  it("shows the first active run, polls while it runs, grows its bar and leaves when it is done", async () => {
    server.answer("GET", RUNS_PATH, json({ runs: [finished, run({})] }));
    const before = server.requestsTo(RUNS_PATH).length;
    await mount(page, "runs");
    await link().waitFor();
    expect(await link().getAttribute("href")).toBe("/execucoes");
    expect(await link().getAttribute("aria-label")).toBe("Executando 2 de 5 anúncios — abrir a fila de execução");
    expect(await link().getAttribute("title")).toBe("Lote de natal");
    expect(await link().textContent()).toBe("Executando 2 de 5");
    expect(await bar().evaluate((el) => el.style.width)).toBe("40%");

    // Asked again every 2 s while a run is active.
    await expect.poll(() => server.requestsTo(RUNS_PATH).length - before, { timeout: 8000 }).toBeGreaterThanOrEqual(3);

    server.answer("GET", RUNS_PATH, json({ runs: [run({ counts: { queued: 2, done: 3 }, progress: { done: 3, total: 5, percent: 60 } })] }));
    await expect.poll(() => link().textContent(), { timeout: 5000 }).toBe("Executando 3 de 5");
    await expect.poll(() => bar().evaluate((el) => el.style.width)).toBe("60%");

    server.answer("GET", RUNS_PATH, json({ runs: [finished, { ...finished, runId: "r2" }] }));
    await expect.poll(() => page.locator("[data-run-indicator]").count(), { timeout: 5000 }).toBe(0);
    const settled = server.requestsTo(RUNS_PATH).length;
    await page.waitForTimeout(4500);
    expect(server.requestsTo(RUNS_PATH).length).toBe(settled);
  });

  it("shows nothing without an active run, and does not retry a failure", async () => {
    server.answer("GET", RUNS_PATH, json({ runs: [finished] }));
    await mount(page, "runs");
    await page.waitForTimeout(300);
    expect(await page.locator("[data-run-indicator]").count()).toBe(0);

    server.answer("GET", RUNS_PATH, json({ message: "Erro." }, 500));
    const before = server.requestsTo(RUNS_PATH).length;
    await mount(page, "runs");
    await page.waitForTimeout(2500);
    expect(server.requestsTo(RUNS_PATH).length - before).toBe(1);
    expect(await page.locator("[data-run-indicator]").count()).toBe(0);
  });
});
