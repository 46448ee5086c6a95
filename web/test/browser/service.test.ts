// The customer service screen of the built page in Chromium against the stand-in panel: the
// reputation blocks and tier gaps, case cards with their deadline bands (in two time zones), the
// triage editors' requests and answers, filters that outlive an account change, the resync, the
// recovery plans, the failures, and answers the screen cannot fully read.
import type { Page } from "playwright-core";
import type { PanelServer } from "../../../tests/fakes/panel/server.mjs";
import { describe, expect, it as base, throughRetries } from "../support/fixture";

const CLOCK = "2026-12-05T13:00:00Z";
const ACCOUNT = "/api/admin/accounts/acc-1";
const POLICY = "Triagem interna registrada — nada foi enviado ao comprador nem ao Mercado Livre.";

const MEMBERS = [
  { id: "user-carla", display_name: "Carla Souza", permission: "manage" },
  { id: "user-bruno", display_name: "Bruno Reis", permission: "view" },
  { id: "user-sem-acesso", display_name: "Sem Acesso", permission: null },
];

// The members' answer can be replaced, for a test of one the screen cannot read.
const it = base.extend("open", async ({ openPage, distServer, panel }) => async (timezoneId?: string, members: unknown = { members: MEMBERS }): Promise<Page> => {
  panel.failOn("GET", `${ACCOUNT}/members`, { status: 200, body: members });
  const { page } = await openPage({
    server: distServer,
    user: "ana",
    clock: CLOCK,
    ...(timezoneId ? { timezoneId } : {}),
    context: { serviceWorkers: "block", reducedMotion: "reduce", viewport: { width: 1500, height: 1000 } },
  });
  await page.goto(distServer.origin + "/atendimento");
  return page;
});

const screen = (page: Page) => page.locator('[data-screen="atendimento"]');
const card = (page: Page, id: string) => page.locator(`[data-case="${id}"]`);
// Money comes with a no-break space after the currency sign.
const plain = (texts: string[]) => texts.map((t) => t.replace(/\u00a0/g, " "));
const sent = (panel: PanelServer, method: string, path: string) => panel.requests.filter((r) => r.method === method && r.path.split("?")[0] === path);

describe("customer service: reputation", () => {
  for (const [timezoneId, window] of [
    ["America/Sao_Paulo", "Janela atual: 06/09/2026, 00:00 a 05/12/2026, 00:00."],
    ["UTC", "Janela atual: 06/09/2026, 03:00 a 05/12/2026, 03:00."],
  ] as const) {
    it(`shows the level, the tier and what each tier still lacks (${timezoneId})`, async ({ open, panel }) => {
      const page = await open(timezoneId);
      const evolution = page.locator("[data-reputation-evolution]");
      await evolution.getByText("Termômetro de reputação: Verde claro").waitFor();
      expect(await evolution.locator('[data-tone="positive"]').allInnerTexts()).toEqual(["VERDE CLARO", "ATIVA, SEM RESTRIÇÃO"]);
      expect(await evolution.getByRole("img", { name: "Patamar atual: MercadoLíder Gold" }).count()).toBe(1);
      expect(await evolution.locator('[data-reached="true"]').allInnerTexts()).toEqual(["Sem selo", "MercadoLíder", "MercadoLíder Gold"]);
      expect(await evolution.innerText()).toMatch(/Avaliações negativas\s+3/i);

      const requirements = page.locator("[data-tier-requirements]");
      await requirements.getByText(`Vendas concretizadas e faturamento na janela que a MELI avalia — últimos 90 dias ${window}`).waitFor();
      const platinum = plain(await requirements.locator('[data-tier="platinum"] td').allInnerTexts());
      expect(platinum.slice(0, 3)).toEqual(["MercadoLíder Platinum", "1.800 (faltam 600)", "R$ 700.000,00 (faltam R$ 450.000,00)"]);
      expect(platinum[3].toLowerCase()).toBe("não cumpre");
      expect((await requirements.locator('[data-tier="gold"] td').allInnerTexts())[1]).toBe("650");
      await requirements.getByText(/^Vendas no período: 1\.200 · Volume na régua da MELI: R\$\s250\.000,00\. Só vendas concretizadas entram na régua\.$/).waitFor();

      // A claims rate equal to its ceiling does not meet it; a reading the marketplace lacks is unavailable.
      const claims = await page.locator('[data-quality="claims"]').innerText();
      expect(claims).toMatch(/1,00%\s+Exigido: menos de 1,0%\s+Não cumpre\s+Fonte: MELI, período últimos 60 dias\./i);
      expect(await page.locator('[data-quality="cancellations"]').innerText()).toMatch(/0,31%[\s\S]*Cumpre/i);
      expect(await page.locator('[data-quality="wrongShipments"]').innerText()).toMatch(/—[\s\S]*Indisponível\s+A MELI não informa envios incorretos por API\./i);
      expect(await page.locator('[data-summary="late"]').innerText()).toContain("Contados pelo estado atual de cada envio.");
      expect(sent(panel, "GET", `${ACCOUNT}/service-center/reputation-overview`).map((r) => r.query)).toEqual([{ dateFrom: "2026-11-06", dateTo: "2026-12-05" }]);
    });
  }

  it("an account without reputation says so, and the case filters outlive the account change", async ({ open, panel }) => {
    const page = await open();
    await card(page, "case-claim").waitFor();
    await screen(page).getByLabel("Status de triagem").selectOption("action_required");
    await card(page, "case-message").waitFor();
    await screen(page).getByLabel("Conta").selectOption("acc-2");
    await page.getByText("Perfil de reputação ainda não sincronizado a partir da MELI.").waitFor();
    await page.locator("[data-reputation-evolution]").getByText("Status da conta não sincronizado").waitFor();
    await page.getByText("Sem reclamação no período").first().waitFor();
    await page.getByText("Nenhuma reclamação sincronizada no período selecionado.").waitFor();
    await page.getByText("Nenhum caso para este filtro").waitFor();
    expect(await screen(page).getByLabel("Status de triagem").inputValue()).toBe("action_required");
    expect(sent(panel, "GET", "/api/admin/accounts/acc-2/service-center").map((r) => r.query)).toEqual([{ workflowStatus: "action_required" }]);
  });

  it("a failed overview shows its error in place of the reputation blocks", async ({ open, panel }) => {
    panel.failOn("GET", `${ACCOUNT}/service-center/reputation-overview`, { status: 500, body: { message: "Reputação indisponível.", code: "reputation_unavailable" } });
    const page = await open();
    await throughRetries(page, screen(page).getByText("Reputação indisponível."));
    await card(page, "case-claim").waitFor();
  });
});

describe("customer service: cases", () => {
  for (const [timezoneId, deadline] of [
    ["America/Sao_Paulo", "Prazo: 05/12/2026, 09:30"],
    ["UTC", "Prazo: 05/12/2026, 12:30"],
  ] as const) {
    it(`reads each case with its deadline band, responsible and evidence (${timezoneId})`, async ({ open }) => {
      const page = await open(timezoneId);
      const claim = card(page, "case-claim");
      await claim.getByText("Reclamação · 5012345678").waitFor();
      await claim.getByText(deadline).waitFor();
      const band = async (id: string) => {
        const badge = card(page, id).locator("[data-deadline] [data-tone]");
        return badge.count().then(async (n) => (n === 0 ? await card(page, id).locator("[data-deadline]").innerText() : `${await badge.innerText()} ${await badge.getAttribute("data-tone")}`));
      };
      expect(await band("case-claim")).toBe("VENCIDO HÁ 30MIN negative");
      expect(await band("case-return")).toBe("FALTAM 5H negative");
      expect(await band("case-cancellation")).toBe("VENCE EM 1D neutral");
      expect(await band("case-message")).toBe("VENCIDO HÁ 3H negative");
      // Closed cases keep the words but not the alarm.
      expect(await band("case-moderation")).toBe("VENCIDO HÁ 2D neutral");
      expect(await band("case-restriction")).toBe("FALTAM 40MIN neutral");
      expect(await band("case-question")).toBe("Sem prazo informado");

      await card(page, "case-question").getByText("Sem motivo detalhado no snapshot.").waitFor();
      await card(page, "case-return").getByText("Conferir o item devolvido antes de reembolsar.").first().waitFor();
      await claim.getByText("Responsável: Carla Souza").waitFor();
      await card(page, "case-restriction").getByText("Responsável: user-removed").waitFor();
      await card(page, "case-return").getByText("Responsável: sem responsável").waitFor();
      await claim.getByText("Afeta reputação", { exact: true }).waitFor();
      await card(page, "case-return").getByText("Impacto na reputação não confirmado").waitFor();
      await claim.getByText("Status bruto MELI: opened").waitFor();
      expect(await claim.getByRole("link", { name: "Vinculado a uma tratativa" }).getAttribute("href")).toBe("/decisoes/dc%2F7%20a");
      expect(await card(page, "case-return").getByRole("link", { name: "Vinculado a uma tratativa" }).count()).toBe(0);
      expect(await claim.locator("[data-evidence] dt").allInnerTexts()).toEqual(["orderId", "amount", "buyer"]);
      expect(await claim.locator("[data-evidence] dd").allInnerTexts()).toEqual(["2000000002", "189.9", '{"nickname":"COMPRADOR1"}']);
    });
  }

  it("triage sends one change at a time, shows the answer's policy and refetches the list", async ({ open, panel }) => {
    const page = await open();
    const claim = card(page, "case-claim");
    await claim.getByRole("button", { name: "Triar caso" }).click();
    await claim.getByRole("button", { name: "Mudar status" }).click();
    expect(await claim.getByLabel("Novo status de triagem").inputValue()).toBe("triage");
    expect(await claim.getByLabel("Novo status de triagem").locator("option").count()).toBe(6);
    const lists = sent(panel, "GET", `${ACCOUNT}/service-center`).length;
    await claim.getByRole("button", { name: "Confirmar → Em triagem" }).click();
    await claim.locator('[data-editor="status"]').getByText(POLICY).waitFor();
    await expect.poll(() => sent(panel, "GET", `${ACCOUNT}/service-center`).length).toBeGreaterThan(lists);
    await claim.locator("span[data-tone]", { hasText: /^Em triagem$/ }).waitFor();

    const responsible = claim.getByLabel("Responsável interno");
    expect(await responsible.inputValue()).toBe("user-carla");
    expect(await responsible.locator("option").allInnerTexts()).toEqual(["Sem responsável", "Carla Souza", "Bruno Reis"]);
    await responsible.selectOption("");
    await claim.getByRole("button", { name: "Salvar responsável" }).click();
    await claim.locator('[data-editor="responsible"]').getByText(POLICY).waitFor();

    const note = claim.getByLabel("Anotação/resposta sugerida (uso interno — nunca enviada ao comprador nem ao marketplace)");
    expect(await note.inputValue()).toBe("Pedir foto do defeito e oferecer troca.");
    expect(await note.getAttribute("maxlength")).toBe("4000");
    await note.fill("Trocar sem pedir foto.");
    await claim.getByRole("button", { name: "Salvar anotação interna" }).click();
    await claim.locator('[data-editor="note"]').getByText(POLICY).waitFor();

    expect(sent(panel, "PATCH", "/api/admin/service-center/case-claim").map((r) => r.body)).toEqual([
      { workflowStatus: "triage" },
      { assignedTo: null },
      { suggestedResponse: "Trocar sem pedir foto." },
    ]);
    await claim.getByText("Responsável: sem responsável").waitFor();
  });

  it("a refused triage shows the server's words beside the editor", async ({ open, panel }) => {
    const page = await open();
    const claim = card(page, "case-return");
    await claim.getByRole("button", { name: "Triar caso" }).click();
    panel.script("PATCH", "/api/admin/service-center/case-return", [
      { status: 403, body: { message: "Sem permissão para triar esta conta.", code: "forbidden" } },
      { status: 409, body: { message: "O caso mudou desde a última leitura.", code: "case_changed" } },
    ]);
    await claim.getByLabel("Responsável interno").selectOption("user-bruno");
    await claim.getByRole("button", { name: "Salvar responsável" }).click();
    await claim.locator('[data-editor="responsible"] [role="alert"]').getByText("Sem permissão para triar esta conta.").waitFor();
    await claim.getByRole("button", { name: "Salvar anotação interna" }).click();
    await claim.locator('[data-editor="note"] [role="alert"]').getByText("O caso mudou desde a última leitura.").waitFor();
    expect(sent(panel, "PATCH", "/api/admin/service-center/case-return").map((r) => r.body)).toEqual([
      { assignedTo: "user-bruno" },
      { suggestedResponse: "Conferir o item devolvido antes de reembolsar." },
    ]);
  });

  it("filters go to the server; the resync reports what it reprocessed or why it could not", async ({ open, panel }) => {
    const page = await open();
    await card(page, "case-claim").waitFor();
    await screen(page).getByLabel("Prioridade").selectOption("high");
    await expect.poll(() => page.locator("[data-case]").count()).toBe(2);
    await screen(page).getByLabel("Status de triagem").selectOption("triage");
    await expect.poll(() => sent(panel, "GET", `${ACCOUNT}/service-center`).at(-1)?.query).toEqual({ workflowStatus: "triage", priority: "high" });
    await expect.poll(() => page.locator("[data-case]").count()).toBe(1);
    const lists = sent(panel, "GET", `${ACCOUNT}/service-center`).length;
    await screen(page).getByRole("button", { name: "Ressincronizar a partir dos snapshots" }).click();
    await screen(page)
      .getByText("12 snapshot(s) reprocessado(s), 7 caso(s) atualizado(s). Não busca nada novo na MELI — só reprocessa o que já estava sincronizado.")
      .waitFor();
    await expect.poll(() => sent(panel, "GET", `${ACCOUNT}/service-center`).length).toBeGreaterThan(lists);
    panel.failOn("POST", `${ACCOUNT}/service-center/sync`, { status: 429, body: { message: "Aguarde um minuto antes de ressincronizar.", code: "rate_limited" } });
    await screen(page).getByRole("button", { name: "Ressincronizar a partir dos snapshots" }).click();
    await screen(page).getByText("Aguarde um minuto antes de ressincronizar.").waitFor();
  });

  it("a failed case list shows the server's message", async ({ open, panel }) => {
    panel.failOn("GET", `${ACCOUNT}/service-center`, { status: 500, body: { message: "Casos indisponíveis.", code: "cases_unavailable" } });
    const page = await open();
    await throughRetries(page, page.locator("[data-case-list]").getByText("Casos indisponíveis."));
  });
});

describe("customer service: recovery plans", () => {
  it("lists plans newest first with their fixed targets and ordered actions", async ({ open }) => {
    const page = await open();
    const plans = page.locator("[data-plan]");
    await plans.first().waitFor();
    expect(await plans.evaluateAll((list) => list.map((p) => p.getAttribute("data-plan")))).toEqual(["plan-2", "plan-1"]);
    const newest = await plans.nth(0).innerText();
    expect(newest).toContain("01/11/2026 a 30/11/2026");
    expect(newest).toContain("Criado em 01/12/2026, 09:30");
    expect(newest).toMatch(/Casos no período\s+7/i);
    expect(await plans.nth(1).locator('[data-tone="neutral"]').first().innerText()).toBe("EM REVISAO FINAL");
    expect(await plans.nth(0).locator("[data-plan-targets] li").allInnerTexts()).toEqual([
      "Casos com prazo vencido: 0",
      "Casos de reputação não resolvidos: 0",
      "Claims rate percent: < 1%",
      "Response time hours: 24",
      'Extra: {"within":"24h"}',
    ]);
    expect(await plans.nth(0).locator("[data-plan-actions] li").allInnerTexts()).toEqual([
      "Resolver as reclamações que afetam a reputação.",
      "Responder as mensagens com prazo vencido.",
      "Revisar os anúncios com mais reclamações.",
    ]);
  });

  it("creates a plan sending only the dates filled, then refetches the list", async ({ open, panel }) => {
    const page = await open();
    const form = page.locator("[data-plan-form]");
    await page.locator("[data-plan]").first().waitFor();
    await form.getByRole("button", { name: "Criar plano de recuperação" }).click();
    await form.getByText(/^Plano criado para o período \d{2}\/\d{2}\/\d{4} a \d{2}\/\d{2}\/\d{4} — veja na lista abaixo\.$/).waitFor();
    await expect.poll(() => page.locator("[data-plan]").count()).toBe(3);
    await form.getByLabel("De (opcional)").fill("2026-11-10");
    await form.getByRole("button", { name: "Criar plano de recuperação" }).click();
    await form.getByText("Plano criado para o período 10/11/2026 a ", { exact: false }).waitFor();
    await form.getByLabel("Até (opcional)").fill("2026-11-20");
    await form.getByRole("button", { name: "Criar plano de recuperação" }).click();
    await form.getByText("Plano criado para o período 10/11/2026 a 20/11/2026 — veja na lista abaixo.").waitFor();
    expect(sent(panel, "POST", `${ACCOUNT}/reputation-recovery-plans`).map((r) => r.body)).toEqual([
      {},
      { dateFrom: "2026-11-10" },
      { dateFrom: "2026-11-10", dateTo: "2026-11-20" },
    ]);
  });

  it("a refused plan shows its message inline; an account without plans says how to make the first", async ({ open, panel }) => {
    panel.failOn("POST", `${ACCOUNT}/reputation-recovery-plans`, { status: 403, body: { message: "Só quem gerencia a conta cria planos.", code: "forbidden" } });
    const page = await open();
    const form = page.locator("[data-plan-form]");
    await form.getByRole("button", { name: "Criar plano de recuperação" }).click();
    await form.getByRole("alert").getByText("Só quem gerencia a conta cria planos.").waitFor();
    await screen(page).getByLabel("Conta").selectOption("acc-2");
    await page.getByText("Nenhum plano de recuperação criado ainda").waitFor();
    await page.getByText("Use o formulário acima para gerar o primeiro diagnóstico desta conta.").waitFor();
  });
});

describe("customer service: answers the screen cannot fully read", () => {
  const INVALID = "A API retornou uma resposta inválida.";
  const UNREADABLE = /NaN|undefined|\[object Object\]/;
  type Body = Record<string, any>;

  it("mistyped fields read as absent, rows without their id are left out, and plans that are not a list fail alone", async ({ open, panel }) => {
    panel.malformOn("GET", `${ACCOUNT}/service-center`, (body: Body) => {
      const [claim, ret, ...rest] = body.cases;
      Object.assign(claim, { caseType: 7, externalId: { n: 1 }, deadlineAt: 1733400000, decisionCaseId: 5, evidence: ["foto"], affectsReputation: "sim" });
      return { cases: [claim, { ...ret, id: "" }, "case-solta", ...rest] };
    });
    panel.malformOn("GET", `${ACCOUNT}/service-center/reputation-overview`, (body: Body) => {
      const requirements = body.reputation.tierRequirements;
      requirements.tiers[0].minSales = "60";
      requirements.tiers.push(null);
      body.reputation.transactions = "3 negativas";
      body.claims.total = "4";
      body.claims.byProduct = null;
      body.lateShipments.byDay.push({ count: 1 });
      return body;
    });
    panel.malformOn("GET", `${ACCOUNT}/reputation-recovery-plans`, (body: Body) => ({ plans: { total: body.plans.length } }));
    // Members that are not a list fail quietly: the responsible shows as the raw id.
    const page = await open(undefined, { members: { id: "user-carla" } });

    // Cases: the one without an id and the one that is no record are left out and counted.
    const claim = card(page, "case-claim");
    await claim.getByRole("heading", { name: "— · —" }).waitFor();
    await page.locator("[data-case-list]").getByText("2 registros ficaram de fora porque vieram incompletos do servidor.").waitFor();
    expect(await page.locator("[data-case]").evaluateAll((list) => list.map((c) => c.getAttribute("data-case")))).toEqual([
      "case-claim",
      "case-cancellation",
      "case-question",
      "case-message",
      "case-moderation",
      "case-restriction",
    ]);
    expect(await claim.locator("[data-deadline]").innerText()).toBe("Sem prazo informado");
    await claim.getByText("Impacto na reputação não confirmado").waitFor();
    await claim.getByText("Responsável: user-carla").waitFor();
    expect(await claim.locator("a, [data-evidence]").count()).toBe(0);

    // Reputation: a tier whose minimum is text is not judged, the one that is no record is counted.
    const requirements = page.locator("[data-tier-requirements]");
    const base = await requirements.locator('[data-tier="base"] td').allInnerTexts();
    expect([base[1], base[3].toLowerCase()]).toEqual(["—", "indisponível"]);
    await requirements.getByText("1 registro ficou de fora porque veio incompleto do servidor.").waitFor();
    const evolution = page.locator("[data-reputation-evolution]");
    expect(await evolution.innerText()).toMatch(/Reclamações no período\s+—/i);
    expect(await evolution.getByText("Avaliações negativas").count()).toBe(0);
    expect(await page.locator('[data-summary="claims"]').innerText()).toContain("—");
    await page.locator('[data-summary="late"]').getByText("1 registro ficou de fora porque veio incompleto do servidor.").waitFor();
    await page.getByText("Sem reclamação por produto").waitFor();

    // Plans fail as their request, in their own section; the rest of the screen stays.
    await throughRetries(page, page.locator("[data-recovery-plans]").getByText(INVALID));
    await page.locator("[data-plan-form]").getByRole("button", { name: "Criar plano de recuperação" }).waitFor();
    await card(page, "case-message").waitFor();
    await page.getByRole("navigation", { name: "Navegação principal" }).waitFor();
    expect(await page.locator("[data-render-error]").count()).toBe(0);
    expect(await screen(page).innerText()).not.toMatch(UNREADABLE);
  });
});
