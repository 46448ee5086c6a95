// The local importer in the built page in the fake desktop window, with answers it cannot fully
// read: the account list from the stand-in panel, the importer's events and the kept history.
import type { Page } from "playwright-core";
import type { FakeBridgeScript } from "../support/fake-bridge";
import { describe, expect, it } from "../support/fixture";

const HISTORY_KEY = "quorvane.importador-local.history";
const UNREADABLE = /NaN|undefined|\[object Object\]/;
type Body = { accounts: Record<string, unknown>[] };

const bridge = (events: unknown[]): FakeBridgeScript => ({
  relayApi: true,
  answers: { companion_status: { ok: [] }, import_references: { ok: null, events } },
});

const screen = (page: Page) => page.locator('[data-screen="importador-local"]');

describe("local importer with unreadable answers", () => {
  it("offers only the accounts it can read, draws absent figures as dashes and keeps the rest of the screen", async ({ openScreen, panel }) => {
    panel.malformOn("GET", "/api/admin/accounts", (body: Body) => {
      body.accounts[0].label = { nome: "Loja" };
      delete body.accounts[1].id;
      return body;
    });
    const stored = [
      { id: "2-123456789", accountMeliUserId: "123456789", accountLabel: { nome: "x" }, createdAt: "2026-12-04T12:00:00.000Z", items: "4", failures: null },
      { accountMeliUserId: "123456789", createdAt: "2026-12-03T12:00:00.000Z", items: 1 },
      { id: "1-123456789", accountMeliUserId: "123456789", accountLabel: "Loja antiga", createdAt: "2026-12-02T12:00:00.000Z", batchDirectory: "D:\\saida\\lote-1", items: 2, userProducts: 1, groupedSaleConditions: 0, failures: 0 },
    ];
    const events = [
      { type: "progress", message: { texto: "x" } },
      { type: "progress", message: "Lendo referências…" },
      { type: "complete", batchDirectory: { path: "D:\\x" }, items: "3", userProducts: 2, groupedSaleConditions: null, failures: [1] },
    ];
    const page = await openScreen("/importador-local", { bridge: bridge(events), storage: { [HISTORY_KEY]: JSON.stringify(stored) } });
    const form = screen(page).locator("[data-importer-form]");
    await form.getByText("1 registro ficou de fora porque veio incompleto do servidor.").waitFor();
    expect(await form.getByLabel("Conta").locator("option").allTextContents()).toEqual(["Selecione uma conta", "Centro Comércio Ltda"]);

    const entries = screen(page).locator("[data-history-entry]");
    expect(await entries.evaluateAll((els) => els.map((el) => el.getAttribute("data-history-entry")))).toEqual(["2-123456789", "1-123456789"]);
    expect(await entries.first().innerText()).toContain("123456789\n");
    await entries.first().getByText("— MLB · — MLBU · — agrupadas · — falhas").waitFor();
    await entries.nth(1).getByRole("button", { name: "Abrir pasta do pacote de Loja antiga" }).waitFor();

    await form.getByLabel("Markdown de referências").fill("C:\\refs.md");
    await form.getByLabel("Pasta de destino").fill("D:\\saida");
    await form.getByRole("button", { name: "Iniciar importação" }).click();
    const progress = screen(page).locator("[data-import-progress]");
    await progress.getByRole("heading", { name: "Pacote sem anúncios" }).waitFor();
    expect((await progress.locator("ol li").allTextContents()).map((line) => line.slice(9))).toEqual([
      "Preparando o importador local…",
      "Lendo referências…",
      "Pacote salvo em ",
    ]);
    const figures = await progress.locator("[data-figure] dd").allTextContents();
    expect(figures).toEqual(["—", "2", "—", "—"]);
    await entries.first().getByText("— MLB · 2 MLBU · — agrupadas · — falhas").waitFor();
    expect(await entries.first().getByRole("button", { name: /Abrir pasta/ }).count()).toBe(0);

    expect(await screen(page).innerText()).not.toMatch(UNREADABLE);
    expect(await page.locator("[data-render-error]").count()).toBe(0);
    await screen(page).locator("[data-brain-local-panel]").waitFor();
    await page.getByRole("navigation", { name: "Navegação principal" }).waitFor();
  });
});
