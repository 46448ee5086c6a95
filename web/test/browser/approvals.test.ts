// The approvals screen of the built page in Chromium against the stand-in panel: the strip and the
// tabs' counts (exact, at least, not measured), each queue failing alone, the approved cards, the
// bulk flows (approve all, execute all page by page, clean-up, undo) with the password, the cases
// without a proposal and the hand-over to the executions screen.
import type { Locator, Page } from "playwright-core";
import { seedProposalQueue } from "../../../tests/fakes/panel/domains/proposals.mjs";
import type { PanelServer } from "../../../tests/fakes/panel/server.mjs";
import { describe, expect, it as base, throughRetries } from "../support/fixture";
import { describedBy } from "./accessible-text";

const it = base.extend("open", async ({ openPage, distServer }) => async (path = "/propostas", timezoneId?: string, clock?: string): Promise<Page> => {
  const { page } = await openPage({
    server: distServer,
    user: "ana",
    timezoneId,
    clock,
    context: { serviceWorkers: "block", reducedMotion: "reduce", viewport: { width: 1400, height: 900 } },
  });
  await page.goto(distServer.origin + path);
  return page;
});

const screen = (page: Page) => page.locator('[data-screen="propostas"]');
const strip = (page: Page, label: string) => page.locator(`[data-strip="${label}"]`);
const tab = (page: Page, key: string) => page.locator(`[data-tab="${key}"]`);
const dialog = (page: Page, name: string) => page.locator(`[data-proposal-dialog="${name}"]`);
const sent = (panel: PanelServer, method: string, path: string) => panel.requests.filter((r) => r.method === method && r.path === path);
const EXECUTE_ALL = "/api/admin/proposals/execute-all";

type Cases = { decisionCases: Record<string, unknown>[] };

async function stripText(page: Page, label: string) {
  return (await strip(page, label).innerText()).replace(/\s+/g, " ").trim();
}

async function passwordThenConfirm(page: Page, name: string, password: string) {
  await dialog(page, name).getByLabel("Confirme sua senha atual").fill(password);
  await dialog(page, name).getByRole("button", { name: "Continuar" }).click();
}

describe("the queue's numbers", () => {
  it("opens from the sidebar with exact counts, badges and the priority rail", async ({ open, panel }) => {
    // An open case that already has a proposal is not "without proposal".
    (panel.state as unknown as Cases).decisionCases.push({ ...(panel.state as unknown as Cases).decisionCases[1], id: "case-open-linked", operationProposalId: "prop-2" });
    const page = await open("/");
    await page.getByRole("link", { name: "Aprovações" }).first().click();
    await screen(page).locator("[data-status-strip]").waitFor();
    expect(await stripText(page, "Pendentes")).toBe("PENDENTES 13 1 vencida");
    expect(await stripText(page, "Aguardando execução")).toBe("AGUARDANDO EXECUÇÃO 4 0 vencida(s)");
    expect(await stripText(page, "Alto risco")).toBe("ALTO RISCO 2 2 de 13 pendentes");
    expect(await stripText(page, "Sem proposta")).toBe("SEM PROPOSTA 1 aguardando proposta");
    await expect.poll(() => page.locator("[data-tab-badge]").allInnerTexts()).toEqual(["13", "4", "5", "1"]);

    const rail = page.locator("[data-rail]");
    await rail.getByText("Reclamações acumulando no kit de panos").waitFor();
    expect(await rail.getByRole("link", { name: "Abrir a tratativa" }).getAttribute("href")).toBe("/decisoes/case-open");
    await tab(page, "cases").click();
    const cards = page.locator("[data-no-proposal] [data-case-card]");
    await expect.poll(() => cards.evaluateAll((all) => all.map((c) => c.getAttribute("data-case-card")))).toEqual(["case-open"]);
    expect(await page.getByRole("link", { name: "ver todos os sinais →" }).getAttribute("href")).toBe("/sinais");
  });

  it("with 50 pending counts at least 50 in the strip and the tab, and approve-all warns of the limit", async ({ open, panel }) => {
    seedProposalQueue(panel.state, "fifty-pending");
    const page = await open();
    await screen(page).locator("[data-status-strip]").waitFor();
    expect(await stripText(page, "Pendentes")).toBe(
      "PENDENTES pelo menos 50 A fila mostra até 50 propostas pendentes por chamada — pode haver mais além destas. 0 vencidas",
    );
    expect(await stripText(page, "Alto risco")).toContain("a contagem de alto risco pode estar incompleta.");
    await tab(page, "pending").getByText("pelo menos 50").waitFor();
    await screen(page).getByRole("button", { name: "Aprovar todas" }).click();
    await dialog(page, "approve-all").getByText("Serão aprovadas até 50 propostas pendentes desta fila.").waitFor();
    await dialog(page, "approve-all").locator('[data-note="approve-limit"]').waitFor();
  });

  it("with every queue empty hides the approved list and the results, and offers no bulk approval", async ({ open, panel }) => {
    seedProposalQueue(panel.state, "empty");
    (panel.state as unknown as Cases).decisionCases.splice(0);
    const page = await open();
    await screen(page).locator("[data-status-strip]").waitFor();
    await page.getByText("Nenhuma tratativa aberta sem proposta agora.").waitFor();
    await expect.poll(() => page.locator("[data-tab-badge]").allInnerTexts()).toEqual(["0", "0", "0", "0"]);
    for (const name of ["Aprovar todas", "Executar todas", "Executar por lote"]) expect(await screen(page).getByRole("button", { name }).count()).toBe(0);
    await tab(page, "approved").click();
    expect(await page.locator("#propostas-panel-approved").innerText()).toBe("");
    await tab(page, "results").click();
    expect(await page.locator("[data-results]").count()).toBe(0);
    await tab(page, "cases").click();
    await page.getByText("Nada novo sem tratativa agora").waitFor();
  });

  it.for([
    ["the pending queue", "/api/admin/proposals/pending", "pending", "Pendentes", "falha ao carregar a fila pendente"],
    ["the approved queue", "/api/admin/proposals/approved", "approved", "Aguardando execução", "falha ao carregar as propostas aprovadas"],
    ["the open cases", "/api/admin/decision-cases", "cases", "Sem proposta", "falha ao carregar os casos abertos"],
    ["the verifications", "/api/admin/outcome-verifications/pending", "results", null, null],
  ] as const)("when %s fails, only its tab and counts say so", async ([, path, key, label, reason], { open, panel }) => {
    panel.failOn("GET", path, { status: 503, body: { message: "Fila fora do ar.", code: "unavailable" } });
    const page = await open();
    await throughRetries(page, tab(page, key).locator("[data-tab-badge]").filter({ hasText: "não medido" }));
    await screen(page).locator("[data-status-strip]").waitFor();
    await expect.poll(() => tab(page, key).locator("[data-tab-badge]").innerText()).toBe("não medido");
    if (label) expect(await stripText(page, label)).toBe(`${label.toUpperCase()} não medido ${reason}`);
    await tab(page, key).click();
    await page.locator(`#propostas-panel-${key}`).getByText("Fila fora do ar.").waitFor();
    // The other queues stay usable.
    const others = ["pending", "approved", "results", "cases"].filter((k) => k !== key);
    for (const other of others) expect(await tab(page, other).locator("[data-tab-badge]").innerText()).not.toBe("não medido");
    expect(await page.locator("[data-rail]").count()).toBe(key === "cases" ? 0 : 1);
  });
});

describe("the approved cards", () => {
  it("offer only a new execution on an interrupted one, no execution on an expired one, and execute a normal one", async ({ open, panel }) => {
    seedProposalQueue(panel.state, "expired-approved");
    const page = await open();
    await tab(page, "approved").click();
    const row = (id: string) => page.locator("tr", { has: page.locator(`[data-approved-row="${id}"]`) });
    const card = (id: string) => page.locator(`[data-approved-card="${id}"]`);

    await row("prop-interrupted").getByText("Execução interrompida").waitFor();
    await row("prop-interrupted").getByRole("button", { name: "Revisar" }).click();
    await card("prop-interrupted").locator('[data-notice="interrupted"]').getByText(/não pode ser rejeitada/).waitFor();
    expect(await card("prop-interrupted").getByRole("button", { name: "Rejeitar" }).count()).toBe(0);
    await card("prop-interrupted").getByRole("button", { name: "Executar no Mercado Livre" }).waitFor();

    await row("prop-approved-expired").getByRole("button", { name: "Revisar" }).click();
    await card("prop-approved-expired").locator('[data-notice="expired"]').waitFor();
    await card("prop-approved-expired").getByText(/· expirou em \d{2}\/\d{2}\/\d{4} \d{2}:\d{2}/).waitFor();
    expect(await card("prop-approved-expired").getByRole("button", { name: "Executar no Mercado Livre" }).count()).toBe(0);
    await card("prop-approved-expired").getByRole("button", { name: "Rejeitar" }).waitFor();

    await row("prop-approved-c").getByRole("button", { name: "Revisar" }).click();
    const reads = (queue: string) => panel.requests.filter((r) => r.method === "GET" && r.path.split("?")[0] === `/api/admin/proposals/${queue}`).length;
    const [pendingReads, approvedReads] = [reads("pending"), reads("approved")];
    await card("prop-approved-c").getByRole("button", { name: "Executar no Mercado Livre" }).click();
    await card("prop-approved-c").getByRole("button", { name: "Confirmar execução" }).click();
    await card("prop-approved-c").getByText("A alteração foi aplicada no Mercado Livre.").waitFor();
    expect(panel.state.proposals.find((p) => p.id === "prop-approved-c")?.status).toBe("executed");
    await card("prop-approved-c").getByRole("button", { name: "Concluir" }).click();
    await expect.poll(() => card("prop-approved-c").count()).toBe(0);
    // An approved card's action and its dismissal refresh the approved queue alone.
    expect(reads("approved")).toBeGreaterThan(approvedReads);
    expect(reads("pending")).toBe(pendingReads);
  });
});

describe("dates on the approved cards", () => {
  it.for([
    ["America/Sao_Paulo", "15/12/2026 22:30", "aguardando execução há 1 d"],
    ["UTC", "16/12/2026 01:30", "aguardando execução há 1 d"],
  ] as const)("in %s, the expiry and the wait are on the local clock", async ([timezoneId, expiry, waiting], { open, panel }) => {
    seedProposalQueue(panel.state, "expired-approved");
    const expired = panel.state.proposals.find((p) => p.id === "prop-approved-expired")!;
    expired.expiresAt = "2026-12-16T01:30:00Z";
    expired.approvedAt = "2026-12-15T09:00:00Z";
    const page = await open("/propostas", timezoneId, "2026-12-16T12:00:00Z");
    await tab(page, "approved").click();
    const row = page.locator("tr", { has: page.locator('[data-approved-row="prop-approved-expired"]') });
    await row.getByText(waiting).waitFor();
    expect(await row.getByText(waiting).getAttribute("title")).toBe(`expirou em ${expiry}`);
    await row.getByRole("button", { name: "Revisar" }).click();
    await page.locator('[data-approved-card="prop-approved-expired"] [data-timing]').getByText(`${waiting} · expirou em ${expiry}`).waitFor();
  });
});

describe("approve all", () => {
  it("refuses a wrong password, keeping it for a retry, then approves and lists each outcome", async ({ open, panel }) => {
    const page = await open();
    await screen(page).getByRole("button", { name: "Aprovar todas" }).click();
    const d = dialog(page, "approve-all");
    await d.getByText("Serão aprovadas até 13 propostas pendentes desta fila.").waitFor();
    expect(await d.getByRole("button", { name: "Continuar" }).isDisabled()).toBe(true);
    await passwordThenConfirm(page, "approve-all", "errada");
    await d.getByText("Confirma aprovar 13 propostas pendentes agora?").waitFor();
    await d.getByRole("button", { name: "Aprovar 13 propostas" }).click();
    await d.locator("[data-dialog-error]").getByText("Senha atual incorreta.").waitFor();
    await d.getByRole("button", { name: "Voltar" }).click();
    expect(await d.getByLabel("Confirme sua senha atual").inputValue()).toBe("errada");
    await passwordThenConfirm(page, "approve-all", "senha-da-ana");
    await d.getByRole("button", { name: "Aprovar 13 propostas" }).click();
    await d.locator('[data-dialog-step="result"]').waitFor();
    await d.getByText("11 aprovada(s)").waitFor();
    await d.getByText("1 aguardando outras aprovações").waitFor();
    await d.getByText("1 com erro").waitFor();
    await d.locator('[data-bulk-result="prop-expired"]').getByText("Erro").waitFor();
    expect(sent(panel, "POST", "/api/admin/proposals/approve-all").map((r) => r.body)).toEqual([
      { currentPassword: "errada" },
      { currentPassword: "senha-da-ana" },
    ]);
    await d.locator('[data-dialog-step="result"]').getByRole("button", { name: "Fechar" }).click();
    await expect.poll(() => stripText(page, "Aguardando execução")).toMatch(/^AGUARDANDO EXECUÇÃO 15 /);
  });
});

describe("execute all", () => {
  async function startExecuteAll(page: Page, count: string) {
    await screen(page).getByRole("button", { name: "Executar todas" }).click();
    await passwordThenConfirm(page, "execute-all", "senha-da-ana");
    await dialog(page, "execute-all").getByRole("button", { name: `Executar ${count} proposta(s)` }).click();
  }

  it("goes page by page until the queue is drained, refusing the expired ones", async ({ open, panel }) => {
    seedProposalQueue(panel.state, "twenty-three-approved");
    const page = await open();
    await screen(page).getByRole("button", { name: "Executar todas" }).click();
    const d = dialog(page, "execute-all");
    await d.getByText("Há 23 proposta(s) aprovada(s) aguardando execução.").waitFor();
    await d.getByText("2 delas já expiraram e serão recusadas pelo Quorvane — o lote segue nas demais.").waitFor();
    await passwordThenConfirm(page, "execute-all", "senha-da-ana");
    await d.getByRole("button", { name: "Executar 23 proposta(s)" }).click();
    await d.locator('[data-stop="drained"]').getByText("A fila de propostas aguardando execução foi até o fim.").waitFor();
    await d.getByText("21 executada(s)").waitFor();
    await d.getByText("2 com erro").waitFor();
    expect(await d.locator("[data-execute-error]").count()).toBe(2);
    const bodies = sent(panel, "POST", EXECUTE_ALL).map((r) => r.body);
    expect(bodies).toEqual(Array.from({ length: 4 }, () => ({ currentPassword: "senha-da-ana", maxProposals: 10 })));
    expect(panel.state.proposals.filter((p) => p.status === "executed")).toHaveLength(21);
  });

  it("takes in an approval that arrives between two pages", async ({ open, panel }) => {
    seedProposalQueue(panel.state, "approval-between-pages");
    const page = await open();
    await startExecuteAll(page, "4");
    await dialog(page, "execute-all").locator('[data-stop="drained"]').waitFor();
    // prop-approved-b fails once (its stand-in failure); prop-1 was approved during the run.
    await dialog(page, "execute-all").getByText("4 executada(s)").waitFor();
    expect(panel.state.proposals.find((p) => p.id === "prop-1")?.status).toBe("executed");
  });

  it("stops with the stalled text when an interrupted proposal keeps coming back", async ({ open, panel }) => {
    seedProposalQueue(panel.state, "interrupted-returns");
    const page = await open();
    await startExecuteAll(page, "4");
    const d = dialog(page, "execute-all");
    await d.locator('[data-stop="stalled"]').getByText(/a fila deixou de andar/).waitFor();
    await d.locator('[data-execute-error="prop-interrupted"]').waitFor();
    expect(sent(panel, "POST", EXECUTE_ALL)).toHaveLength(2);
    await page.getByText("O lote parou antes do fim da fila.").first().waitFor();
  });

  it("keeps the first pages when the third fails, and fails whole when the first does", async ({ open, panel }) => {
    seedProposalQueue(panel.state, "twenty-three-approved");
    panel.failOn("POST", EXECUTE_ALL, { status: 500, body: { message: "Execução em lote indisponível.", code: "internal" }, after: 2 });
    const page = await open();
    await startExecuteAll(page, "23");
    const d = dialog(page, "execute-all");
    await d.locator('[data-stop="failed"]').getByText("O lote parou antes do fim da fila: Execução em lote indisponível.").waitFor();
    await d.getByText("18 executada(s)").waitFor();
    await d.locator('[data-dialog-step="result"]').getByRole("button", { name: "Fechar" }).click();

    // The failure goes on: now the very first page fails, and the dialog stays at the confirmation.
    await expect.poll(() => stripText(page, "Aguardando execução")).toMatch(/^AGUARDANDO EXECUÇÃO 3 /);
    await startExecuteAll(page, "3");
    await d.locator('[data-dialog-step="confirm"] [data-dialog-error]').getByText("Execução em lote indisponível.").waitFor();
    await page.getByText("Não foi possível executar as propostas em lote.").first().waitFor();
  });

  it("cannot be closed or started twice while it runs, shows the run on coming back, and forgets the password at the result", async ({ open, panel }) => {
    const release = panel.holdOn("POST", EXECUTE_ALL);
    const page = await open("/");
    await page.getByRole("link", { name: "Aprovações" }).first().click();
    await screen(page).getByRole("button", { name: "Executar todas" }).click();
    await passwordThenConfirm(page, "execute-all", "senha-da-ana");
    // Two clicks in one task, before the page can redraw.
    await page.evaluate(() => {
      const button = [...document.querySelectorAll('[data-proposal-dialog="execute-all"] button')].find((b) => b.textContent === "Executar 4 proposta(s)") as HTMLButtonElement;
      button.click();
      button.click();
    });
    const d = dialog(page, "execute-all");
    await d.getByText("Executando a primeira página…").waitFor();
    await page.getByText('Já existe um "Executar todas" em andamento. Espere ele terminar antes de disparar outro.').first().waitFor();
    await page.keyboard.press("Escape");
    await page.mouse.click(5, 5);
    expect(await d.count()).toBe(1);
    expect(await d.locator("[data-modal-close]").isDisabled()).toBe(true);
    // The dialog draws its running step as the request leaves; the panel may see it a little later.
    await expect.poll(() => sent(panel, "POST", EXECUTE_ALL).length).toBe(1);

    // Leaving the screen and coming back: the dialog opens on the run that goes on, not on a new start.
    await page.goBack();
    await page.locator('[data-screen="visao-geral"]').waitFor();
    await page.goForward();
    await screen(page).getByRole("button", { name: "Executar todas" }).click();
    await d.getByText("Executando a primeira página…").waitFor();
    expect(await d.locator("input").count()).toBe(0);
    expect(await d.locator("[data-modal-close]").isDisabled()).toBe(true);
    release();
    await d.locator('[data-dialog-step="result"]').waitFor();
    expect(await d.locator("input").count()).toBe(0);
    await page.keyboard.press("Escape");
    await expect.poll(() => d.count()).toBe(0);
  });
});

describe("clean-up", () => {
  it("asks for a status before counting, closes interrupted ones with its own words, and needs the password", async ({ open, panel }) => {
    const page = await open();
    await screen(page).getByRole("button", { name: "Excluir propostas antigas" }).click();
    const d = dialog(page, "cleanup");
    await d.locator("[data-cleanup-count]").getByText("4 proposta(s) vencidas de todos os clientes.").waitFor();
    // Each checkbox is named by its label; its hint is the description.
    const expired = d.getByRole("checkbox", { name: "Vencidas", exact: true });
    expect(await describedBy(expired)).toBe("Passaram do prazo sem ninguém decidir. Nada foi alterado no Mercado Livre.");
    expect(await describedBy(d.getByRole("checkbox", { name: "Que falharam", exact: true }))).toBe("A execução foi tentada e o Mercado Livre recusou. Nada foi alterado.");
    await expired.uncheck();
    await d.getByText("Escolha ao menos um tipo de proposta para excluir.").waitFor();
    expect(await d.getByRole("button", { name: "Continuar" }).isDisabled()).toBe(true);
    const counts = () => panel.requests.filter((r) => r.path.startsWith("/api/admin/proposals/deletable-count")).map((r) => r.path);
    expect(counts()).toEqual(["/api/admin/proposals/deletable-count?statuses=expired"]);

    await d.getByLabel("Interrompidas no meio").check();
    await d.getByLabel("De qual cliente").selectOption("acc-1");
    await d.locator("[data-cleanup-count]").getByText("Não há proposta interrompida no meio a encerrar do cliente Loja Centro.").waitFor();
    expect(await d.getByRole("button", { name: "Continuar" }).isDisabled()).toBe(true);
    await d.getByLabel("De qual cliente").selectOption("");
    await d.locator("[data-cleanup-count]").getByText("1 proposta(s) interrompida no meio de todos os clientes.").waitFor();
    await d.getByRole("button", { name: "Continuar" }).click();
    await d.getByText(/^Isto tira da fila 1 proposta\(s\) interrompida no meio de todos os clientes\. Não dá para desfazer\./).waitFor();
    const confirm = d.getByRole("button", { name: "Encerrar todas as interrompidas no meio" });
    expect(await confirm.isDisabled()).toBe(true);
    await d.getByLabel("Confirme sua senha atual").fill("errada");
    await confirm.click();
    await d.locator("[data-dialog-error]").getByText("Senha atual incorreta.").waitFor();
    await d.getByLabel("Confirme sua senha atual").fill("senha-da-ana");
    await confirm.click();
    await d.locator("[data-cleanup-summary]").getByText("1 proposta interrompida no meio encerrada — ela sai da fila, e o registro dela continua guardado.").waitFor();
    expect(sent(panel, "POST", "/api/admin/proposals/delete-terminal").map((r) => r.body)).toEqual([
      { statuses: ["execution_interrupted"], currentPassword: "errada" },
      { statuses: ["execution_interrupted"], currentPassword: "senha-da-ana" },
    ]);
    expect(panel.state.proposals.find((p) => p.id === "prop-interrupted")?.status).toBe("closed");
    await d.locator('[data-dialog-step="result"]').getByRole("button", { name: "Fechar" }).click();
    await expect.poll(() => stripText(page, "Aguardando execução")).toMatch(/^AGUARDANDO EXECUÇÃO 3 /);
  });

  it("deletes several kinds and sums them, the largest first", async ({ open, panel }) => {
    const page = await open();
    await screen(page).getByRole("button", { name: "Excluir propostas antigas" }).click();
    const d = dialog(page, "cleanup");
    await d.getByLabel("De qual cliente").selectOption("acc-1");
    await d.getByLabel("Recusadas").check();
    await d.locator("[data-cleanup-count]").getByText("4 proposta(s) vencidas e recusadas do cliente Loja Centro.").waitFor();
    await d.getByRole("button", { name: "Continuar" }).click();
    await d.getByLabel("Confirme sua senha atual").fill("senha-da-ana");
    await d.getByRole("button", { name: "Excluir todas as vencidas e recusadas" }).click();
    await d.locator("[data-cleanup-summary]").getByText("4 propostas excluídas: 3 propostas vencidas, 1 proposta recusada.").waitFor();
    await page.getByText("Limpeza concluída.").first().waitFor();
    expect(panel.state.proposals.some((p) => p.id === "prop-expired")).toBe(false);
    await expect.poll(() => stripText(page, "Pendentes")).toBe("PENDENTES 12 0 vencidas");
  });
});

describe("results and undo", () => {
  it("marks a result as seen and undoes a selection with a wrong, then the right password", async ({ open, panel }) => {
    const page = await open();
    await tab(page, "results").click();
    const card = (id: string) => page.locator(`[data-verification="${id}"]`);
    await card("ver-content").getByText("Título novo no kit de panos").waitFor();
    await card("ver-stock").getByText("Tipo de estoque: depósito próprio").waitFor();
    await card("ver-stock").locator('[data-tile="Vendas"]').getByText("Não medido").waitFor();
    await card("ver-stock").locator("[data-no-undo]").waitFor();
    expect(await card("ver-stock").getByRole("checkbox").count()).toBe(0);
    await card("ver-seen").getByText("Vista", { exact: true }).waitFor();
    expect(await card("ver-seen").getByRole("button").count()).toBe(0);

    await card("ver-content").getByRole("button", { name: "Marcar como vista" }).click();
    await card("ver-content").getByText("Vista", { exact: true }).waitFor();
    expect(sent(panel, "POST", "/api/admin/outcome-verifications/ver-content/acknowledge").map((r) => r.body)).toEqual([{ accountId: "acc-1" }]);

    await page.getByRole("button", { name: "1 verificação sem variação perceptível" }).click();
    await page.locator('[data-verification-flat="ver-flat"]').getByText("Cadeira na campanha de dezembro").waitFor();

    await page.getByLabel("Selecionar para desfazer — Kit 3 panos de microfibra").check();
    await page.getByLabel("Selecionar para desfazer — Organizador de gavetas 6 divisórias").check();
    await page.locator("[data-undo-bar]").getByText("2 selecionadas para desfazer").waitFor();
    await page.getByRole("button", { name: "Desfazer selecionadas (2)" }).click();
    const d = dialog(page, "undo");
    await d.getByText(/^2 proposta\(s\) selecionada\(s\)\. Cada uma vira uma proposta nova/).waitFor();
    await d.getByText(/Para a publicação selecionada, o desfazer possível é pausar o anúncio/).waitFor();
    await d.locator('[data-undo-item="prop-done-publish"]').getByText("Pausar o anúncio").waitFor();
    const confirm = d.getByRole("button", { name: "Confirmar desfazer de 2 propostas" });
    expect(await confirm.isDisabled()).toBe(true);
    await d.getByLabel("Confirme sua senha atual").fill("errada");
    await confirm.click();
    await d.locator("[data-dialog-error]").getByText("Senha atual incorreta.").waitFor();
    await page.getByText("Não foi possível desfazer as propostas selecionadas.").first().waitFor();
    expect(await d.getByLabel("Confirme sua senha atual").inputValue()).toBe("errada");
    await d.getByLabel("Confirme sua senha atual").fill("senha-da-ana");
    await confirm.click();
    await d.locator('[data-undo-result="prop-done-content"]').getByText("Desfeito", { exact: true }).waitFor();
    await d.locator('[data-undo-result="prop-done-publish"]').getByText("Pausado", { exact: true }).waitFor();
    await page.getByText("2 de 2 desfeitas.").first().waitFor();
    expect(sent(panel, "POST", "/api/admin/proposals/undo").map((r) => r.body)).toEqual([
      { proposalIds: ["prop-done-content", "prop-done-publish"], currentPassword: "errada" },
      { proposalIds: ["prop-done-content", "prop-done-publish"], currentPassword: "senha-da-ana" },
    ]);
    await d.locator('[data-dialog-step="result"]').getByRole("button", { name: "Fechar" }).click();
    await expect.poll(() => page.locator("[data-undo-bar]").count()).toBe(0);
  });
});

describe("handing over", () => {
  it("approves a selection from the pending table, and a run put in the queue leads to the executions", async ({ open, panel }) => {
    const page = await open();
    await page.getByLabel("Selecionar proposta de Loja Centro — Fone de ouvido Bluetooth sem fio com estojo de carga").check();
    await page.locator("[data-selection-bar]").getByRole("button", { name: "Aprovar selecionadas (1)" }).click();
    await dialog(page, "approve-selected").waitFor();
    await page.keyboard.press("Escape");

    await screen(page).getByRole("button", { name: "Executar por lote" }).click();
    const d = page.locator("[data-enqueue-dialog]");
    await d.locator('[data-batch="batch-approved"]').click();
    await page.getByRole("button", { name: "Continuar" }).click();
    await d.getByLabel("Confirme sua senha atual").fill("senha-da-ana");
    await page.getByRole("button", { name: "Executar", exact: true }).click();
    await page.waitForURL(/\/execucoes$/);
    expect(sent(panel, "POST", "/api/admin/proposals/execution-runs")).toHaveLength(1);
  });
});

describe("answers the page cannot read", () => {
  type Body = { proposals: Record<string, unknown>[] };
  const LEFT_OUT_ONE = "1 registro ficou de fora porque veio incompleto do servidor.";

  it("draw each queue from what reads, leave out and count what cannot, and fail one queue alone", async ({ open, panel }) => {
    // A batch member without a kind or a rationale, and a row without an id, in the pending queue.
    panel.malformOn("GET", "/api/admin/proposals/pending", (body: Body) => ({
      proposals: [
        ...body.proposals.map((p) => (p.id === "prop-batch-a" ? { ...p, operationType: null, rationale: null, riskLevel: 3, expiresAt: {} } : p)),
        { targetTitle: "Sem identidade" },
      ],
    }));
    // An approved proposal whose rationale, account and dates came in other types, and one more without an id.
    panel.malformOn("GET", "/api/admin/proposals/approved", (body: Body) => ({
      proposals: [
        ...body.proposals.map((p) => (p.id === "prop-approved-a" ? { ...p, rationale: null, accountName: { name: "x" }, approvedAt: 17, status: 2 } : p)),
        { id: "  " },
      ],
    }));
    // The results come as something that is not a list at all.
    panel.malformOn("GET", "/api/admin/outcome-verifications/pending", () => ({ verifications: { "ver-content": true } }));
    const page = await open();
    const pageErrors: string[] = [];
    page.on("pageerror", (error) => pageErrors.push(error.message));
    await screen(page).locator("[data-status-strip]").waitFor();
    const free = async (where: Locator) => expect(await where.innerText()).not.toMatch(/undefined|null|NaN|\[object Object\]/);

    // Pending: the left-out row is counted, the batch opens with the member that lost its kind.
    const pendingPanel = page.locator("#propostas-panel-pending");
    await pendingPanel.getByText(LEFT_OUT_ONE).waitFor();
    const batch = page.locator("tr", { has: page.locator('[data-pending-row="batch:batch-centro"]') });
    await batch.getByRole("button", { name: "Revisar" }).click();
    const odd = page.locator('[data-proposal-card="prop-batch-a"]');
    await odd.getByRole("button", { name: "Aprovar", exact: true }).waitFor();
    await free(odd);
    // The batch can still be handed over and confirmed.
    await batch.getByRole("checkbox").check();
    await page.locator("[data-selection-bar]").getByRole("button", { name: "Aprovar selecionadas (3)" }).click();
    await passwordThenConfirm(page, "approve-selected", "senha-da-ana");
    await dialog(page, "approve-selected").locator('[data-selected-proposal="prop-batch-a"]').waitFor();
    await free(dialog(page, "approve-selected"));
    await page.keyboard.press("Escape");
    await expect.poll(() => dialog(page, "approve-selected").count()).toBe(0);

    // Approved: the row draws its absent account as the dash, its card opens, the other is counted.
    await tab(page, "approved").click();
    const approvedPanel = page.locator("#propostas-panel-approved");
    await approvedPanel.getByText(LEFT_OUT_ONE).waitFor();
    const row = page.locator("tr", { has: page.locator('[data-approved-row="prop-approved-a"]') });
    await row.getByRole("button", { name: "Revisar" }).click();
    const card = page.locator('[data-approved-card="prop-approved-a"]');
    await card.getByRole("button", { name: "Executar no Mercado Livre" }).waitFor();
    await free(approvedPanel);
    expect(await stripText(page, "Aguardando execução")).toBe("AGUARDANDO EXECUÇÃO 4 0 vencida(s)");

    // Results: only this tab fails, in the transport's words, and its counts are not measured.
    await tab(page, "results").click();
    await page.locator("#propostas-panel-results").getByText("A API retornou uma resposta inválida.").waitFor();
    expect(await tab(page, "results").locator("[data-tab-badge]").innerText()).toBe("não medido");
    await expect.poll(() => page.locator("[data-tab-badge]").allInnerTexts()).toEqual(["13", "4", "não medido", "1"]);

    // The rest of the screen and the navigation stay.
    await page.locator("[data-rail]").getByRole("link", { name: "Abrir a tratativa" }).waitFor();
    await page.getByRole("link", { name: "Aprovações" }).first().waitFor();
    expect(await page.locator("[data-render-error]").count()).toBe(0);
    expect(pageErrors).toEqual([]);
  });
});
