// Runs axe once on each screen the run's tests open, in each role and state. A script in every
// page watches the DOM; once it has been still for two frames with no finite animation running
// and no request of the page's on its way, the screen is drawn, and the page asks whether the
// run has checked that screen yet. Only then is axe loaded into the page, which runs it in one
// task and reports; a run during which the DOM changed anyway is thrown away and tried again when
// the page is still again, since axe read a screen that was not there any more.
//
// A screen is the path with the names of its data-screen elements, whether a section shows its
// failure, its empty block or an unmeasured value in place of data, and the dialogs open over it,
// read by one role (the signed-in user, or none): the first test to draw it has it checked and
// fails on what axe finds.
import { createHash } from "node:crypto";
import { closeSync, existsSync, openSync, readFileSync } from "node:fs";
import { createRequire } from "node:module";
import { join } from "node:path";
import type { BrowserContext, Page } from "playwright-core";

// The page evaluates it as a script, with nothing returned.
const AXE_SOURCE = `${readFileSync(createRequire(import.meta.url).resolve("axe-core/axe.min.js"), "utf8")}\n;void 0;`;

// Impacts that fail a test.
const FAILING = new Set(["critical", "serious"]);

export interface A11yFinding {
  id: string;
  impact: string;
  help: string;
  nodes: { target: string; summary: string }[];
}

export interface NotAFault {
  rule: string;
  selector: string;
}

export interface WatchOptions {
  // Parts of the harness pages that are not the product's.
  exclude: string[];
  notFaults: NotAFault[];
}

// The harness page's own file input (index.html), which the file helpers use; not the product's.
const HARNESS_EXCLUDE = ["#file"];

// Findings axe makes by its own reading of a rule where the page does what the rule asks.
const NOT_FAULTS: NotAFault[] = [
  {
    // axe drops parenthesised text from a name before looking for the visible text in it, so the
    // title bar's search button, named "Buscar tela, conta ou tema (Ctrl K)" and showing
    // "Buscar tela, conta ou tema… Ctrl K", reads as a mismatch. Its name starts with its visible
    // label, and the shortcut is also in aria-keyshortcuts.
    rule: "label-content-name-mismatch",
    selector: "[data-title-bar] button[aria-keyshortcuts]",
  },
  {
    // A previous report's button shows "Abrir relatório" and is named for the report it opens
    // ("Abrir Raio X de dezembro"), so that a list of them reads apart by voice and screen reader.
    rule: "label-content-name-mismatch",
    selector: "[data-report] button[data-open-report]",
  },
];

// What one test's pages had checked: the screens and their failing findings.
export class A11yReport {
  private readonly checked = new Map<string, A11yFinding[]>();

  add(key: string, findings: A11yFinding[]): void {
    this.checked.set(key, findings);
  }

  screens(): string[] {
    return [...this.checked.keys()];
  }

  // The failure text, or undefined when every checked screen passed.
  failure(): string | undefined {
    const lines: string[] = [];
    for (const [key, findings] of this.checked) {
      if (findings.length === 0) continue;
      lines.push(`axe on the screen ${key}:`);
      for (const f of findings) {
        lines.push(`  ${f.id} (${f.impact}): ${f.help}`);
        for (const node of f.nodes) lines.push(`    ${node.target}\n      ${node.summary.replace(/\n/g, "\n      ")}`);
      }
    }
    return lines.length ? lines.join("\n") : undefined;
  }
}

// The run's record of the screens checked. With a folder, it is shared by every worker of the run
// (one empty file per screen checked), so a screen one worker checked is not checked again in
// another; without one, it is this process's alone.
export class A11yLedger {
  private readonly checked = new Set<string>();

  constructor(private readonly folder?: string) {}

  wants(key: string): boolean {
    return !this.checked.has(key) && !(this.folder !== undefined && existsSync(this.fileOf(key)));
  }

  // Keeps the first check of a screen, in the report of the test whose page made it.
  record(key: string, findings: A11yFinding[], report: A11yReport): void {
    if (this.checked.has(key)) return;
    this.checked.add(key);
    if (this.folder !== undefined && !this.claim(key)) return;
    report.add(key, findings.filter((f) => FAILING.has(f.impact)));
  }

  private fileOf(key: string): string {
    return join(this.folder!, createHash("sha256").update(key).digest("hex"));
  }

  // True for the one worker that records the screen first.
  private claim(key: string): boolean {
    try {
      closeSync(openSync(this.fileOf(key), "wx"));
      return true;
    } catch {
      return false;
    }
  }
}

// Who a context's pages are checked for: its role (the user signed in, or "signed out") and the
// report of the test that holds it. A context made ahead of its test gets both when it is taken.
export interface A11yOwner {
  role: string;
  report: A11yReport;
}

export async function watchScreens(context: BrowserContext, ledger: A11yLedger, owner: () => A11yOwner): Promise<void> {
  const keyOf = (key: string) => `${owner().role} ${key}`;
  await context.exposeBinding("__qvA11yWants", (_source, key: string) => ledger.wants(keyOf(key)));
  // Evaluated by the debugger, so the page's own script policy does not apply.
  await context.exposeBinding("__qvA11yLoad", async ({ frame }) => void (await frame.evaluate(AXE_SOURCE)));
  await context.exposeBinding("__qvA11yReport", (_source, key: string, findings: A11yFinding[]) => ledger.record(keyOf(key), findings, owner().report));
  await context.addInitScript(screenWatcher, { exclude: HARNESS_EXCLUDE, notFaults: NOT_FAULTS } satisfies WatchOptions);
}

// Waits until the page's checks are done (or gives up after `ms`), so its last screen is checked
// before its context closes. A screen the worker has checked already is not waited for.
export async function settleChecks(page: Page, ms = 10_000): Promise<void> {
  if (page.isClosed()) return;
  const idle = page.evaluate(() => (window as unknown as { __qvA11yIdle?: () => Promise<void> }).__qvA11yIdle?.()).catch(() => undefined);
  let timer: NodeJS.Timeout | undefined;
  await Promise.race([idle, new Promise((resolve) => (timer = setTimeout(resolve, ms)))]);
  clearTimeout(timer);
}

// Runs in the page (serialised by Playwright), so it must not close over anything.
function screenWatcher(options: WatchOptions) {
  type Page = Window & {
    axe?: { run(context: unknown, options: unknown): Promise<{ violations: AxeViolation[] }> };
    __qvA11yWants(key: string): Promise<boolean>;
    __qvA11yLoad(): Promise<void>;
    __qvA11yReport(key: string, findings: unknown): Promise<void>;
    __qvA11yIdle(): Promise<void>;
  };
  type AxeViolation = { id: string; impact: string | null; help: string; nodes: { target: unknown[]; failureSummary?: string; element?: Element }[] };
  const w = window as unknown as Page;
  const STILL_FOR_MS = 5_000;
  // What a section can show instead of its data (ui/query-state.tsx and the cards it draws).
  const SECTION_STATES = ["empty", "error", "unmeasured"];
  const VISIBLE_CONTENT = "img, svg, canvas, video, iframe, input, select, textarea, button, [role]";
  let changes = 0;
  let requests = 0;
  let running: Promise<void> | null = null;
  let again = false;
  // Keys this document knows the worker has checked (or is checking).
  const done = new Set<string>();

  const frame = () => new Promise<void>((resolve) => requestAnimationFrame(() => resolve()));
  const moving = () =>
    document.getAnimations().filter((a) => a.playState === "running" && Number.isFinite(Number(a.effect?.getComputedTiming().endTime ?? Infinity)));

  // True once nothing changed for two frames, no finite animation runs and no request is on its
  // way; false if that never happens within STILL_FOR_MS.
  async function still(): Promise<boolean> {
    const deadline = performance.now() + STILL_FOR_MS;
    while (performance.now() < deadline) {
      const seen = changes;
      await frame();
      await frame();
      const animations = moving();
      if (animations.length > 0) {
        await Promise.race([Promise.all(animations.map((a) => a.finished.catch(() => undefined))), new Promise((r) => setTimeout(r, deadline - performance.now()))]);
        continue;
      }
      if (seen === changes && requests === 0) return true;
    }
    return false;
  }

  // A dialog by its name: its label, else the text of what labels it.
  function dialogName(el: Element): string {
    const label = el.getAttribute("aria-label");
    if (label) return label;
    const by = (el.getAttribute("aria-labelledby") ?? "").split(/\s+/).map((id) => document.getElementById(id)?.textContent ?? "");
    return by.join(" ").trim().slice(0, 60) || el.getAttribute("role") || "dialog";
  }

  // The screen drawn now: the path, with the names of its data-screen elements, the states of its
  // sections and the dialogs open over it; none before the harness has mounted anything or while
  // the screen's placeholder stands in. Its base is the path and names alone, and its parts are
  // what the states and dialogs add to the base.
  interface Screen {
    key: string;
    base: string;
    parts: Element[];
  }
  function screenNow(): Screen | null {
    if (!document.body) return null;
    // Boxes with nothing to read or see in them, as the page's root holds before its first
    // screen, are no screen yet: taken for one, they had axe loaded into nearly every page only
    // for the screen to change under it.
    // The element test first: it stops at the first match, where the text is the whole tree's.
    const shows = (el: Element) => el.querySelector(VISIBLE_CONTENT) !== null || el.textContent!.trim() !== "";
    const drawn = [...document.body.children].some((el) => el.tagName !== "SCRIPT" && !options.exclude.some((s) => el.matches(s)) && el.childElementCount > 0 && shows(el));
    // A screen placeholder stands in while the screen's module loads, which is no request of
    // the page's own: the screen is not there yet.
    if (!drawn || document.querySelector("[data-screen-placeholder]")) return null;
    let base = location.pathname;
    const names = [...document.querySelectorAll("[data-screen]")].map((el) => el.getAttribute("data-screen")).join(" ");
    if (names) base += ` [${names}]`;
    let key = base;
    const parts: Element[] = [];
    const states = SECTION_STATES.filter((state) => {
      const shown = document.querySelectorAll(`[data-state="${state}"]`);
      parts.push(...shown);
      return shown.length > 0;
    });
    if (states.length) key += ` {${states.join(" ")}}`;
    const dialogs = [...document.querySelectorAll('[role="dialog"], [role="alertdialog"], dialog[open]')];
    parts.push(...dialogs);
    if (dialogs.length) key += ` <${dialogs.map(dialogName).join(" | ")}>`;
    return { key, base, parts };
  }
  const screenKey = () => screenNow()?.key ?? null;

  async function check(): Promise<void> {
    for (let attempt = 0; attempt < 5; attempt++) {
      if (!(await still())) return;
      const screen = screenNow();
      const key = screen?.key ?? null;
      if (screen === null || key === null || done.has(key)) return;
      if (!(await w.__qvA11yWants(key))) {
        done.add(key);
        return;
      }
      // Over a base the run has checked already, only what the states and dialogs add is read.
      const scope = key !== screen.base && !(await w.__qvA11yWants(screen.base)) ? screen.parts : null;
      // The test may have moved on while the answer came.
      if (!(await still())) return;
      if (screenKey() !== key) continue;
      // Loaded only for a screen about to be checked: compiling it holds the page up for a while.
      if (!w.axe) {
        await w.__qvA11yLoad();
        if (!(await still())) return;
        if (screenKey() !== key) continue;
      }
      const before = changes;
      let result: { violations: AxeViolation[] };
      // axe hands each rule's result on through setTimeout(0); run those as microtasks, so the
      // whole run is one task that no click or answer of the test's can land in the middle of.
      const setTimeoutOfPage = window.setTimeout;
      window.setTimeout = ((fn: (...a: unknown[]) => void, ms?: number, ...args: unknown[]) => {
        if (ms) return setTimeoutOfPage(fn, ms, ...args);
        queueMicrotask(() => fn(...args));
        return 0;
      }) as typeof window.setTimeout;
      try {
        // No preload: it would fetch the style sheets, and the tests count the server's requests.
        const exclude = options.exclude.map((s) => [s]);
        result = await w.axe!.run(scope ? { include: scope, exclude } : { exclude }, { resultTypes: ["violations"], preload: false, elementRef: true });
      } catch {
        continue; // a node it held left the page
      } finally {
        window.setTimeout = setTimeoutOfPage;
      }
      if (changes !== before || screenKey() !== key) continue;
      done.add(key);
      const fault = (rule: string, element?: Element) => !options.notFaults.some((n) => n.rule === rule && element?.matches(n.selector));
      const findings = result.violations
        .map((v) => ({
          id: v.id,
          impact: v.impact ?? "",
          help: v.help,
          nodes: v.nodes.filter((n) => fault(v.id, n.element)).map((n) => ({ target: n.target.map(String).join(" >>> "), summary: n.failureSummary ?? "" })),
        }))
        .filter((f) => f.nodes.length > 0);
      await w.__qvA11yReport(key, findings);
      return;
    }
  }

  function schedule() {
    if (running) {
      again = true;
      return;
    }
    running = check()
      .catch(() => undefined)
      .finally(() => {
        running = null;
        if (again) {
          again = false;
          schedule();
        }
      });
  }

  // Before the context closes: a screen this document has seen checked needs no wait.
  w.__qvA11yIdle = async () => {
    const key = screenKey();
    if (key !== null && done.has(key) && !running) return;
    schedule();
    while (running) await running;
  };
  const fetchOfPage = window.fetch;
  window.fetch = function (...args: Parameters<typeof fetch>) {
    requests++;
    return fetchOfPage.apply(this, args).finally(() => {
      requests--;
      changes++;
    });
  };
  new MutationObserver(() => {
    changes++;
    schedule();
  }).observe(document, { subtree: true, childList: true, attributes: true, characterData: true });
}
