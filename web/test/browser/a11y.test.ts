// The fixture's accessibility check on pages of its own: what fails a test, how the failure reads,
// and that each screen is checked once.
import type { Browser, Page } from "playwright-core";
import { A11yLedger, settleChecks, watchScreens } from "../support/a11y";
import { describe, expect, it } from "../support/fixture";

const html = (body: string) => `<!doctype html><html lang="pt-BR"><head><title>teste</title></head><body><main>${body}</main></body></html>`;

async function watched(browser: Browser): Promise<{ ledger: A11yLedger; page: Page; close: () => Promise<void> }> {
  const ledger = new A11yLedger();
  const context = await browser.newContext();
  await watchScreens(context, ledger);
  return { ledger, page: await context.newPage(), close: () => context.close() };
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
    const { ledger, page: tab, close } = await watched(harness.browser);
    await tab.setContent(html(body));
    await settleChecks(tab);
    await close();
    expect(ledger.screens()).toHaveLength(1);
    const text = ledger.failure();
    if (failure.length === 0) expect(text).toBeUndefined();
    for (const pattern of failure) expect(text).toMatch(pattern);
  });

  it("checks each screen once: a redraw of a checked screen is not checked again, a new screen is", async ({ harness }) => {
    const { ledger, page: tab, close } = await watched(harness.browser);
    await tab.setContent(html('<div data-screen="um"><h1>Um</h1></div>'));
    await settleChecks(tab);
    // Redrawn with a fault: the screen was checked already, so it is not read again.
    await tab.evaluate(() => (document.querySelector("[data-screen]")!.innerHTML = "<input>"));
    await settleChecks(tab);
    await tab.evaluate(() => (document.querySelector("main")!.innerHTML = '<div data-screen="dois"><h1>Dois</h1></div>'));
    await settleChecks(tab);
    await close();
    expect(ledger.screens()).toEqual(["blank [um]", "blank [dois]"]);
    expect(ledger.failure()).toBeUndefined();
  });
});
