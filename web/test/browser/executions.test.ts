// The executions screen of the built page in Chromium against the stand-in panel: the empty
// state, a run put in the queue by batch or by client with the password and followed until it
// ends, stopping what has not started, finished and cancelled runs, a failed list, and the top
// strip's run indicator leading here.
import type { Page } from "playwright-core";
import { seedExecutionRun, type PanelServer } from "../../../tests/fakes/panel/server.mjs";
import { describe, expect, it as base, throughRetries } from "../support/fixture";
import { describedBy } from "./accessible-text";

// The browser edition of the built page, signed in as ana; the service worker is kept out.
const it = base.extend("open", async ({ openScreen }) => (path = "/execucoes") => openScreen(path));

const screen = (page: Page) => page.locator('[data-screen="execucoes"]');
const detail = (page: Page) => page.locator("[data-run-detail]");
const sent = (panel: PanelServer, method: string, path: string) => panel.requests.filter((r) => r.method === method && r.path === path);

describe("executions", () => {
  it("without runs shows the empty card with the way to start one", async ({ open }) => {
    const page = await open();
    await screen(page).getByText("Nenhum disparo ainda").waitFor();
    expect(await screen(page).getByRole("button", { name: "Executar propostas aprovadas" }).count()).toBe(2);
  });

  it("puts a batch in the queue with the password and follows it to its end, failures by cause", async ({ open, panel }) => {
    const page = await open();
    await screen(page).getByRole("button", { name: "Executar propostas aprovadas" }).first().click();
    const dialog = page.locator("[data-enqueue-dialog]");
    await dialog.locator('[data-batch="batch-waiting"]').getByText("2 propostas ainda esperam aprovação. Aprove primeiro para poder executar.").waitFor();
    expect(await dialog.locator('[data-batch="batch-waiting"] input').isDisabled()).toBe(true);
    // Each choice is named by its batch; what blocks it is its description, not part of the name.
    const waiting = dialog.getByRole("radio", { name: "Ads de verão", exact: true });
    expect(await describedBy(waiting)).toMatch(/ 2 propostas ainda esperam aprovação\. Aprove primeiro para poder executar\.$/);
    await dialog.locator('[data-batch="batch-approved"]').click();
    await page.getByRole("button", { name: "Continuar" }).click();
    await dialog.getByText("Vai para a fila: Campanha de dezembro — 3 anúncios aprovados.").waitFor();
    await dialog.getByLabel("Confirme sua senha atual").fill("errada");
    await page.getByRole("button", { name: "Executar", exact: true }).click();
    await dialog.locator("[data-enqueue-error]").getByText("Senha atual incorreta.").waitFor();
    await dialog.getByLabel("Confirme sua senha atual").fill("senha-da-ana");
    await page.getByRole("button", { name: "Executar", exact: true }).click();
    await detail(page).getByText("Disparo de um lote").first().waitFor();
    // Polled every two seconds, one item a look, until it ends; the page's clock skips the pauses.
    await throughRetries(page, detail(page).getByText("Concluído — 2 feitos e 1 com erro."));
    const reasons = detail(page).locator("[data-failure-reasons]");
    await reasons.getByText("1 falha em 1 causa. Resolver a causa resolve todas as linhas dela de uma vez.").waitFor();
    await reasons.getByText("Origem: Mercado Livre pediu para esperar").waitFor();
    await detail(page).getByText(/^Terminou em /).waitFor();
    // The failed one leads the listings.
    expect(await detail(page).locator("[data-run-item]").first().getAttribute("data-state")).toBe("failed");
    const bodies = sent(panel, "POST", "/api/admin/proposals/execution-runs").map((r) => r.body);
    expect(bodies).toEqual([
      { currentPassword: "errada", batchId: "batch-approved", accountId: "acc-1" },
      { currentPassword: "senha-da-ana", batchId: "batch-approved", accountId: "acc-1" },
    ]);
  });

  it("puts everything approved of a client in the queue under the client's name", async ({ open, panel }) => {
    const page = await open();
    await screen(page).getByRole("button", { name: "Executar propostas aprovadas" }).first().click();
    const dialog = page.locator("[data-enqueue-dialog]");
    await dialog.getByLabel("Tudo que já está aprovado de um cliente").check();
    await dialog.getByLabel("Cliente", { exact: true }).selectOption("acc-1");
    await page.getByRole("button", { name: "Continuar" }).click();
    await dialog.getByText("Vai para a fila: tudo que já está aprovado de Loja Centro.").waitFor();
    await dialog.getByLabel("Confirme sua senha atual").fill("senha-da-ana");
    await page.getByRole("button", { name: "Executar", exact: true }).click();
    await detail(page).waitFor();
    expect(sent(panel, "POST", "/api/admin/proposals/execution-runs").map((r) => r.body)).toEqual([
      { currentPassword: "senha-da-ana", accountId: "acc-1", label: "Loja Centro" },
    ]);
  });

  it("stops what has not started, with the confirmation's words, and shows 25 listings first", async ({ open, panel }) => {
    seedExecutionRun(panel.state, "thirty-items", { frozen: true });
    const page = await open();
    await detail(page).locator("[data-run-items]").waitFor();
    expect(await detail(page).locator("[data-run-item]").count()).toBe(25);
    await detail(page).getByRole("button", { name: "Ver os 5 anúncios restantes" }).click();
    expect(await detail(page).locator("[data-run-item]").count()).toBe(30);
    await detail(page).getByRole("button", { name: "Parar o que ainda não começou" }).click();
    await detail(page)
      .getByText(
        "Isto tira da fila 26 anúncios que ainda não começaram. O anúncio que já está sendo executado agora vai até o fim — parar no meio deixaria a conta do cliente num estado incerto.",
      )
      .waitFor();
    await detail(page).getByRole("button", { name: "Parar a fila" }).click();
    await detail(page).getByText("26 anúncios saíram da fila. O que já estava em execução vai até o fim.").waitFor();
    expect(sent(panel, "POST", "/api/admin/proposals/execution-runs/run-thirty/cancel")).toHaveLength(1);
  });

  it("lists recent runs and follows the one picked: a cancelled run that executed nothing", async ({ open, panel }) => {
    seedExecutionRun(panel.state, "finished-with-failures");
    seedExecutionRun(panel.state, "cancelled-before-start");
    const page = await open();
    const list = page.locator("[data-run-list]");
    await list.locator('[data-run="run-cancelled"]').waitFor();
    await list.locator('[data-run="run-finished"]').click();
    await detail(page).getByText("3 falhas em 2 causas. Resolver a causa resolve todas as linhas dela de uma vez.").waitFor();
    expect(await list.locator('[data-run="run-finished"]').getAttribute("aria-current")).toBe("true");
    await list.locator('[data-run="run-cancelled"]').click();
    await detail(page).getByText("Cancelado antes de começar — nada foi alterado no Mercado Livre.").waitFor();
    expect(await detail(page).getByRole("button", { name: "Parar o que ainda não começou" }).count()).toBe(0);
  });

  it("a list that fails shows the error panel in place", async ({ open, panel }) => {
    panel.failOn("GET", "/api/admin/proposals/execution-runs", { status: 500, body: { message: "Falha simulada do servidor." } });
    const page = await open();
    await screen(page).getByText("Falha simulada do servidor.").waitFor();
  });

  it("draws what reads of malformed answers, counts what it left out, and fails the batches alone", async ({ open, panel }) => {
    seedExecutionRun(panel.state, "finished-with-failures");
    type Run = { runs: Record<string, unknown>[] };
    type Detail = { counts: Record<string, unknown>; items: Record<string, unknown>[] };
    // A run without its id in the list; the followed run with failure groups that are not a list,
    // a count and an item of other types, and an item that is no record.
    panel.malformOn("GET", "/api/admin/proposals/execution-runs", (body: Run) => ({ runs: [...body.runs, { status: "running", progress: { done: 1 } }] }));
    panel.malformOn("GET", "/api/admin/proposals/execution-runs/run-finished", (body: Detail) => ({
      ...body,
      failedByReason: "muitas",
      counts: { ...body.counts, done: "2" },
      items: [...body.items.map((item, i) => (i === 0 ? { ...item, operationType: null, position: "1", state: 9, targetId: {} } : item)), "x"],
    }));
    panel.malformOn("GET", "/api/admin/proposals/batches", () => ({ batches: { "batch-approved": true } }));
    const page = await open();
    const pageErrors: string[] = [];
    page.on("pageerror", (error) => pageErrors.push(error.message));

    const leftOut = "1 registro ficou de fora porque veio incompleto do servidor.";
    await page.locator("[data-run-list]").getByText(leftOut).waitFor();
    await detail(page).getByText("Concluído — — feitos e 3 com erro.").waitFor();
    await detail(page).getByText("— feitos", { exact: true }).waitFor();
    expect(await detail(page).locator("[data-failure-reasons]").count()).toBe(0);
    await detail(page).locator("[data-run-items]").getByText(leftOut).waitFor();
    expect(await detail(page).locator("[data-run-item]").count()).toBe(5);
    expect(await screen(page).innerText()).not.toMatch(/undefined|null|NaN|\[object Object\]/);

    // The batches fail inside the dialog; choosing a client still works.
    await screen(page).getByRole("button", { name: "Executar propostas aprovadas" }).click();
    const dialog = page.locator("[data-enqueue-dialog]");
    await dialog.getByText("A API retornou uma resposta inválida.").waitFor();
    await dialog.getByLabel("Tudo que já está aprovado de um cliente").check();
    await dialog.getByLabel("Cliente", { exact: true }).selectOption("acc-1");
    expect(await page.getByRole("button", { name: "Continuar" }).isDisabled()).toBe(false);
    await page.getByRole("button", { name: "Cancelar" }).click();

    await page.getByRole("link", { name: "Aprovações" }).first().waitFor();
    expect(await page.locator("[data-render-error]").count()).toBe(0);
    expect(pageErrors).toEqual([]);
  });

  it("the top strip's run indicator leads from any screen to the run", async ({ open, panel }) => {
    seedExecutionRun(panel.state, "thirty-items", { frozen: true });
    const page = await open("/");
    const indicator = page.getByRole("link", { name: /^Executando \d+ de 30 anúncios — abrir a fila de execução$/ });
    await indicator.click();
    await expect.poll(() => page.evaluate(() => location.pathname)).toBe("/execucoes");
    await detail(page).locator('[data-run-detail="run-thirty"]').or(page.locator('[data-run-detail="run-thirty"]')).waitFor();
  });
});
