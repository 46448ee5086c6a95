// The automations screen of the built page in Chromium against the stand-in panel: the concerns
// with their switches and look back, the audit panel with its switches behind the 2FA proof, the
// automation proposal, the agent's rule proposals, and the notification rules with their form;
// under both time zones the issues ask for.
import { readFile } from "node:fs/promises";
import type { Page } from "playwright-core";
import type { PanelServer } from "../../../tests/fakes/panel/server.mjs";
import type { FixtureUser } from "../support/fixture";
import { describe, expect, it as base } from "../support/fixture";

const it = base.extend("open", async ({ openPage, distServer }) => async (user: FixtureUser = "ana", path = "/automacoes"): Promise<Page> => {
  const { page } = await openPage({
    server: distServer,
    user,
    context: { serviceWorkers: "block", reducedMotion: "reduce", viewport: { width: 1400, height: 900 }, acceptDownloads: true },
  });
  await page.goto(distServer.origin + path);
  return page;
});

const screen = (page: Page) => page.locator('[data-screen="automacoes"]');
const concern = (page: Page, id: string) => screen(page).locator(`[data-concern="${id}"]`);
const entry = (page: Page, key: string) => screen(page).locator(`[data-automation="${key}"]`);
const sent = (panel: PanelServer, method: string, path: string) => panel.requests.filter((r) => r.method === method && r.path.split("?")[0] === path);
const rulesTab = async (page: Page) => {
  await screen(page).getByRole("tab", { name: "Regras de aviso" }).click();
  await screen(page).locator("[data-rule]").first().waitFor();
};
const TOTP = /^Toda regra configurada aqui age em vez de só avisar/;

for (const timezoneId of ["America/Sao_Paulo", "UTC"]) {
  describe(`automations in ${timezoneId}`, () => {
    it.override({ timezoneId });

    it("draws each concern's state from the account's rules, and switches one on with the failures it reports", async ({ open, panel }) => {
      const page = await open();
      await concern(page, "vendas_cairam").waitFor();
      await screen(page).getByText("Mostrando Loja Centro (LOJACENTRO).").waitFor();
      const states = await screen(page).locator("[data-concern]").evaluateAll((n) => n.map((e) => [e.getAttribute("data-concern"), e.getAttribute("data-concern-state")]));
      expect(Object.fromEntries(states)).toEqual({
        vendas_cairam: "ligada",
        ninguem_ve_ou_compra: "parcial",
        ads_sem_retorno: "parcial",
        // acc-1's own rule is on, though the rule for all clients is off.
        vou_ficar_sem_estoque: "parcial",
        reputacao_em_risco: "parcial",
        anuncio_parou_sem_eu_ver: "sem_regra",
        promocoes_terminando: "desligada",
        dados_do_quorvane_desatualizados: "sem_regra",
        pendencia_fiscal: "sem_regra",
      });
      expect(await concern(page, "vendas_cairam").locator("[data-opened] p").nth(1).textContent()).toBe("4");
      await concern(page, "promocoes_terminando").getByText("Não abriu nenhum aviso nesta conta nos últimos 30 dias.").waitFor();
      await concern(page, "vendas_cairam").getByRole("button", { name: "Desligar" }).waitFor();
      await concern(page, "anuncio_parou_sem_eu_ver").getByRole("button", { name: "Ligar", exact: true }).waitFor();

      // Every existing rule of this concern acts, and this session has no 2FA proof.
      const blocked = concern(page, "ads_sem_retorno").getByRole("button", { name: "Não dá para ligar aqui" });
      expect(await blocked.isDisabled()).toBe(true);
      expect(await blocked.getAttribute("title")).toMatch(TOTP);
      await concern(page, "ads_sem_retorno").getByText(TOTP).waitFor();

      // Three rules, two on: the rest goes on, and the one that cannot is reported.
      const stock = concern(page, "vou_ficar_sem_estoque");
      await stock.getByText("Ligada em parte", { exact: true }).waitFor();
      const rulesBefore = sent(panel, "GET", "/api/admin/notification-rules").length;
      await stock.getByRole("button", { name: "Ligar o restante" }).click();
      await stock.getByText("1 de 3 regra(s) desta preocupação não ligou.").waitFor();
      await stock.getByText("sustained_stockouts: Avaliada anúncio por anúncio: ligue pelo estoque.").waitFor();
      expect(sent(panel, "PATCH", "/api/admin/accounts/acc-1/signal-concerns/vou_ficar_sem_estoque").map((r) => r.body)).toEqual([{ enabled: true }]);
      await expect.poll(() => sent(panel, "GET", "/api/admin/notification-rules").length).toBeGreaterThan(rulesBefore);

      await concern(page, "anuncio_parou_sem_eu_ver").getByRole("button", { name: "Ligar", exact: true }).click();
      await concern(page, "anuncio_parou_sem_eu_ver").getByText("Nenhuma regra desta preocupação ligou.").waitFor();

      panel.failOn("PATCH", "/api/admin/accounts/acc-1/signal-concerns/vendas_cairam", { status: 409, body: { message: "Outra pessoa mexeu agora.", code: "conflict" } });
      await concern(page, "vendas_cairam").getByRole("button", { name: "Desligar" }).click();
      await page.getByText("Preocupação: Outra pessoa mexeu agora.").waitFor();
    });

    it("looks back 30 days by coverage, or says why it cannot", async ({ open, panel }) => {
      const page = await open();
      await concern(page, "vendas_cairam").getByRole("button", { name: "Simular os últimos 30 dias" }).click();
      await concern(page, "vendas_cairam").getByText("Esta preocupação teria te avisado nos últimos 30 dias:", { exact: false }).waitFor();
      expect(await concern(page, "vendas_cairam").locator('[data-simulation="complete"] .font-mono').textContent()).toBe("4");
      await concern(page, "ninguem_ve_ou_compra").getByRole("button", { name: "Simular os últimos 30 dias" }).click();
      await concern(page, "ninguem_ve_ou_compra").getByText("Nos últimos 30 dias: pelo menos", { exact: false }).waitFor();
      await concern(page, "ninguem_ve_ou_compra").getByText("1 de 2 regra(s) desta preocupação não sabe responder sobre o passado").waitFor();
      await concern(page, "reputacao_em_risco").getByText(/^As regras ligadas desta preocupação usam métricas sem histórico diário/).waitFor();
      await concern(page, "promocoes_terminando").getByText("Não dá para simular: nenhuma regra desta preocupação está ligada nesta conta ainda.").waitFor();
      expect(sent(panel, "GET", "/api/admin/accounts/acc-1/signal-concerns/vendas_cairam/retroactive-simulation").map((r) => r.query)).toEqual([{ windowDays: "30" }]);
      await screen(page).locator('[data-good-news="revenue_growth"]').getByRole("heading", { name: "Vendas subindo" }).waitFor();
      await screen(page).locator('[data-good-news="visits_growth"]').getByText("Ainda sem regra configurada").waitFor();
    });
  });
}

describe("the audit panel", () => {
  it("links only this page's paths, and keeps every acting switch-on behind the 2FA proof", async ({ open, panel }) => {
    const page = await open("ana");
    const autopilot = entry(page, "stock_autopilot");
    await autopilot.waitFor();
    expect(await screen(page).locator("[data-category]").evaluateAll((n) => n.map((e) => e.getAttribute("data-category")))).toEqual(["estoque", "sinais", "dados", "relatorios"]);
    expect(await autopilot.getByRole("link", { name: "Abrir" }).getAttribute("href")).toBe("/inventory/autopiloto");
    expect(await entry(page, "data_sync").getByRole("link", { name: "Abrir" }).count()).toBe(0);
    expect(await entry(page, "weekly_report").getByRole("link", { name: "Abrir" }).count()).toBe(0);
    await entry(page, "data_sync").getByText("A plataforma sincroniza todas as contas; não há interruptor por consultoria.").waitFor();
    expect(await entry(page, "data_sync").getByText("Não deveria aparecer", { exact: false }).count()).toBe(0);
    expect(await entry(page, "data_sync").locator("[data-activity]").textContent()).toBe("3 sincronizações, última data inválida. Controlado pela plataforma.");
    await entry(page, "weekly_report").getByText("Só me avisa · me mostra e eu decido").waitFor();
    expect(await autopilot.locator("[data-activity]").textContent()).toBe("12 reduções, última ontem. Ligado só em parte das contas.");
    await entry(page, "signal_rules").getByText("Ligada em parte · 6 de 12").waitFor();

    // Switching every rule on re-arms the ones that act: not without the proof.
    const allOn = entry(page, "signal_rules").getByRole("button", { name: "Ligar todas (12)", exact: true });
    expect(await allOn.isDisabled()).toBe(true);
    expect(await allOn.getAttribute("title")).toMatch(TOTP);
    await entry(page, "signal_rules").getByText(TOTP).waitFor();

    // A refused switch-on sends nothing and says why.
    await autopilot.getByRole("checkbox", { name: "Ligar em Casa & Jardim" }).click();
    await autopilot.getByText(/^Ligar o piloto que age reduz o estoque dos anúncios desta conta sem um clique humano/).waitFor();
    expect(await autopilot.getByRole("checkbox", { name: "Ligar em Casa & Jardim" }).isChecked()).toBe(false);
    await autopilot.getByRole("checkbox", { name: "Ligar em Loja Centro" }).click();
    await expect.poll(() => sent(panel, "PATCH", "/api/admin/accounts/acc-1/stock-autopilot").map((r) => r.body)).toEqual([{ enabled: false }]);
    expect(sent(panel, "PATCH", "/api/admin/accounts/acc-2/stock-autopilot")).toHaveLength(0);

    await entry(page, "signal_rules").getByRole("button", { name: "Desligar todas (12)" }).click();
    await expect.poll(() => sent(panel, "PATCH", "/api/admin/automations/signal-rules").map((r) => r.body)).toEqual([{ enabled: false }]);
    await entry(page, "signal_rules").getByText("Desligada · ninguém está olhando isto").waitFor();
    expect(await entry(page, "signal_rules").getByRole("button", { name: "Desligar todas (12)" }).isDisabled()).toBe(true);
  });

  it("with the proof switches on, refreshes, and exports the per-account table", async ({ open, panel }) => {
    const page = await open("bruno");
    const autopilot = entry(page, "stock_autopilot");
    await autopilot.getByRole("checkbox", { name: "Ligar em Casa & Jardim" }).click();
    await expect.poll(() => autopilot.getByRole("checkbox", { name: "Ligar em Casa & Jardim" }).isChecked()).toBe(true);
    expect(sent(panel, "PATCH", "/api/admin/accounts/acc-2/stock-autopilot").map((r) => r.body)).toEqual([{ enabled: true }]);
    await entry(page, "signal_rules").getByRole("button", { name: "Ligar todas (12)", exact: true }).click();
    await entry(page, "signal_rules").getByText("Ligada · faz sozinho").waitFor();
    expect(sent(panel, "GET", "/api/admin/automations").map((r) => r.query)).toContainEqual({ accountId: "acc-1" });

    const [download] = await Promise.all([page.waitForEvent("download"), autopilot.getByRole("button", { name: "Exportar CSV" }).click()]);
    expect(download.suggestedFilename()).toMatch(/^automacao-por-conta-piloto-automatico-de-estoque-\d{4}-\d{2}-\d{2}\.csv$/);
    const csv = await readFile((await download.path()) ?? "", "utf8");
    expect(csv).toContain("Casa & Jardim");

    panel.failOn("PATCH", "/api/admin/accounts/acc-1/stock-autopilot", { status: 403, body: { message: "Sessão sem 2FA.", code: "totp_required" } });
    await autopilot.getByRole("checkbox", { name: "Ligar em Loja Centro" }).click();
    await page.getByText("Piloto automático de estoque: Sessão sem 2FA.").waitFor();
  });

  it("shows the list's failure in its section, and the redirect from the old address", async ({ open, panel }) => {
    panel.failOn("GET", "/api/admin/automations", { status: 404, body: { message: "Automações indisponíveis.", code: "not_here" } });
    panel.failOn("GET", "/api/admin/signal-rule-activity", { status: 404, body: { message: "Atividade indisponível.", code: "not_here" }, times: 1 });
    const page = await open("ana", "/notificacoes/regras");
    await expect.poll(() => new URL(page.url()).pathname).toBe("/automacoes");
    await screen(page).locator("[data-audit-panel]").getByText("Automações indisponíveis.").waitFor();
    // The concerns say their history failed, and ask for it again.
    const opened = concern(page, "vendas_cairam").locator("[data-opened]");
    await opened.getByText("Não foi possível carregar a atividade desta conta agora.").waitFor();
    expect(await opened.getByText("Ainda carregando o histórico de avisos desta conta.").count()).toBe(0);
    await opened.getByRole("button", { name: "Tentar de novo" }).click();
    await expect.poll(() => opened.locator("p").nth(1).textContent()).toBe("4");
  });
});

describe("proposals", () => {
  it("checks the automation proposal and sends only what its trigger uses", async ({ open, panel }) => {
    const page = await open();
    const form = screen(page).locator("[data-proposal-form]");
    await form.getByRole("button", { name: "Propor" }).click();
    for (const message of [
      "Dê um nome curto que você reconheça na lista.",
      "Escreva o pedido do jeito que você falaria.",
      "Diga por que — quem for aprovar precisa saber.",
      "\"Só se a conta mudar\" precisa de ao menos uma condição — preencha o que observar.",
    ])
      await form.getByText(message, { exact: true }).waitFor();
    await form.getByLabel("Nome curto").fill(" Fim de semana ");
    await form.getByLabel("O pedido").fill("Me avise das vendas de sábado");
    await form.getByLabel("Por que você está pedindo isto").fill("O cliente pediu");
    await form.getByLabel("Quando dispara").selectOption("toda_semana");
    await form.getByLabel("Dia da semana").selectOption("sabado");
    await form.getByLabel("Horário").fill("9:00");
    await form.getByRole("button", { name: "Propor" }).click();
    await form.getByText("Use o formato HH:MM, ex.: 09:00.").waitFor();
    expect(sent(panel, "POST", "/api/admin/notification-rule-proposals")).toHaveLength(0);
    await form.getByLabel("Horário").fill("09:00");
    await form.getByRole("button", { name: "Propor" }).click();
    await form.getByText("Proposta enviada").waitFor();
    await form.getByText(/^Dispara toda sabado às 09:00 — primeira vez em \d{2}\/\d{2}\/\d{4}, \d{2}:00\.$/).waitFor();
    expect(sent(panel, "POST", "/api/admin/notification-rule-proposals").map((r) => r.body)).toEqual([
      {
        account: "acc-1",
        titulo: "Fim de semana",
        pedido: "Me avise das vendas de sábado",
        quando: "toda_semana",
        diaDaSemana: "sabado",
        horario: "09:00",
        avisarPor: ["desktop"],
        gerarRelatorio: "nao_gerar",
        importancia: "media",
        motivo: "O cliente pediu",
      },
    ]);
  });

  it("shows the agent's proposals as text, and records a decision with its note", async ({ open, panel }) => {
    const page = await open();
    const whole = screen(page).locator('[data-rule-proposal="rp-1"]');
    await whole.getByText("Me avise quando Visitas nos anúncios ficar abaixo de 100, olhando os últimos 7 dia(s)").waitFor();
    const loose = screen(page).locator('[data-rule-proposal="rp-2"]');
    expect(await loose.locator("[data-rationale]").textContent()).toBe("<script>alert(1)</script>Vale olhar a carteira toda.");
    await loose.locator("[data-evidence-panel]").waitFor();
    await loose.getByText("Toda a consultoria").waitFor();
    const decided = screen(page).locator('[data-rule-proposal="rp-3"]');
    await decided.getByText("Nota da revisão: Sazonal, não precisa.").waitFor();
    expect(await decided.getByRole("button").count()).toBe(0);
    await whole.getByLabel("Nota da decisão (opcional)").fill(" faz sentido ");
    await whole.getByRole("button", { name: "Aprovar e criar a regra" }).click();
    await whole.getByText("Aprovada", { exact: true }).waitFor();
    expect(sent(panel, "POST", "/api/admin/notification-rule-proposals/rp-1/review").map((r) => r.body)).toEqual([{ decision: "approved", note: "faz sentido" }]);
    await loose.getByRole("button", { name: "Rejeitar" }).click();
    await loose.getByText("Rejeitada", { exact: true }).waitFor();
    expect(sent(panel, "POST", "/api/admin/notification-rule-proposals/rp-2/review").map((r) => r.body)).toEqual([{ decision: "rejected" }]);
  });
});

describe("notification rules", () => {
  it("counts, warns and orders the rules; an acting rule needs the proof to switch on", async ({ open, panel }) => {
    const page = await open();
    await rulesTab(page);
    const indicators = await screen(page).locator("[data-indicator]").evaluateAll((n) => n.map((e) => [e.getAttribute("data-indicator"), e.querySelector("div")?.textContent]));
    expect(indicators).toEqual([
      ["Regras ativas", "7"],
      ["Para todos os clientes", "12"],
      ["Específicas deste cliente", "1"],
      ["Avisos abertos nos últimos 30 dias", "4"],
    ]);
    await screen(page).getByRole("alert").getByText("O WhatsApp não entrega avisos hoje: nenhum número está pareado.").waitFor();
    const order = await screen(page).locator("[data-rule]").evaluateAll((n) => n.map((e) => e.getAttribute("data-rule")));
    expect(order.slice(0, 3)).toEqual(["rule-revenue", "rule-stockouts-acc1", "rule-full"]);
    expect(order.at(-1)).toBe("rule-conversion");
    const revenue = screen(page).locator('[data-rule="rule-revenue"]');
    expect(await revenue.locator("[data-rule-sentence]").textContent()).toBe(
      "Me avise quando Faturamento cair para -20% em relação ao período anterior, olhando os últimos 7 dia(s), e só se o período tiver pelo menos 10",
    );
    await revenue.getByText("1 dia(s)").waitFor();
    const roas = screen(page).locator('[data-rule="rule-roas"]');
    expect(await roas.getByRole("button", { name: "Ligar" }).isDisabled()).toBe(true);
    await roas.getByText(TOTP).waitFor();
    const promotions = screen(page).locator('[data-rule="rule-promotions"]');
    await promotions.getByRole("button", { name: "Ligar" }).click();
    await promotions.getByText("Ligada", { exact: true }).waitFor();
    expect(sent(panel, "PATCH", "/api/admin/notification-rules/rule-promotions").map((r) => r.body)).toEqual([{ isEnabled: true }]);
  });

  it("adjusting only the channels sends only the channels", async ({ open, panel }) => {
    const page = await open();
    await rulesTab(page);
    await screen(page).locator('[data-rule="rule-revenue"]').getByRole("button", { name: "Ajustar" }).click();
    const form = screen(page).locator('[data-rule-form="rule-revenue"]');
    await form.getByText("Ajustar: Vendas caindo").waitFor();
    expect(await form.getByLabel("Nome do aviso").isDisabled()).toBe(true);
    await form.getByText("Como está hoje, esta regra abriu 3 aviso(s) nesta conta nos últimos 30 dias.").waitFor();
    await form.getByText("(não envia hoje)").waitFor();
    await form.getByLabel("E-mail").uncheck();
    await form.getByRole("button", { name: "Salvar" }).click();
    await form.waitFor({ state: "detached" });
    expect(sent(panel, "PATCH", "/api/admin/notification-rules/rule-revenue").map((r) => r.body)).toEqual([{ channels: ["desktop"] }]);
  });

  it("creates a rule after a dry run, with its checks and the key made from its name", async ({ open, panel }) => {
    const page = await open();
    await rulesTab(page);
    await screen(page).getByRole("button", { name: "Criar um aviso" }).click();
    const form = screen(page).locator('[data-rule-form="new"]');
    await form.getByRole("button", { name: "Salvar" }).click();
    await form.getByText("Dê um nome de pelo menos 3 letras — é o que você vai ler no aviso.").waitFor();
    await form.getByLabel("Olhando os últimos (dias)").fill("0");
    await form.getByRole("button", { name: "Ver o que teria acontecido" }).click();
    await form.getByText("Entre 1 e 90 dias.", { exact: true }).waitFor();
    await form.getByLabel("Olhando os últimos (dias)").fill("7");
    await form.getByRole("button", { name: "Ver o que teria acontecido" }).click();
    const result = form.locator("[data-dry-run]");
    await result.getByText("Teria disparado um aviso").waitFor();
    await result.getByText("Loja Centro · 2026-11-28 a 2026-12-04").waitFor();
    await result.getByText("Nada foi gravado: nenhuma regra criada, nenhum aviso aberto, nenhuma mensagem enviada.").waitFor();
    expect(sent(panel, "POST", "/api/admin/notification-rules/simulate").map((r) => r.body)).toEqual([
      { account: "acc-1", metricKey: "revenue", comparisonMode: "previous_period", comparisonOperator: "lte", threshold: -20, periodDays: 7, minimumSample: 10 },
    ]);
    await form.getByLabel("A partir de quanto (%)").fill("-25,5");
    expect(await result.count()).toBe(0);
    await form.getByLabel("Nome do aviso").fill("Vendas Caindo!");
    await form.getByRole("button", { name: "Salvar" }).click();
    await form.waitFor({ state: "detached" });
    expect(sent(panel, "POST", "/api/admin/notification-rules").map((r) => r.body)).toEqual([
      expect.objectContaining({ accountId: "acc-1", ruleKey: "vendas_caindo_manual", name: "Vendas Caindo!", threshold: -25.5, polarity: "negative", isEnabled: true }),
    ]);
    await screen(page).locator("[data-rule]", { hasText: "Vendas Caindo!" }).waitFor();

    await screen(page).getByRole("button", { name: "Criar um aviso" }).click();
    await form.getByLabel("Nome do aviso").fill("Vendas Caindo!");
    await form.getByRole("button", { name: "Salvar" }).click();
    await form.getByText("Já existe uma regra com essa chave aqui.").first().waitFor();
    await page.getByText("Nova regra de aviso: Já existe uma regra com essa chave aqui.").waitFor();
  });
});

describe("answers the screen cannot fully read", () => {
  const INVALID = "A API retornou uma resposta inválida.";
  const LEFT_OUT_ONE = "1 registro ficou de fora porque veio incompleto do servidor.";
  type Body = Record<string, any>;

  it("a list that is not one fails in its section, rows without their id are left out, the rest is drawn", async ({ open, panel }) => {
    panel.malformOn("GET", "/api/admin/automations", () => ({ automations: "stock_autopilot" }));
    panel.malformOn("GET", "/api/admin/notification-rules", (body: Body) => {
      body.rules[0].threshold = "-20";
      body.rules.push({ ...body.rules[1], id: null });
      return body;
    });
    panel.malformOn("GET", "/api/admin/notification-rule-proposals", (body: Body) => {
      body.proposals[1].id = { id: "rp-2" };
      return body;
    });
    const page = await open();
    await screen(page).locator("[data-audit-panel]").getByText(INVALID).waitFor();
    await screen(page).getByRole("heading", { name: "Painel de auditoria" }).waitFor();
    // The concerns are drawn from the rules that came whole, and say one was left out.
    await concern(page, "vendas_cairam").waitFor();
    await screen(page).locator("[data-concerns-tab]").getByText(LEFT_OUT_ONE).first().waitFor();
    // The proposal without its id is not drawn; the others are.
    await screen(page).locator('[data-rule-proposal="rp-1"]').waitFor();
    expect(await screen(page).locator('[data-rule-proposal="rp-2"]').count()).toBe(0);
    await screen(page).locator("section", { has: page.getByRole("heading", { name: "Regras propostas pelo agente" }) }).getByText(LEFT_OUT_ONE).waitFor();
    await page.getByRole("navigation", { name: "Navegação principal" }).waitFor();
    expect(await screen(page).textContent()).not.toMatch(/NaN|undefined|\[object Object\]/);
  });
});
