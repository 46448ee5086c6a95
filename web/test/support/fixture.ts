// The browser tests' shared fixture: per Vitest worker one Chromium and one page server with the
// stand-in panel mounted; per test fresh browser contexts in a time zone, optionally at a fixed
// time, signed in as a user of the stand-in panel or signed out, the panel reset, and every
// screen the test opens checked with axe unless the run has checked it already in that role.
//
//   describe("as a consultant at a fixed time", () => {
//     it.override({ user: "carla", timezoneId: "UTC", clock: "2026-12-05T13:00:00Z" });
//     it("...", async ({ openPage, panel }) => { const { page } = await openPage({ path: "/" }); … });
//   });
//
// For a whole file, override on the file's own `it.extend(...)`: the files of a worker share this
// module, so an override at the top of a file on this `it` would reach the files run after it.
import type { BrowserContext, BrowserContextOptions, Locator, Page } from "playwright-core";
import { inject, test as base } from "vitest";
import type { PanelServer } from "../../../tests/fakes/panel/server.mjs";
import { A11yLedger, A11yReport, settleChecks, watchScreens, type A11yOwner } from "./a11y";
import { ContextPool } from "./context-pool";
import { installFakeBridge, type FakeBridgeScript } from "./fake-bridge";
import { startPanelHarness, stopPanelHarness, type PanelHarness } from "./panel-harness";
import { startStaticServer, type StaticServer } from "./static-server";

// The stand-in panel's users (its fixtures), in workspace "aurora"; bruno signs in with a code.
export const USERS = {
  ana: { password: "senha-da-ana" },
  bruno: { password: "senha-do-bruno", code: "123456" },
  carla: { password: "senha-da-carla" },
} as const satisfies Record<string, { password: string; code?: string }>;
export type FixtureUser = keyof typeof USERS;

export type ClockTime = number | string | Date;

// The harness pages, with the panel answering /api/ and /__panel/ on the same origin.
export type Harness = PanelHarness;

export interface PageOptions {
  // Opened and waited for until the harness is ready; without it the page stays blank.
  path?: string;
  // These three default to the test's options of the same name.
  user?: FixtureUser | null;
  timezoneId?: string;
  clock?: ClockTime | null;
  // Set in local storage once the harness is ready, before anything is mounted.
  storage?: Record<string, string>;
  // Stands in for the desktop shell's injected objects.
  bridge?: FakeBridgeScript;
  // Defaults to the harness's server.
  server?: StaticServer;
  context?: Omit<BrowserContextOptions, "timezoneId">;
}

export interface OpenedPage {
  context: BrowserContext;
  page: Page;
  // Uncaught page errors and console lines, as they come.
  errors: string[];
  logs: string[];
  // Checks the last screen, then closes the context; the fixture closes what is left open.
  close(): Promise<void>;
}

// How a screen's test opens the built page: see `openScreen`.
export interface ScreenOptions {
  user?: FixtureUser | null; // ana unless told
  timezoneId?: string;
  clock?: ClockTime | null;
  viewport?: { width: number; height: number };
  // Set in local storage before the page's own scripts run.
  storage?: Record<string, string>;
  bridge?: FakeBridgeScript;
  acceptDownloads?: boolean;
}

interface Fixtures {
  $worker: { harness: Harness; distServer: StaticServer; contexts: ContextPool<A11yOwner> };
  $test: {
    user: FixtureUser | null;
    timezoneId: string;
    clock: ClockTime | null;
    panel: PanelServer;
    openPage: (options?: PageOptions) => Promise<OpenedPage>;
    // The built page at `path`, as the screens' tests open it: signed in, no service worker,
    // reduced motion, a desktop window.
    openScreen: (path: string, options?: ScreenOptions) => Promise<Page>;
    page: Page;
  };
}

// Navigates to a path of the harness and waits for its scripts.
export async function gotoHarness(page: Page, url: string): Promise<void> {
  await page.goto(url);
  await page.waitForFunction(() => document.documentElement.dataset.harnessReady === "1");
}

// A read that fails is asked again 1 s, 2 s and 4 s later, and the screen shows the failure only
// after the last answer. Waits for `target` (what the failure draws) with the page's clock moved
// over those pauses, so the test does not sit them out; timers due meanwhile fire as they would.
// The moves are bounded by the page's time, not the machine's: on a busy machine each one takes
// longer, and a bound in real time ran out before the page had been moved past the last retry.
export async function throughRetries(page: Page, target: Locator, pageMs = 60_000): Promise<void> {
  for (let moved = 0; moved < pageMs; moved += 2_000) {
    try {
      await target.waitFor({ timeout: 200 });
      return;
    } catch {
      // not drawn yet: on to the next pause
    }
    await page.clock.fastForward(2_000);
  }
  await target.waitFor();
}

// Signs in through the context's own requests, so the session cookie is the pages'.
async function signIn(context: BrowserContext, origin: string, user: FixtureUser): Promise<void> {
  const { password, code } = USERS[user] as { password: string; code?: string };
  const login = await context.request.post(`${origin}/api/desktop/session`, { data: { workspace: "aurora", username: user, password } });
  if (!login.ok()) throw new Error(`sign-in of ${user}: ${login.status()} ${await login.text()}`);
  if (!(await login.json()).mfaRequired) return;
  const verify = await context.request.post(`${origin}/api/desktop/session/totp`, { data: { code } });
  if (!verify.ok()) throw new Error(`verification code of ${user}: ${verify.status()} ${await verify.text()}`);
}

// Vitest makes a worker-scoped fixture anew for every file the worker runs, and tears them all
// down only when the worker ends: each file started a harness and page server of its own and
// left its made-ahead contexts open for the rest of the run. The worker keeps one of each here,
// made on first use and stopped by the first teardown.
function perWorker<Deps, T>(start: (deps: Deps) => Promise<T>, stop: (value: T) => Promise<void>) {
  let running: Promise<T> | undefined;
  return async (deps: Deps, use: (value: T) => Promise<void>) => {
    running ??= start(deps);
    const value = await running;
    await use(value);
    if (running === undefined) return;
    running = undefined;
    await stop(value);
  };
}

const workerHarness = perWorker(() => startPanelHarness(inject("harnessDir")), stopPanelHarness);
const workerDistServer = perWorker(
  (harness: Harness) => startStaticServer({ root: inject("distDir"), api: (request, response) => harness.panel.handle(request, response) }),
  (server) => server.close(),
);
const workerContexts = perWorker(
  async (harness: Harness) => {
    const ledger = new A11yLedger(inject("a11yLedgerDir"));
    return new ContextPool<A11yOwner>(harness.browser, async (context, owner) => {
      await watchScreens(context, ledger, owner);
    });
  },
  (pool) => pool.close(),
);

export const test = base.extend<Fixtures>({
  harness: [async ({}, use) => workerHarness(undefined, use), { scope: "worker" }],
  // The built page itself, beside the same stand-in panel: open it with `server: distServer` and
  // no path (it has no harness to wait for), then go to the address.
  distServer: [async ({ harness }, use) => workerDistServer(harness, use), { scope: "worker" }],
  // Every context the worker's tests open, made one test ahead, with the run's screen checks.
  contexts: [async ({ harness }, use) => workerContexts(harness, use), { scope: "worker" }],
  user: null,
  timezoneId: "America/Sao_Paulo",
  clock: null,
  panel: async ({ harness }, use) => {
    harness.panel.reset();
    await use(harness.panel);
  },
  openPage: async ({ harness, contexts, panel: _panel, user, timezoneId, clock }, use) => {
    const report = new A11yReport();
    const opened: OpenedPage[] = [];
    await use(async (options = {}) => {
      const server = options.server ?? harness.server;
      const who = options.user === undefined ? user : options.user;
      const { context, page } = await contexts.take({ ...options.context, timezoneId: options.timezoneId ?? timezoneId }, { role: who ?? "signed out", report });
      // The page's clock runs with the machine's until a test fixes it, and can be moved on. Its
      // time starts now, as the test's page is about to load: the page's animations start at
      // times it reads off this clock, so one installed long before would hold them back.
      await context.clock.install();
      const time = options.clock === undefined ? clock : options.clock;
      if (time !== null) await context.clock.setFixedTime(time);
      if (options.bridge) await context.addInitScript(installFakeBridge, options.bridge);
      if (who) await signIn(context, harness.server.origin, who);
      const close = async () => {
        await settleChecks(page);
        await context.close();
      };
      const entry: OpenedPage = { context, page, errors: [], logs: [], close };
      opened.push(entry);
      page.on("pageerror", (error) => entry.errors.push(error.message));
      page.on("console", (message) => entry.logs.push(message.text()));
      if (options.path !== undefined) {
        await gotoHarness(page, server.origin + options.path);
        if (options.storage) {
          await page.evaluate((entries) => {
            for (const [key, value] of Object.entries(entries)) localStorage.setItem(key, value);
          }, options.storage);
        }
      }
      return entry;
    });
    await Promise.all(opened.map((entry) => entry.close()));
    const failure = report.failure();
    if (failure) throw new Error(failure);
  },
  // In the tuple form: its value is a function of two arguments, like a fixture itself.
  openScreen: [
    async ({ openPage, distServer }, use) => {
      await use(async (path: string, screen: ScreenOptions = {}) => {
        const { user = "ana", viewport = { width: 1400, height: 900 }, storage, acceptDownloads, ...options } = screen;
        const { page, context } = await openPage({
          ...options,
          server: distServer,
          user,
          context: { serviceWorkers: "block", reducedMotion: "reduce", viewport, ...(acceptDownloads ? { acceptDownloads } : {}) },
        });
        if (storage) {
          await context.addInitScript((entries) => {
            for (const [key, value] of Object.entries(entries)) localStorage.setItem(key, value);
          }, storage);
        }
        await page.goto(distServer.origin + path);
        return page;
      });
    },
    { scope: "test" },
  ],
  page: async ({ openPage }, use) => {
    await use((await openPage()).page);
  },
});

export const it = test;
export { describe, expect } from "vitest";
