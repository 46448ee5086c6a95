// The decision case screen of the built page in Chromium against the stand-in panel: its facts and
// records drawn as text, the linked proposal followed or a new one created (checked, confirmed,
// refused on conflict), the four editors as owner and as consultant, comments, events and
// simulations, and due dates in two time zones.
import type { Page } from "playwright-core";
import type { PanelServer } from "../../../tests/fakes/panel/server.mjs";
import { describe, expect, it as base, type FixtureUser } from "../support/fixture";

const it = base.extend("open", async ({ openScreen }) => (caseId: string, user: FixtureUser = "ana") =>
  openScreen(`/decisoes/${caseId}`, { user }),
);

type CasesState = { decisionCases: Record<string, unknown>[]; proposals: Record<string, unknown>[] };
const stateOf = (panel: PanelServer) => panel.state as unknown as CasesState;
const caseOf = (panel: PanelServer, id: string) => stateOf(panel).decisionCases.find((c) => c.id === id)!;

const screen = (page: Page) => page.locator('[data-screen="decisoes"]');
const header = (page: Page) => screen(page).locator("[data-case-header]");
const area = (page: Page) => screen(page).locator("[data-proposal-area]");
const editor = (page: Page, name: string) => screen(page).locator(`[data-editor="${name}"]`);
const section = (page: Page, name: string) => screen(page).locator(`[data-case-section="${name}"]`);
const sent = (panel: PanelServer, method: string, path: string) => panel.requests.filter((r) => r.method === method && r.path.split("?")[0] === path);
const patches = (panel: PanelServer, caseId: string) => sent(panel, "PATCH", `/api/admin/decision-cases/${caseId}`).map((r) => r.body);
const ready = (page: Page) => header(page).waitFor();

describe("a case", () => {
  it("shows its facts, records, comments, events and simulations, every outside text as text", async ({ open }) => {
    const page = await open("case-loaded");
    await ready(page);
    await header(page).getByRole("heading", { name: "Queda de vendas na Loja Centro" }).waitFor();
    await header(page).getByText("Loja Centro", { exact: true }).waitFor();
    for (const badge of ["Crítico", "Investigando"]) await header(page).getByText(badge, { exact: true }).waitFor();
    expect(await header(page).getByRole("link", { name: "Sinal materializado automaticamente → ver em Sinais" }).getAttribute("href")).toBe("/sinais");
    expect(await header(page).locator("[data-due]").textContent()).toMatch(/^\d{2}\/\d{2}\/\d{4} \d{2}:\d{2} \(atrasado\)$/);
    await header(page).getByText("Motor de sinais").waitFor();
    await header(page).getByText("Rever o preço do fone e reativar os anúncios pausados.").waitFor();

    const impact = section(page, "impact");
    expect(await impact.locator('[data-record-line="estimatedRevenueAtRisk"] dd').textContent()).toBe("R$\u00a05.210,50");
    expect(await impact.locator('[data-record-line="currency"]').count()).toBe(0);
    expect(await impact.locator('[data-record-line="deltaPercent"] dd').textContent()).toBe("-18,5%");
    expect(await impact.locator('[data-record-line="weirdKey"]').textContent()).toBe("weirdKey (sem tradução)valor <b>cru</b>");
    expect(await impact.locator("b").count()).toBe(0);
    expect(await section(page, "evidence").locator('[data-record-line="context.newField"] dt').textContent()).toBe("newField (sem tradução)");
    expect(await section(page, "suggested-action").locator('[data-record-line="deadlineHours"] dd').textContent()).toBe("1 hora");

    const comment = section(page, "comments").locator('[data-comment="com-1"]');
    await comment.getByText('Conferi o concorrente: <a href="https://exemplo.invalid">link</a> baixou o preço.').waitFor();
    expect(await comment.locator("a").count()).toBe(0);

    const events = section(page, "events");
    await events.getByText("Status mudou de Aberto para Investigando.").waitFor();
    await events.getByText("Outros campos alterados: assignedTo").waitFor();
    await events.getByText("Outros campos alterados: priority").waitFor();
    await events.getByText("Signal reopened by engine").waitFor();

    const simulation = section(page, "simulations").locator('[data-simulation="sim-1"]');
    await section(page, "simulations").getByRole("heading", { name: "Simulações (só leitura)" }).waitFor();
    for (const text of ["Preço", "Incompleta", "Faltam: custo do produto, prazo de reposição, shelfLife"]) await simulation.getByText(text, { exact: true }).waitFor();
    expect(await simulation.locator('[data-record-line="ruptureRisk"]').count()).toBe(0);
    expect(await simulation.locator("[data-scenario]").allTextContents()).toEqual([
      "CenárioconservadorFator de volume0,9xFaturamentoR$\u00a04.000,00ViávelSim",
      "CenáriootimistaFator de volume1,2xFaturamentoR$\u00a06.100,00ViávelNão",
    ]);
  });

  it("without records, comments, events or simulations says so", async ({ open, panel }) => {
    const page = await open("case-open");
    await ready(page);
    for (const text of ["Nenhum impacto estimado registrado.", "Nenhuma evidência registrada.", "Nenhuma ação sugerida registrada.", "Nenhum comentário ainda.", "Nenhum evento registrado ainda.", "Nenhuma simulação ainda"]) {
      await screen(page).getByText(text).waitFor();
    }
    await header(page).getByText("sem prazo").waitFor();
    await header(page).getByText("Criado manualmente (inclui via Chat)").waitFor();
    expect(sent(panel, "GET", "/api/admin/decision-cases/case-open")).toHaveLength(1);
  });

  it("while loading shows its id under the title, and a case that is not there the error panel", async ({ open, panel }) => {
    const release = panel.holdOn("GET", "/api/admin/decision-cases/case-open");
    let page = await open("case-open");
    await screen(page).getByRole("heading", { name: "Tratativa" }).waitFor();
    await screen(page).getByText("case-open", { exact: true }).waitFor();
    release();
    await ready(page);

    page = await open("case-nowhere");
    await screen(page).getByText("Caso não encontrado.").waitFor();
    await screen(page).getByText("404 · decision_case_not_found").waitFor();
  });
});

describe("the linked proposal", () => {
  it("is followed with its review card while pending", async ({ open }) => {
    const page = await open("case-waiting");
    await area(page).getByText("Este caso já tem uma proposta vinculada.").waitFor();
    expect(await area(page).getByRole("link", { name: "Ver na fila de Aprovações →" }).getAttribute("href")).toBe("/propostas");
    const card = area(page).locator('[data-proposal-card="prop-1"]');
    await card.getByRole("button", { name: "Rejeitar" }).click();
    await card.locator('[data-category="not_right_now"]').click();
    await card.getByLabel("Motivo da rejeição").fill("Esperar a virada do mês.");
    await card.getByRole("button", { name: "Confirmar rejeição" }).click();
    // Remembered after the queue stops returning it, until it is dismissed.
    await card.getByText("A proposta foi rejeitada e sai da fila.").waitFor();
    await card.getByRole("button", { name: "Concluir" }).click();
    await area(page).getByText("Acompanhamento concluído — veja o histórico na tela de Aprovações.").waitFor();
  });

  it("says when it is no longer pending, and when the queue cannot be read", async ({ open, panel }) => {
    let page = await open("case-executing");
    await area(page).getByText("Esta proposta não está mais pendente (já foi executada, rejeitada ou expirou) — acompanhe pela tela de Aprovações.").waitFor();
    panel.failOn("GET", "/api/admin/proposals/pending", { status: 503, body: { message: "Fila fora do ar." } });
    page = await open("case-waiting");
    await area(page).getByText("Não foi possível carregar o estado desta proposta agora.").waitFor();
  });

  it("is not offered on a closed case", async ({ open }) => {
    const page = await open("case-resolved");
    await area(page).getByText("Este caso está resolvido — criação de proposta não é oferecida aqui.").waitFor();
    expect(await area(page).getByRole("button", { name: "+ Criar proposta a partir deste caso" }).count()).toBe(0);
  });
});

describe("creating a proposal", () => {
  it("lists every fault together, then confirms and creates with the listing id upper-cased", async ({ open, panel }) => {
    const page = await open("case-open");
    await area(page).getByRole("button", { name: "+ Criar proposta a partir deste caso" }).click();
    const form = area(page).getByRole("form", { name: "Criar proposta a partir deste caso" });
    await form.getByLabel("Operação").selectOption("listing.price.update");
    await form.getByLabel("Novo preço (R$)").fill("0");
    await form.getByRole("button", { name: "Revisar e criar proposta" }).click();
    expect(await form.locator("[data-form-errors] li").allTextContents()).toEqual([
      "Informe o anúncio no formato MLB seguido de números (ex.: MLB1234567890).",
      "Informe um novo preço válido (de R$0.01 a R$999.999.999).",
      "O motivo precisa ter de 10 a 1000 caracteres.",
    ]);
    await form.getByLabel("Operação").selectOption("inventory.stock.update");
    await form.getByLabel("Nova quantidade de estoque").fill("2.5");
    await form.getByLabel("Anúncio (MLB)").fill(" mlb123 ");
    await form.getByLabel("Motivo (por que propor esta mudança a partir deste caso?)").fill("  Estoque real é outro.  ");
    await form.getByRole("button", { name: "Revisar e criar proposta" }).click();
    expect(await form.locator("[data-form-errors] li").allTextContents()).toEqual(["Informe a nova quantidade de estoque (inteiro de 0 a 999999)."]);
    await form.getByLabel("Nova quantidade de estoque").fill("2");
    await form.getByRole("button", { name: "Revisar e criar proposta" }).click();

    const confirm = area(page).locator("[data-proposal-confirm]");
    await confirm.getByText("Confirmar proposta").waitFor();
    await confirm.getByText("Estoque muda para 2 unidades.").waitFor();
    await confirm.getByText("MLB123", { exact: true }).waitFor();
    await confirm.getByText("Atualizar estoque do produto do anúncio").waitFor();
    // Back keeps what was typed.
    await confirm.getByRole("button", { name: "Voltar" }).click();
    expect(await form.getByLabel("Anúncio (MLB)").inputValue()).toBe(" mlb123 ");
    await form.getByRole("button", { name: "Revisar e criar proposta" }).click();
    expect(sent(panel, "POST", "/api/admin/decision-cases/case-open/proposals")).toHaveLength(0);
    await confirm.getByRole("button", { name: "Confirmar criação da proposta" }).click();

    // The case now has the proposal, followed with its card.
    await area(page).getByText("Este caso já tem uma proposta vinculada.").waitFor();
    await area(page).locator("[data-proposal-card]").getByRole("button", { name: "Aprovar", exact: true }).waitFor();
    const [body] = sent(panel, "POST", "/api/admin/decision-cases/case-open/proposals").map((r) => r.body as Record<string, unknown>);
    expect(body).toMatchObject({ operationType: "inventory.stock.update", itemId: "MLB123", change: { quantity: 2 }, rationale: "Estoque real é outro." });
    expect(body.idempotencyKey).toMatch(/^decision-case-proposal:case-open:\d{13}$/);
    await section(page, "events").getByText("Proposta criada e vinculada ao caso").waitFor();
    await header(page).getByText("Aguardando aprovação", { exact: true }).waitFor();
  });

  it("on a link conflict keeps the confirm step with the message and offers to reload the case", async ({ open, panel }) => {
    panel.failOn("POST", "/api/admin/decision-cases/case-open/proposals", {
      status: 409,
      body: { message: "Outra proposta foi vinculada a este caso agora.", code: "decision_case_proposal_link_conflict" },
    });
    const page = await open("case-open");
    await area(page).getByRole("button", { name: "+ Criar proposta a partir deste caso" }).click();
    const form = area(page).getByRole("form", { name: "Criar proposta a partir deste caso" });
    await form.getByLabel("Operação").selectOption("listing.shipping.update");
    await form.getByLabel("Frete grátis").selectOption("Sim");
    await form.getByLabel("Anúncio (MLB)").fill("MLB9");
    await form.getByLabel("Motivo (por que propor esta mudança a partir deste caso?)").fill("Concorrentes oferecem frete grátis.");
    await form.getByRole("button", { name: "Revisar e criar proposta" }).click();
    const confirm = area(page).locator("[data-proposal-confirm]");
    await confirm.getByText("Frete grátis ativado, retirada em loja desativada.").waitFor();
    await confirm.getByRole("button", { name: "Confirmar criação da proposta" }).click();
    await confirm.locator("[data-proposal-error]").getByText("Outra proposta foi vinculada a este caso agora.").waitFor();
    const reads = sent(panel, "GET", "/api/admin/decision-cases/case-open").length;
    await confirm.getByRole("button", { name: "Recarregar caso" }).click();
    await area(page).getByRole("button", { name: "+ Criar proposta a partir deste caso" }).waitFor();
    await expect.poll(() => sent(panel, "GET", "/api/admin/decision-cases/case-open").length).toBeGreaterThan(reads);
  });

  it("offers no reload for another failure", async ({ open, panel }) => {
    panel.failOn("POST", "/api/admin/decision-cases/case-open/proposals", { status: 400, body: { message: "Proposta inválida.", code: "decision_case_invalid_proposal" } });
    const page = await open("case-open");
    await area(page).getByRole("button", { name: "+ Criar proposta a partir deste caso" }).click();
    const form = area(page).getByRole("form", { name: "Criar proposta a partir deste caso" });
    await form.getByLabel("Anúncio (MLB)").fill("MLB9");
    await form.getByLabel("Motivo (por que propor esta mudança a partir deste caso?)").fill("Pausar até o estoque chegar.");
    await form.getByRole("button", { name: "Revisar e criar proposta" }).click();
    const confirm = area(page).locator("[data-proposal-confirm]");
    expect(await confirm.getByText("Alteração").count()).toBe(0);
    await confirm.getByRole("button", { name: "Confirmar criação da proposta" }).click();
    await confirm.getByText("Proposta inválida.").waitFor();
    expect(await confirm.getByRole("button", { name: "Recarregar caso" }).count()).toBe(0);
  });
});

describe("the editors", () => {
  it("change the status with a confirmation naming the new one", async ({ open, panel }) => {
    const page = await open("case-open");
    await editor(page, "status").getByRole("button", { name: "Mudar status" }).click();
    const select = editor(page, "status").getByLabel("Novo status");
    expect(await select.inputValue()).toBe("investigating");
    expect(await select.locator("option").count()).toBe(6);
    await select.selectOption("monitoring");
    await editor(page, "status").getByRole("button", { name: "Confirmar → Monitorando" }).click();
    await header(page).getByText("Monitorando", { exact: true }).waitFor();
    expect(patches(panel, "case-open")).toEqual([{ status: "monitoring" }]);
  });

  it("keep typed text across the reload that another editor's save brings", async ({ open, panel }) => {
    const page = await open("case-loaded");
    const recommendation = editor(page, "recommendation").getByLabel("Recomendação");
    await recommendation.fill("Texto ainda não salvo");
    await editor(page, "due").getByRole("button", { name: "Limpar" }).click();
    expect(await editor(page, "due").getByLabel("Prazo").inputValue()).toBe("");
    await editor(page, "due").getByRole("button", { name: "Salvar prazo" }).click();
    await header(page).getByText("sem prazo").waitFor();
    expect(await recommendation.inputValue()).toBe("Texto ainda não salvo");
    expect(patches(panel, "case-loaded")).toEqual([{ dueAt: null }]);
  });

  it("save the recommendation only when it really changes, and clear it to nothing", async ({ open, panel }) => {
    const page = await open("case-loaded");
    const field = editor(page, "recommendation").getByLabel("Recomendação");
    const save = editor(page, "recommendation").getByRole("button", { name: "Salvar recomendação" });
    expect(await save.isDisabled()).toBe(true);
    await field.fill("  Rever o preço do fone e reativar os anúncios pausados.  ");
    expect(await save.isDisabled()).toBe(true);
    await field.fill("  Baixar o preço do fone.  ");
    await save.click();
    await header(page).locator("[data-saved-recommendation]").getByText("Baixar o preço do fone.").waitFor();
    expect(await field.inputValue()).toBe("Baixar o preço do fone.");
    await editor(page, "recommendation").getByRole("button", { name: "Limpar" }).click();
    await save.click();
    await expect.poll(() => header(page).locator("[data-saved-recommendation]").count()).toBe(0);
    expect(patches(panel, "case-loaded")).toEqual([{ recommendation: "Baixar o preço do fone." }, { recommendation: null }]);
  });

  it("show an editor's failure under it and leave the case as loaded", async ({ open, panel }) => {
    panel.failOn("PATCH", "/api/admin/decision-cases/case-open", { status: 403, body: { message: "Sem permissão para editar este caso.", code: "forbidden" } });
    const page = await open("case-open");
    await editor(page, "status").getByRole("button", { name: "Mudar status" }).click();
    await editor(page, "status").getByRole("button", { name: "Confirmar → Investigando" }).click();
    await editor(page, "status").locator("[data-editor-error]").getByText("Sem permissão para editar este caso.").waitFor();
    await header(page).getByText("Aberto", { exact: true }).waitFor();
  });

  it("as owner picks the holder among the active people, saving at once", async ({ open, panel }) => {
    (panel.state.users as Record<string, unknown>[]).push({ id: "user-davi", username: "davi", displayName: "Davi Inativo", role: "consultant", isActive: false });
    caseOf(panel, "case-open").assignedTo = "user-davi";
    const page = await open("case-open");
    const select = editor(page, "assignee").getByLabel("Responsável pela tratativa");
    await expect.poll(() => select.isDisabled()).toBe(false);
    await editor(page, "assignee").locator("[data-assignee]").getByText("Davi Inativo").waitFor();
    expect(await select.locator("option").allTextContents()).toEqual(["Sem responsável", "Ana Lima", "Bruno Reis", "Carla Dias", "Davi Inativo"]);
    await select.selectOption({ label: "Bruno Reis" });
    await editor(page, "assignee").locator("[data-assignee]").getByText("Bruno Reis").waitFor();
    await select.selectOption({ label: "Sem responsável" });
    await editor(page, "assignee").locator("[data-assignee]").getByText("sem responsável").waitFor();
    expect(patches(panel, "case-open")).toEqual([{ assignedTo: "user-bruno" }, { assignedTo: null }]);
  });

  it("as owner cannot change the holder when the people cannot be read", async ({ open, panel }) => {
    panel.failOn("GET", "/api/admin/users", { status: 500, body: { message: "Falha ao listar." } });
    const page = await open("case-loaded");
    await editor(page, "assignee").getByText("Não foi possível carregar as pessoas da consultoria — o responsável não pode ser trocado agora.").waitFor();
    expect(await editor(page, "assignee").getByLabel("Responsável pela tratativa").isDisabled()).toBe(true);
    expect(sent(panel, "GET", "/api/admin/users")).toHaveLength(1);
  });

  it("as consultant says whether someone holds it, without asking for the people", async ({ open, panel }) => {
    let page = await open("case-loaded", "carla");
    await editor(page, "assignee").getByText("Este caso já tem um responsável.").waitFor();
    page = await open("case-open", "carla");
    await editor(page, "assignee").getByText("Nenhum responsável atribuído.").waitFor();
    expect(await editor(page, "assignee").getByRole("combobox").count()).toBe(0);
    expect(sent(panel, "GET", "/api/admin/users")).toHaveLength(0);
  });
});

describe("comments", () => {
  it("refuse an empty one, then send, clear the field and show it", async ({ open, panel }) => {
    const page = await open("case-open");
    const comments = section(page, "comments");
    await comments.getByRole("button", { name: "Comentar" }).click();
    await comments.getByText("Escreva um comentário antes de enviar.").waitFor();
    await comments.getByLabel("Adicionar um comentário").fill("  Liguei para o cliente.  ");
    await comments.getByRole("button", { name: "Comentar" }).click();
    await comments.locator("[data-comment]").getByText("Liguei para o cliente.").waitFor();
    expect(await comments.getByLabel("Adicionar um comentário").inputValue()).toBe("");
    await comments.locator("[data-comment]").getByText("Ana Lima").waitFor();
    expect(sent(panel, "POST", "/api/admin/decision-cases/case-open/comments").map((r) => r.body)).toEqual([{ body: "Liguei para o cliente." }]);
  });
});

for (const [timezoneId, local] of [
  ["America/Sao_Paulo", "2026-12-20T14:45"],
  ["UTC", "2026-12-20T17:45"],
] as const) {
  describe(`due dates in ${timezoneId}`, () => {
    it.override({ timezoneId });
    it("show the local time and send the same instant back", async ({ open, panel }) => {
      caseOf(panel, "case-open").dueAt = "2026-12-20T17:45:00Z";
      const page = await open("case-open");
      const input = editor(page, "due").getByLabel("Prazo");
      await expect.poll(() => input.inputValue()).toBe(local);
      expect(await header(page).locator("[data-due]").textContent()).toBe(`20/12/2026 ${local.slice(11)}`);
      await input.fill("2026-12-21T09:30");
      await editor(page, "due").getByRole("button", { name: "Salvar prazo" }).click();
      await expect.poll(() => header(page).locator("[data-due]").textContent()).toBe("21/12/2026 09:30");
      const offset = timezoneId === "UTC" ? "09:30" : "12:30";
      expect(patches(panel, "case-open")).toEqual([{ dueAt: `2026-12-21T${offset}:00.000Z` }]);
    });
  });
}

describe("answers the case screen cannot fully read", () => {
  const UNREADABLE = /NaN|undefined|\[object Object\]/;
  type Body = Record<string, any>;

  it("mistyped facts read as absent, lists that are no lists as none, and people that are no list fail the holder's editor alone", async ({ open, panel }) => {
    panel.malformOn("GET", "/api/admin/decision-cases/case-loaded", (body: Body) => {
      Object.assign(body.case, { due_at: 5, summary: { t: 1 }, source_type: ["signal"] });
      body.comments = null;
      body.events = { eventType: "case.updated" };
      return body;
    });
    panel.malformOn("GET", "/api/admin/users", () => ({ users: { id: "user-bruno" } }));
    const page = await open("case-loaded");
    await ready(page);
    await header(page).getByText("sem prazo").waitFor();
    for (const text of ["Nenhum comentário ainda.", "Nenhum evento registrado ainda."]) await screen(page).getByText(text).waitFor();
    await editor(page, "assignee").getByText("Não foi possível carregar as pessoas da consultoria — o responsável não pode ser trocado agora.").waitFor();
    await section(page, "impact").waitFor();
    expect(await page.locator("[data-render-error]").count()).toBe(0);
    expect(await screen(page).innerText()).not.toMatch(UNREADABLE);

    panel.malformOn("GET", "/api/admin/decision-cases/case-open", (body: Body) => ({ comments: body.comments }));
    const missing = await open("case-open");
    await screen(missing).getByText("A API retornou uma resposta inválida.").waitFor();
    await missing.getByRole("navigation", { name: "Navegação principal" }).waitFor();
  });
});
