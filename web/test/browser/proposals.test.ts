// The proposal review pieces in Chromium against the stand-in panel's queues: the card's approve,
// execute, reject and delete steps, approving a selection with the password, and the autonomy
// policy that only a session with a verification code may sign.
import type { Page } from "playwright-core";
import type { PanelServer } from "../../../tests/fakes/panel/server.mjs";
import { describe, expect, it as base, type FixtureUser } from "../support/fixture";

// The bench of the review pieces, signed in as ana unless a test says otherwise (bruno signs in
// with the verification code, as his session then reports it).
const it = base.extend("open", async ({ openPage }) => async (user: FixtureUser = "ana"): Promise<Page> => {
  const { page } = await openPage({ path: "/", user, context: { viewport: { width: 1400, height: 900 }, reducedMotion: "reduce" } });
  await page.evaluate(() => window.qv.proposals.mount());
  await page.locator("[data-pending-table]").waitFor();
  return page;
});

const row = (page: Page, key: string) => page.locator("tr", { has: page.locator(`[data-pending-row="${key}"]`) });
const card = (page: Page, id: string) => page.locator(`[data-proposal-card="${id}"]`);
const toasts = (page: Page) => page.evaluate(() => window.qv.proposals.toasts());
const sent = (panel: PanelServer, method: string, path: string) => panel.requests.filter((r) => r.method === method && r.path === path);

async function review(page: Page, key: string) {
  await row(page, key).getByRole("button", { name: "Revisar" }).click();
}

describe("the proposal card", () => {
  it("records one approval of two, and says another person must approve", async ({ open, panel }) => {
    const page = await open();
    await review(page, "prop-two-approvals");
    const c = card(page, "prop-two-approvals");
    await c.getByRole("button", { name: "Aprovar", exact: true }).click();
    await c.getByText("Aprovar não executa a alteração no Mercado Livre — só libera o passo de execução. Confirmar aprovação desta proposta?").waitFor();
    await c.getByRole("button", { name: "Confirmar aprovação" }).click();
    await c.getByText("Você aprovou — 1 de 2 aprovações. Falta outra pessoa aprovar antes de poder executar.").waitFor();
    expect(await toasts(page)).toContain("success: Aprovação registrada — aguardando outra pessoa aprovar.");
    // Waiting for the others, only rejecting is left.
    expect(await c.getByRole("button", { name: "Aprovar", exact: true }).count()).toBe(0);
    await c.getByRole("button", { name: "Rejeitar" }).waitFor();
    expect(sent(panel, "POST", "/api/admin/proposals/prop-two-approvals/approve")).toHaveLength(1);
  });

  it("executes an approved proposal and shows the evidence of the answer", async ({ open }) => {
    const page = await open();
    const c = card(page, "prop-approved-a");
    await c.getByRole("button", { name: "Executar no Mercado Livre" }).click();
    await c.getByText("Este é o clique que altera a conta real no Mercado Livre.", { exact: false }).waitFor();
    await c.getByRole("button", { name: "Confirmar execução" }).click();
    await c.getByText("A alteração foi aplicada no Mercado Livre.").waitFor();
    await c.locator("[data-evidence-panel]").waitFor();
    expect(await c.locator("[data-evidence-row]").count()).toBeGreaterThan(0);
    expect(await toasts(page)).toContain("success: Proposta executada no Mercado Livre.");
    await c.getByRole("button", { name: "Concluir" }).click();
    await expect.poll(() => c.count()).toBe(0);
  });

  it("refuses a short reason before any request, then rejects with the category and the trimmed reason", async ({ open, panel }) => {
    const page = await open();
    await review(page, "prop-2");
    const c = card(page, "prop-2");
    await c.getByRole("button", { name: "Rejeitar" }).click();
    await c.getByRole("button", { name: "Confirmar rejeição" }).click();
    await c.getByText("Escolha o tipo da recusa.").waitFor();
    await c.locator('[data-category="not_right_now"]').click();
    await c.getByLabel("Motivo da rejeição").fill("ab");
    await c.getByRole("button", { name: "Confirmar rejeição" }).click();
    await c.getByText("O motivo precisa ter ao menos 3 caracteres.").waitFor();
    expect(sent(panel, "POST", "/api/admin/proposals/prop-2/reject")).toHaveLength(0);
    await c.getByLabel("Motivo da rejeição").fill("  estoque muda amanhã  ");
    await c.getByRole("button", { name: "Confirmar rejeição" }).click();
    await c.getByText("A proposta foi rejeitada e sai da fila.").waitFor();
    expect(sent(panel, "POST", "/api/admin/proposals/prop-2/reject").map((r) => r.body)).toEqual([{ reason: "estoque muda amanhã", category: "not_right_now" }]);
  });

  it("offers only deleting an expired proposal, and deletes it", async ({ open, panel }) => {
    const page = await open();
    await review(page, "prop-expired");
    const c = card(page, "prop-expired");
    await c.getByText("Proposta expirada — as ações estão desabilitadas. Gere uma nova para revalidar o estado.").waitFor();
    expect(await c.getByRole("button", { name: "Aprovar", exact: true }).count()).toBe(0);
    await c.getByRole("button", { name: "Excluir" }).click();
    await c.getByRole("button", { name: "Excluir proposta" }).click();
    await expect.poll(() => toasts(page)).toContain("success: Proposta excluída.");
    expect(sent(panel, "DELETE", "/api/admin/proposals/prop-expired")).toHaveLength(1);
    await expect.poll(() => row(page, "prop-expired").count()).toBe(0);
  });

  it("shows the mapped text of a failure in the card and keeps the step for another try", async ({ open, panel }) => {
    const page = await open();
    panel.failOn("POST", "/api/admin/proposals/prop-1/approve", { status: 404, body: { code: "proposal_not_found", message: "not found" }, times: 1 });
    await review(page, "prop-1");
    const c = card(page, "prop-1");
    await c.getByRole("button", { name: "Aprovar", exact: true }).click();
    await c.getByRole("button", { name: "Confirmar aprovação" }).click();
    await c.getByText("Proposta não encontrada — talvez já tenha sido resolvida por outra pessoa.").first().waitFor();
    await c.getByRole("button", { name: "Confirmar aprovação" }).click();
    await c.getByText("Aprovada. A alteração ainda não aconteceu no Mercado Livre — falta executar.").first().waitFor();
  });
  it("asks the assistant about the proposal in a new conversation", async ({ open }) => {
    const page = await open();
    await review(page, "prop-1");
    await card(page, "prop-1").getByRole("button", { name: "Perguntar à IA" }).click();
    await expect.poll(() => page.locator("[data-location]").getAttribute("data-location")).toBe("/chat?originProposalId=prop-1");
  });
});

describe("approving a selection", () => {
  it("asks for the password again: a wrong one keeps the step, the right one approves and reports each", async ({ open, panel }) => {
    const page = await open();
    await row(page, "prop-1").getByRole("checkbox").check();
    await row(page, "prop-2").getByRole("checkbox").check();
    const bar = page.locator("[data-selection-bar]");
    await bar.getByText("2 propostas selecionadas").waitFor();
    await bar.getByRole("button", { name: "Aprovar selecionadas (2)" }).click();
    const dialog = page.locator('[data-proposal-dialog="approve-selected"]');
    await dialog.getByLabel("Confirme sua senha atual").fill("errada");
    await dialog.getByRole("button", { name: "Continuar" }).click();
    await dialog.getByRole("button", { name: "Confirmar aprovação de 2 propostas" }).click();
    await dialog.getByText("Senha atual incorreta.").first().waitFor();
    expect(await toasts(page)).toContain("error: Não foi possível aprovar as propostas selecionadas. — Senha atual incorreta.");
    await dialog.getByRole("button", { name: "Voltar" }).click();
    await dialog.getByLabel("Confirme sua senha atual").fill("senha-da-ana");
    await dialog.getByRole("button", { name: "Continuar" }).click();
    await dialog.getByRole("button", { name: "Confirmar aprovação de 2 propostas" }).click();
    await dialog.locator("[data-bulk-result]").first().waitFor();
    expect(await dialog.locator('[data-bulk-result][data-outcome="approved"]').count()).toBe(2);
    const bodies = sent(panel, "POST", "/api/admin/proposals/approve-selected").map((r) => r.body as { currentPassword: string; proposalIds: string[] });
    expect(bodies.map((b) => b.currentPassword)).toEqual(["errada", "senha-da-ana"]);
    expect(bodies[1].proposalIds.sort()).toEqual(["prop-1", "prop-2"]);
  });
});

describe("approving always in an account", () => {
  it("without a verification code the policy cannot be signed, and says why", async ({ open, panel }) => {
    const page = await open("ana");
    await review(page, "prop-solo-batch");
    await card(page, "prop-solo-batch").getByRole("button", { name: "Aprovar sempre nesta conta" }).click();
    const dialog = page.locator('[data-proposal-dialog="autonomy-policy"]');
    await dialog.locator("[data-autonomy-blocked]").waitFor();
    expect(await dialog.locator("[data-autonomy-sign]").isDisabled()).toBe(true);
    expect(sent(panel, "POST", "/api/admin/accounts/acc-2/autonomy-policies")).toHaveLength(0);
  });

  it("a session with the code signs it with the cap and scope chosen", async ({ open, panel }) => {
    const page = await open("bruno");
    await review(page, "prop-solo-batch");
    await card(page, "prop-solo-batch").getByRole("button", { name: "Aprovar sempre nesta conta" }).click();
    const dialog = page.locator('[data-proposal-dialog="autonomy-policy"]');
    await dialog.getByText("Nos últimos 30 dias, nesta conta").waitFor();
    await dialog.getByLabel("Teto de execuções por hora").fill("0");
    expect(await dialog.locator("[data-autonomy-sign]").isDisabled()).toBe(true);
    await dialog.getByLabel("Teto de execuções por hora").fill("12");
    await dialog.locator("[data-autonomy-sign]").click();
    await dialog.getByText("Política assinada", { exact: true }).waitFor();
    const [signed] = sent(panel, "POST", "/api/admin/accounts/acc-2/autonomy-policies");
    expect(signed.body).toEqual({ operationType: "inventory.stock.update", maxActionsPerHour: 12, allAccounts: false });
  });
});

describe("answers the review pieces cannot read", () => {
  it("draw a proposal from what reads of it, and fail an unreadable approval and history where they were asked", async ({ open, panel }) => {
    panel.malformOn("GET", "/api/admin/proposals/pending", (body: { proposals: Record<string, unknown>[] }) => ({
      proposals: body.proposals.map((p) => (p.id === "prop-1" ? { ...p, rationale: null, targetTitle: 5, accountName: null, requestedChange: "x" } : p)),
    }));
    panel.malformOn("POST", "/api/admin/proposals/prop-1/approve", () => "ok", { times: 1 });
    panel.malformOn("GET", "/api/admin/accounts/acc-2/autonomy-policies/measurement", () => [{ operationType: "inventory.stock.update" }]);
    const page = await open();

    // The listing id stands for the unreadable title; nothing unreadable is drawn.
    await row(page, "prop-1").getByRole("button", { name: "Revisar" }).click();
    const c = card(page, "prop-1");
    expect(await c.getAttribute("aria-label")).toBe("MLB4012345678");
    expect(await c.innerText()).not.toMatch(/undefined|null|NaN|\[object Object\]/);
    await c.getByRole("button", { name: "Aprovar", exact: true }).click();
    await c.getByRole("button", { name: "Confirmar aprovação" }).click();
    await c.locator("[data-card-error]").getByText("A API retornou uma resposta inválida.").waitFor();
    expect(await toasts(page)).toContain("error: Não foi possível aprovar a proposta. — A API retornou uma resposta inválida.");

    await review(page, "prop-solo-batch");
    await card(page, "prop-solo-batch").getByRole("button", { name: "Aprovar sempre nesta conta" }).click();
    const dialog = page.locator('[data-proposal-dialog="autonomy-policy"]');
    await dialog.getByText("Não foi possível carregar o histórico agora.").waitFor();
    await page.keyboard.press("Escape");
    // The other pieces stay.
    await card(page, "prop-approved-a").getByRole("button", { name: "Executar no Mercado Livre" }).waitFor();
    expect(await page.locator("[data-render-error]").count()).toBe(0);
  });
});
