// The release notes screen in Chromium: the embedded note, and the history the desktop asks of the
// stand-in panel server through the bridge, with its unavailable, failed and empty answers.
import type { Page } from "playwright-core";
import { describe, expect, it as base } from "../support/fixture";

const HISTORY = "/api/admin/desktop-releases/history";

const it = base.extend("open", async ({ openPage }) => async (desktop: boolean) => {
  const opened = await openPage({ path: "/novidades", bridge: desktop ? { relayApi: true } : undefined, context: { reducedMotion: "reduce" } });
  await opened.page.evaluate(() => window.qv.settings.mount());
  return opened;
});
it.override({ user: "ana" });

const screen = (page: Page) => page.locator("[data-nav-key=novidades] [data-screen=novidades]");

describe("release notes", () => {
  it("shows the installed note, and in a browser no history", async ({ open, panel }) => {
    const { page, errors } = await open(false);
    const note = screen(page).locator("[data-installed-note]");
    await note.waitFor();
    expect(await screen(page).locator("h1").textContent()).toBe("Novidades");
    expect(await note.innerText()).toContain("versão instalada 5.10.1");
    expect(await note.locator("[data-highlight]").count()).toBeGreaterThan(0);
    const unmeasured = screen(page).locator('[data-state="unmeasured"]');
    expect(await unmeasured.locator("h2").textContent()).toBe("Histórico indisponível no modo navegador");
    expect(panel.requests.filter((r) => r.path === HISTORY)).toEqual([]);
    expect(errors).toEqual([]);
  });

  it("lists the earlier versions from the server, newest first, with their dates in UTC", async ({ open }) => {
    const { page, errors } = await open(true);
    const history = screen(page).locator("[data-release-history]");
    await history.waitFor();
    expect(await history.locator("h2").textContent()).toBe("Versões anteriores");
    const rows = history.locator("[data-release]");
    expect(await rows.evaluateAll((els) => els.map((el) => el.getAttribute("data-release")))).toEqual(["5.10.0", "5.9.2"]);
    expect(await rows.locator("[data-release-date]").allTextContents()).toEqual(["01/12/2026", "sem data"]);
    const calls = await page.evaluate(() =>
      (window as unknown as { __fakeBridgeCalls: { cmd: string; args: unknown }[] }).__fakeBridgeCalls.filter((c) => c.cmd === "desktop_api"),
    );
    expect(calls.map((c) => c.args)).toContainEqual({ method: "GET", path: HISTORY });

    const first = rows.first();
    expect(await first.getByText("Referências grandes entram no pacote sem travar a janela.").count()).toBe(0);
    await first.getByRole("button").click();
    await first.getByText("Referências grandes entram no pacote sem travar a janela.").waitFor();
    expect(await first.getByRole("button").getAttribute("aria-expanded")).toBe("true");
    expect(await first.locator("li").allTextContents()).toEqual(["Arquivos de até 200 MB", "Progresso por arquivo"]);
    expect(errors).toEqual([]);
  });

  it("leaves out a release without its version and draws mistyped fields as absent, the installed note still there", async ({ open, panel }) => {
    type Body = { releases: Record<string, unknown>[] };
    panel.malformOn("GET", HISTORY, (body: Body) => {
      Object.assign(body.releases[1], { title: { pt: "x" }, introduction: 7, publishedAt: 20261130 });
      (body.releases[1].highlights as Record<string, unknown>[])[0].items = null;
      body.releases[2].highlights = "nenhum";
      body.releases.push({ title: "Sem versão", publishedAt: "2026-10-01T12:00:00Z" });
      return body;
    });
    const { page, errors } = await open(true);
    const history = screen(page).locator("[data-release-history]");
    await history.getByText("1 registro ficou de fora porque veio incompleto do servidor.").waitFor();
    const rows = history.locator("[data-release]");
    expect(await rows.evaluateAll((els) => els.map((el) => el.getAttribute("data-release")))).toEqual(["5.10.0", "5.9.2"]);
    expect(await rows.locator("[data-release-date]").allTextContents()).toEqual(["sem data", "sem data"]);
    await rows.first().getByRole("button").click();
    await rows.first().locator("[data-highlight]").getByText("Importador").waitFor();
    expect(await rows.first().locator("[data-highlight] li").count()).toBe(0);
    expect(await history.innerText()).not.toMatch(/NaN|undefined|\[object Object\]/);
    expect(await screen(page).locator("[data-installed-note]").innerText()).toContain("versão instalada 5.10.1");
    expect(errors).toEqual([]);
  });

  it.for([
    { name: "a server without the route", status: 404, body: { message: "Rota não encontrada.", code: "not_found" }, shows: "Este servidor não guarda o histórico de versões" },
    { name: "a server with the history turned off", status: 403, body: { message: "Histórico desligado.", code: "desktop_releases_disabled" }, shows: "Este servidor não guarda o histórico de versões" },
    { name: "a server that fails", status: 502, body: { message: "Servidor indisponível." }, shows: "Não foi possível carregar" },
    { name: "a history of this version only", status: 200, body: { releases: [{ version: "5.10.1", title: "x", introduction: "", highlights: [] }] }, shows: "Nenhuma outra versão no histórico" },
  ])("$name shows “$shows”", async ({ status, body, shows }, { open, panel }) => {
    panel.failOn("GET", HISTORY, { status, body });
    const { page } = await open(true);
    await screen(page).getByText(shows).waitFor();
    // Asked once: the history is never retried, not even after a first retry's pause.
    await page.clock.fastForward(2_000);
    await page.waitForFunction(() => window.qv.app.queryClient.isFetching() === 0);
    expect(panel.requests.filter((r) => r.path === HISTORY)).toHaveLength(1);
    if (status === 502) expect(await screen(page).getByRole("alert").innerText()).toContain("Servidor indisponível.");
  });
});
