// The fixture's accessibility check on pages of its own: what fails a test, how the failure reads,
// and that each screen is checked once in each role, whichever test draws it.
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import type { Browser, Page } from "playwright-core";
import { A11yLedger, A11yReport, settleChecks, watchScreens } from "../support/a11y";
import { describe, expect, it } from "../support/fixture";

const html = (body: string) => `<!doctype html><html lang="pt-BR"><head><title>teste</title></head><body><main>${body}</main></body></html>`;

async function watched(browser: Browser, ledger = new A11yLedger(), role = "ana"): Promise<{ report: A11yReport; page: Page; close: () => Promise<void> }> {
  const report = new A11yReport();
  const context = await browser.newContext();
  await watchScreens(context, ledger, () => ({ role, report }));
  return { report, page: await context.newPage(), close: () => context.close() };
}

describe("accessibility check", () => {
  it.for([
    {
      name: "an unlabelled field and faint text fail, with rule, help and selector",
      body: '<h1>Conta</h1><input id="nome"><p id="nota" style="color:#bbb;background:#fff">Obrigatório</p>',
      failure: [/label \(critical\): Form elements must have labels\n {4}#nome\n/, /color-contrast \(serious\): .*\n {4}#nota\n/],
    },
    { name: "a labelled field and readable text pass", body: '<h1>Conta</h1><label>Nome <input></label><p style="color:#333">Obrigatório</p>', failure: [] },
    // Moderate findings (no heading, a region outside landmarks) do not fail a test.
    { name: "moderate findings alone pass", body: '<div role="region"><p>Sem título</p></div>', failure: [] },
  ])("$name", async ({ body, failure }, { harness }) => {
    const { report, page: tab, close } = await watched(harness.browser);
    await tab.setContent(html(body));
    await settleChecks(tab);
    await close();
    expect(report.screens()).toHaveLength(1);
    const text = report.failure();
    if (failure.length === 0) expect(text).toBeUndefined();
    for (const pattern of failure) expect(text).toMatch(pattern);
  });

  it("checks each screen once: a redraw of a checked screen is not checked again, a new screen or state is", async ({ harness }) => {
    const { report, page: tab, close } = await watched(harness.browser);
    await tab.setContent(html('<div data-screen="um"><h1>Um</h1></div>'));
    await settleChecks(tab);
    // Redrawn with a fault: the screen was checked already, so it is not read again.
    await tab.evaluate(() => (document.querySelector("[data-screen]")!.innerHTML = "<h1>Um</h1><input>"));
    await settleChecks(tab);
    await tab.evaluate(() => (document.querySelector("main")!.innerHTML = '<div data-screen="dois"><h1>Dois</h1></div>'));
    await settleChecks(tab);
    // The same screen with a section that failed to load, and with a dialog open over it.
    await tab.evaluate(() => document.querySelector("[data-screen]")!.insertAdjacentHTML("beforeend", '<div role="alert" data-state="error">Falhou</div>'));
    await settleChecks(tab);
    await tab.evaluate(() => document.querySelector("[data-screen]")!.insertAdjacentHTML("beforeend", '<div role="dialog" aria-label="Confirmar"><button>Ok</button></div>'));
    await settleChecks(tab);
    await close();
    expect(report.screens()).toEqual(["ana blank [um]", "ana blank [dois]", "ana blank [dois] {error}", "ana blank [dois] {error} <Confirmar>"]);
    expect(report.failure()).toBeUndefined();
  });

  it("takes boxes with nothing to read or see for no screen, and loads no axe for them", async ({ harness }) => {
    const { report, page: tab, close } = await watched(harness.browser);
    // As the page's root stands before its first screen is drawn.
    await tab.setContent('<!doctype html><html lang="pt-BR"><head><title>teste</title></head><body><div id="root"><div><div></div></div></div></body></html>');
    await settleChecks(tab);
    expect(await tab.evaluate(() => "axe" in window)).toBe(false);
    // An image alone is something to see.
    await tab.evaluate(() => (document.querySelector("#root div div")!.innerHTML = '<img alt="" src="data:image/gif;base64,R0lGODlhAQABAAAAACw=">'));
    await settleChecks(tab);
    await close();
    expect(report.screens()).toEqual(["ana blank"]);
  });

  it.for([
    { name: "the same worker", shared: false },
    { name: "another worker", shared: true },
  ])("checks a screen once per run and role: a later test's page in $name drawing it again is not checked", async ({ shared }, { harness }) => {
    const folder = mkdtempSync(join(tmpdir(), "quorvane-a11y-test-"));
    try {
      const ledger = new A11yLedger(folder);
      // Another worker has a ledger of its own on the run's folder.
      const later = shared ? new A11yLedger(folder) : ledger;
      const first = await watched(harness.browser, ledger);
      await first.page.setContent(html('<div data-screen="um"><h1>Um</h1></div>'));
      await settleChecks(first.page);
      await first.close();
      // Drawn again with a fault, in the same role by another test, and in another role.
      const faulty = html('<div data-screen="um"><h1>Um</h1><input></div>');
      const again = await watched(harness.browser, later);
      await again.page.setContent(faulty);
      await settleChecks(again.page);
      await again.close();
      const otherRole = await watched(harness.browser, later, "carla");
      await otherRole.page.setContent(faulty);
      await settleChecks(otherRole.page);
      await otherRole.close();
      expect(first.report.screens()).toEqual(["ana blank [um]"]);
      expect(again.report.screens()).toEqual([]);
      expect(otherRole.report.screens()).toEqual(["carla blank [um]"]);
      expect(otherRole.report.failure()).toMatch(/label \(critical\)/);
    } finally {
      rmSync(folder, { recursive: true, force: true });
    }
  });
});
