// The documents screens of the built page in Chromium against the stand-in panel: the two tabs
// with the kind filter and the cards, the recurring schedules as owner and as consultant, one
// document with its editor, HTML export (browser download and desktop save dialog), share links
// and comments; and the local folder writer in Chromium with the directory picker stood in by an
// origin-private folder.
import { fileURLToPath } from "node:url";
import type { Page } from "playwright-core";
import { build } from "vite";
import type { PanelServer } from "../../../tests/fakes/panel/server.mjs";
import { describe, expect, it as base, throughRetries, type FixtureUser } from "../support/fixture";
import type { FakeBridgeScript } from "../support/fake-bridge";

interface OpenOptions {
  user?: FixtureUser;
  bridge?: FakeBridgeScript;
  timezoneId?: string;
  // Runs in the page before its own scripts.
  init?: () => void;
}

const it = base.extend("open", async ({ openPage, distServer }) => async (path: string, options: OpenOptions = {}): Promise<Page> => {
  const { page, context } = await openPage({
    server: distServer,
    user: options.user ?? "ana",
    timezoneId: options.timezoneId,
    bridge: options.bridge,
    context: { serviceWorkers: "block", reducedMotion: "reduce", viewport: { width: 1400, height: 900 } },
  });
  if (options.init) await context.addInitScript(options.init);
  await page.goto(distServer.origin + path);
  return page;
});

type Doc = Record<string, unknown> & { id: string; shares: Record<string, unknown>[]; comments: Record<string, unknown>[] };
type DocumentsState = { artifacts: Doc[]; briefingSchedules: Record<string, unknown>[] };
const stateOf = (panel: PanelServer) => panel.state as unknown as DocumentsState;
const docOf = (panel: PanelServer, id: string) => stateOf(panel).artifacts.find((a) => a.id === id)!;
const sent = (panel: PanelServer, method: string, path: string) => panel.requests.filter((r) => r.method === method && r.path.split("?")[0] === path);

const list = (page: Page) => page.locator('[data-screen="documentos"]');
const cards = (page: Page) => list(page).locator("[data-document]");
const cardIds = (page: Page) => cards(page).evaluateAll((els) => els.map((e) => e.getAttribute("data-document")));
const schedules = (page: Page) => page.locator("[data-schedules]");
const row = (page: Page, id: string) => page.locator(`[data-schedule="${id}"]`);
const form = (page: Page) => page.locator("[data-schedule-form]");
const detail = (page: Page) => page.locator('[data-screen="documento"]');
const header = (page: Page) => detail(page).locator("[data-document-header]");
const sharing = (page: Page) => detail(page).locator("[data-sharing]");
const share = (page: Page, id: string) => sharing(page).locator(`[data-share="${id}"]`);
const comments = (page: Page) => detail(page).locator("[data-comments]");

describe("the documents list", () => {
  it("shows deliverables by default with the kind filter, reports without it, in the server's order", async ({ open, panel }) => {
    const page = await open("/documentos");
    await list(page).getByRole("heading", { name: "Documentos", level: 1 }).waitFor();
    await cards(page).first().waitFor();
    expect(sent(panel, "GET", "/api/admin/ai/artifacts").map((r) => r.path)).toEqual(["/api/admin/ai/artifacts?limit=100"]);
    expect(await list(page).getByRole("tab", { name: "Entregáveis" }).getAttribute("aria-selected")).toBe("true");
    expect(await cardIds(page)).toEqual(["art-analysis", "art-briefing", "art-comparison", "art-archived"]);

    const analysis = list(page).locator('[data-document="art-analysis"]');
    for (const text of ["Análise de margem da Loja Centro", "Loja Centro", "Análise", "Compartilhado"]) await analysis.getByText(text, { exact: true }).waitFor();
    expect(await analysis.innerText()).toMatch(/Atualizado em \d{2}\/\d{2}\/\d{4}, \d{2}:\d{2}/);
    await list(page).locator('[data-document="art-briefing"]').getByText("Sem conta vinculada").waitFor();
    for (const [id, status] of [["art-briefing", "Aprovado"], ["art-comparison", "Rejeitado"], ["art-archived", "Arquivado"]]) {
      await list(page).locator(`[data-document="${id}"]`).getByText(status, { exact: true }).waitFor();
    }

    const filter = list(page).getByLabel("Tipo");
    expect(await filter.locator("option").allTextContents()).toEqual(["Todos os tipos", "Análise", "Briefing", "Comparação"]);
    await filter.selectOption("analysis");
    await expect.poll(() => cardIds(page)).toEqual(["art-analysis", "art-archived"]);
    await filter.selectOption("briefing");
    await expect.poll(() => cardIds(page)).toEqual(["art-briefing"]);

    await list(page).getByRole("tab", { name: "Relatórios" }).click();
    await expect.poll(() => cardIds(page)).toEqual(["art-report", "art-report-shared"]);
    expect(await list(page).getByLabel("Tipo").count()).toBe(0);
    await schedules(page).getByRole("heading", { name: "Agendas de relatório recorrente" }).waitFor();

    // Back in the first tab the filter starts over.
    await list(page).getByRole("tab", { name: "Entregáveis" }).click();
    expect(await list(page).getByLabel("Tipo").inputValue()).toBe("all");
    await expect.poll(() => cardIds(page)).toHaveLength(4);
    expect(await schedules(page).count()).toBe(0);

    await list(page).locator('[data-document="art-comparison"]').click();
    await header(page).getByRole("heading", { name: "Comparação Centro × Jardim" }).waitFor();
    expect(new URL(page.url()).pathname).toBe("/documentos/art-comparison");
  });

  it("without documents for the filter says so; a failed list shows the server's message", async ({ open, panel }) => {
    stateOf(panel).artifacts = stateOf(panel).artifacts.filter((a) => a.type === "report");
    let page = await open("/documentos");
    await list(page).getByText("Nenhum documento para este filtro").waitFor();
    await list(page).getByText("Ajuste o tipo, troque de aba, ou crie um entregável a partir de uma resposta do Chat.").waitFor();
    await list(page).getByRole("tab", { name: "Relatórios" }).click();
    await expect.poll(() => cardIds(page)).toEqual(["art-report", "art-report-shared"]);

    panel.failOn("GET", "/api/admin/ai/artifacts", { status: 500, body: { message: "Documentos indisponíveis.", code: "artifacts_down" } });
    page = await open("/documentos");
    const failure = list(page).getByRole("alert");
    await throughRetries(page, failure.getByText("Documentos indisponíveis."));
    await failure.getByText("500 · artifacts_down").waitFor();
  });
});

describe("schedules", () => {
  const reports = async (page: Page) => {
    await list(page).getByRole("tab", { name: "Relatórios" }).click();
    await row(page, "sched-daily").waitFor();
  };

  it("the table shows cadence, state, last and next run for each kind", async ({ open }) => {
    const page = await open("/documentos");
    await reports(page);
    const daily = row(page, "sched-daily");
    for (const text of ["Briefing diário da carteira", "Briefing de sinais (uso interno)", "Carteira (sem conta)", "Diária, todo dia às 08:00 (America/Sao_Paulo)", "Ativa", "Nunca executada"]) {
      await daily.getByText(text, { exact: true }).waitFor();
    }
    const weekly = row(page, "sched-weekly");
    for (const text of ["Relatório para cliente", "Loja Centro", "Semanal, toda segunda-feira às 07:30 (UTC)", "Concluída"]) await weekly.getByText(text, { exact: true }).waitFor();
    const failed = row(page, "sched-failed");
    for (const text of ["Sem conta vinculada", "Semanal, toda dia não definido às 08:00 (America/Sao_Paulo)", "Pausada", "Falhou", "Conta desconectada do Mercado Livre."]) {
      await failed.getByText(text, { exact: true }).waitFor();
    }
    expect(await failed.locator("[data-last-run]").innerText()).toMatch(/\d{2}\/\d{2}\/\d{4}, \d{2}:\d{2}/);
    await schedules(page).getByRole("columnheader", { name: "Ações" }).waitFor();
  });

  it("as a consultant: the restriction, no actions, and the consultant's empty text", async ({ open, panel }) => {
    const page = await open("/documentos", { user: "carla" });
    await reports(page);
    await schedules(page).getByText("Só owner/admin da consultoria podem criar, editar ou executar agendas agora.", { exact: false }).waitFor();
    expect(await schedules(page).getByRole("button").count()).toBe(0);
    expect(await schedules(page).getByRole("columnheader", { name: "Ações" }).count()).toBe(0);

    stateOf(panel).briefingSchedules = [];
    await page.reload();
    await list(page).getByRole("tab", { name: "Relatórios" }).click();
    await schedules(page).getByText("Nenhuma agenda recorrente foi configurada por um administrador ainda.").waitFor();
  });

  // The next run is read in the schedule's zone, whatever the machine's.
  for (const timezoneId of ["America/Sao_Paulo", "UTC"]) {
    it(`a new weekly client report: the checks in order, then the body with the next run (machine in ${timezoneId})`, async ({ open, panel }) => {
      stateOf(panel).briefingSchedules = [];
      const page = await open("/documentos", { timezoneId });
      await list(page).getByRole("tab", { name: "Relatórios" }).click();
      await schedules(page).getByText("Crie uma agenda acima para gerar briefings ou relatórios automaticamente.").waitFor();
      await schedules(page).getByRole("button", { name: "Nova agenda" }).click();
      await form(page).getByRole("heading", { name: "Nova agenda" }).waitFor();
      expect(await schedules(page).getByRole("button", { name: "Nova agenda" }).count()).toBe(0);
      await form(page).getByText("Gera automaticamente um briefing de sinais para uso interno do consultor — sem conta vinculada.").waitFor();
      expect(await form(page).getByLabel("Conta").count()).toBe(0);

      const error = form(page).locator("[data-schedule-error]");
      const create = form(page).getByRole("button", { name: "Criar agenda" });
      await form(page).getByLabel("Nome").fill(" ab ");
      await form(page).getByLabel("Fuso horário").fill("Lua/Crateras");
      await create.click();
      await error.getByText("Informe um nome entre 3 e 120 caracteres.").waitFor();
      await form(page).getByLabel("Nome").fill("  Relatório semanal Jardim  ");
      await create.click();
      await error.getByText("Fuso horário não reconhecido. Use um identificador IANA, ex.: America/Sao_Paulo.").waitFor();
      await form(page).getByLabel("Fuso horário").fill(" America/Manaus ");
      await form(page).getByLabel("Cadência").selectOption("weekly");
      await create.click();
      await error.getByText("Escolha o dia da semana para uma agenda semanal.").waitFor();
      await form(page).getByLabel("Dia da semana").selectOption({ label: "Quarta-feira" });
      await form(page).getByLabel("Tipo de agenda").selectOption("client_report");
      await form(page).getByText("Gera automaticamente um relatório (aba Relatórios) para a conta escolhida.").waitFor();
      await create.click();
      await error.getByText("Relatório para cliente exige uma conta selecionada.").waitFor();
      const account = form(page).getByLabel("Conta");
      expect(await account.locator("option").allTextContents()).toEqual(["— Selecione uma conta —", "Loja Centro (LOJACENTRO)", "Casa & Jardim (CASAJARDIM)"]);
      await account.selectOption("acc-2");
      await form(page).getByLabel("Horário local").fill("06:45");
      for (const section of ["DRE", "Ads", "Estoque", "Reputação", "Linha do tempo"]) await form(page).getByLabel(section, { exact: true }).uncheck();
      await create.click();

      const created = schedules(page).locator("[data-schedule]");
      await created.waitFor();
      expect(await form(page).count()).toBe(0);
      const [saved] = sent(panel, "POST", "/api/admin/ai/briefing-schedules").map((r) => r.body as Record<string, unknown>);
      const { nextRunAt, ...rest } = saved;
      expect(rest).toEqual({
        name: "Relatório semanal Jardim",
        kind: "client_report",
        accountId: "acc-2",
        cadence: "weekly",
        weekday: 3,
        timeLocal: "06:45",
        timezone: "America/Manaus",
        isEnabled: true,
        sections: ["summary", "sales", "next_steps"],
      });
      // A Wednesday at 06:45 in Manaus (-04:00), within the coming week.
      const next = new Date(String(nextRunAt));
      expect(next.getUTCDay()).toBe(3);
      expect([next.getUTCHours(), next.getUTCMinutes()]).toEqual([10, 45]);
      expect(next.getTime() - Date.now()).toBeGreaterThan(0);
      expect(next.getTime() - Date.now()).toBeLessThanOrEqual(7 * 24 * 3_600_000);
      await created.getByText("Semanal, toda quarta-feira às 06:45 (America/Manaus)").waitFor();
    });
  }

  it("editing keeps the id and the schedule's values; switching to the internal briefing drops the account", async ({ open, panel }) => {
    const page = await open("/documentos");
    await reports(page);
    await row(page, "sched-weekly").getByRole("button", { name: "Editar" }).click();
    await form(page).getByRole("heading", { name: "Editar agenda — Relatório semanal Loja Centro" }).waitFor();
    expect(await form(page).getByLabel("Conta").inputValue()).toBe("acc-1");
    expect(await form(page).getByLabel("Dia da semana").inputValue()).toBe("1");
    expect(await form(page).getByLabel("Vendas", { exact: true }).isChecked()).toBe(true);
    expect(await form(page).getByLabel("DRE", { exact: true }).isChecked()).toBe(false);
    await form(page).getByLabel("Tipo de agenda").selectOption("signals_briefing");
    await form(page).getByLabel("Cadência").selectOption("daily");
    await form(page).getByLabel("Ativa (executa automaticamente na próxima ocorrência)").uncheck();
    await form(page).getByRole("button", { name: "Salvar alterações" }).click();
    await row(page, "sched-weekly").getByText("Pausada").waitFor();
    const body = sent(panel, "POST", "/api/admin/ai/briefing-schedules")[0].body as Record<string, unknown>;
    expect(body).toMatchObject({ id: "sched-weekly", kind: "signals_briefing", accountId: null, cadence: "daily", weekday: null, isEnabled: false, timezone: "UTC" });
    expect("sections" in body).toBe(false);
    await row(page, "sched-weekly").getByText("Carteira (sem conta)").waitFor();
  });

  it("a refused save shows the server's message in the form and keeps it open", async ({ open, panel }) => {
    panel.failOn("POST", "/api/admin/ai/briefing-schedules", { status: 409, body: { message: "Já existe uma agenda com esse nome.", code: "schedule_conflict" }, times: 1 });
    const page = await open("/documentos");
    await reports(page);
    await row(page, "sched-daily").getByRole("button", { name: "Editar" }).click();
    await form(page).getByRole("button", { name: "Salvar alterações" }).click();
    await form(page).locator("[data-schedule-error]").getByText("Já existe uma agenda com esse nome.").waitFor();
    await form(page).getByRole("button", { name: "Cancelar" }).click();
    expect(await form(page).count()).toBe(0);
    await schedules(page).getByRole("button", { name: "Nova agenda" }).waitFor();
  });

  it("running now refreshes the schedules and the list; a failed run shows its message in the row", async ({ open, panel }) => {
    const page = await open("/documentos");
    await reports(page);
    await row(page, "sched-weekly").getByRole("button", { name: "Executar agora" }).click();
    await row(page, "sched-weekly").getByText("Executada com sucesso — veja o novo documento na lista.").waitFor();
    await list(page).getByText("Relatório semanal Loja Centro — execução manual").waitFor();
    expect((await cardIds(page))[0]).toMatch(/^art-/);
    expect(sent(panel, "POST", "/api/admin/ai/briefing-schedules/sched-weekly/run")).toHaveLength(1);

    panel.failOn("POST", "/api/admin/ai/briefing-schedules/sched-daily/run", { status: 500, body: { message: "Gerador de relatórios fora do ar.", code: "briefing_failed" } });
    await row(page, "sched-daily").getByRole("button", { name: "Executar agora" }).click();
    await row(page, "sched-daily").getByRole("alert").getByText("Gerador de relatórios fora do ar.").waitFor();
  });

  it("a failed schedule list shows the error panel", async ({ open, panel }) => {
    panel.failOn("GET", "/api/admin/ai/briefing-schedules", { status: 500, body: { message: "Agendas indisponíveis." } });
    const page = await open("/documentos");
    await list(page).getByRole("tab", { name: "Relatórios" }).click();
    await throughRetries(page, schedules(page).getByRole("alert").getByText("Agendas indisponíveis."));
  });
});

describe("one document", () => {
  it("shows its header, the Markdown as text, the links by shown status and the comments", async ({ open }) => {
    const page = await open("/documentos/art-analysis");
    await header(page).getByRole("heading", { name: "Análise de margem da Loja Centro" }).waitFor();
    expect(await header(page).getByRole("link", { name: "Loja Centro" }).getAttribute("href")).toBe("/clientes/acc-1");
    expect(await header(page).getByRole("link", { name: "Ver conversa de origem" }).getAttribute("href")).toBe("/chat?threadId=thread-7");
    expect(await header(page).innerText()).toMatch(/Atualizado em \d{2}\/\d{2}\/\d{4}, \d{2}:\d{2} · Ver conversa de origem/);
    const body = detail(page).locator("[data-document-body]");
    await body.getByRole("heading", { name: "Margem" }).waitFor();
    await body.getByText("Comissão <script>alert(1)</script> nova").waitFor();
    expect(await body.locator("script").count()).toBe(0);
    expect(await body.locator("strong").textContent()).toBe("4 pontos");

    const active = share(page, "share-active");
    for (const text of ["Ativo", "Financeiro do cliente", "Aprovado", "por Marta Souza", "Revogar"]) await active.getByText(text, { exact: false }).first().waitFor();
    expect(await active.innerText()).toMatch(/Final x9Qe · expira em \d{2}\/\d{2}\/\d{4}, \d{2}:\d{2}/);
    expect(await active.innerText()).toMatch(/Aberto em .* · Comentários permitidos · Aprovação exigida/);
    await active.locator("[data-decision]").getByText("Pode seguir.\nObrigada.").waitFor();
    const expired = share(page, "share-expired");
    expect(await expired.getAttribute("data-shown-status")).toBe("expired");
    await expired.getByText("Expirado", { exact: true }).waitFor();
    await expired.getByText("Sem rótulo de destinatário").waitFor();
    await expired.getByText("Ainda não aberto · Comentários não permitidos · Aprovação não exigida").waitFor();
    await expired.getByText("por destinatário", { exact: false }).waitFor();
    expect(await expired.getByRole("button", { name: "Revogar" }).count()).toBe(0);
    await share(page, "share-revoked").getByText("Revogado", { exact: true }).waitFor();
    expect(await share(page, "share-revoked").getByRole("button", { name: "Revogar" }).count()).toBe(0);

    const client = comments(page).locator('[data-comment="cmt-2"]');
    await client.getByText("Destinatário externo").waitFor();
    await client.getByText("Vimos <b>tudo</b>, obrigada.").waitFor();
    expect(await client.locator("b").count()).toBe(0);
    await comments(page).locator('[data-comment="cmt-1"]').getByText("Consultor").waitFor();
    expect(await comments(page).locator('[data-comment="cmt-1"] p').last().innerText()).toBe("Enviei para o financeiro.\nAguardando retorno.");
  });

  it("without account, thread, links or comments says so; an unknown document shows the error panel", async ({ open }) => {
    let page = await open("/documentos/art-briefing");
    await header(page).getByText("Sem conta vinculada").waitFor();
    expect(await header(page).getByRole("link").count()).toBe(0);
    await sharing(page).getByText("Nenhum link gerado ainda").waitFor();
    await comments(page).getByText("Nenhum comentário ainda").waitFor();
    expect(await comments(page).getByRole("button", { name: "Enviar comentário" }).isDisabled()).toBe(true);

    page = await open("/documentos/art-nenhum");
    await detail(page).getByRole("alert").getByText("Documento não encontrado.").waitFor();
    await detail(page).getByRole("link", { name: "← Documentos" }).waitFor();
  });

  it("edits with the checks, sends the trimmed title and the body as typed, and comes back as a draft with its links revoked", async ({ open, panel }) => {
    const page = await open("/documentos/art-analysis");
    await header(page).getByRole("button", { name: "Editar" }).click();
    const editor = detail(page).locator("[data-editor]");
    expect(await header(page).getByRole("button", { name: "Editar" }).count()).toBe(0);
    expect(await editor.getByLabel("Título").inputValue()).toBe("Análise de margem da Loja Centro");
    await editor.getByLabel("Título").fill(" ab ");
    await editor.getByText("O título precisa ter de 3 a 180 caracteres.").waitFor();
    await editor.getByLabel("Corpo (Markdown)").fill("  \n ");
    await editor.getByText("O corpo não pode ficar vazio.").waitFor();
    expect(await editor.getByRole("button", { name: "Salvar" }).isDisabled()).toBe(true);
    await editor.getByLabel("Título").fill("  Margem revista  ");
    await editor.getByLabel("Corpo (Markdown)").fill("  Texto novo\n\n");
    await editor.getByRole("button", { name: "Salvar" }).click();

    await header(page).getByRole("heading", { name: "Margem revista" }).waitFor();
    expect(await detail(page).locator("[data-editor]").count()).toBe(0);
    await header(page).getByText("Rascunho", { exact: true }).waitFor();
    await share(page, "share-active").getByText("Revogado", { exact: true }).waitFor();
    expect(sent(panel, "PATCH", "/api/admin/ai/artifacts/art-analysis").map((r) => r.body)).toEqual([{ title: "Margem revista", bodyMarkdown: "  Texto novo\n\n" }]);
    await page.getByRole("link", { name: "← Documentos" }).click();
    await list(page).locator('[data-document="art-analysis"]').getByText("Margem revista").waitFor();
  });

  it("a refused save keeps the editor with the server's message", async ({ open, panel }) => {
    panel.failOn("PATCH", "/api/admin/ai/artifacts/art-report", { status: 409, body: { message: "Documento alterado por outra pessoa.", code: "artifact_conflict" } });
    const page = await open("/documentos/art-report");
    await header(page).getByRole("button", { name: "Editar" }).click();
    const editor = detail(page).locator("[data-editor]");
    await editor.getByLabel("Título").fill("Relatório de dezembro");
    await editor.getByRole("button", { name: "Salvar" }).click();
    await editor.locator("[data-editor-error]").getByText("Não foi possível salvar.").waitFor();
    await editor.locator("[data-editor-error]").getByText("Documento alterado por outra pessoa.").waitFor();
    expect(await editor.getByLabel("Título").inputValue()).toBe("Relatório de dezembro");
    await editor.getByRole("button", { name: "Cancelar" }).click();
    await header(page).getByRole("heading", { name: "Relatório mensal — Loja Centro" }).waitFor();
  });

  it("a share: the form's checks, the one-time link kept across reloads and out of storage, copy and its fallback", async ({ open, panel }) => {
    const page = await open("/documentos/art-report", {
      init: () => {
        const copied: string[] = [];
        let fail = false;
        Object.defineProperty(window, "__copied", { value: copied });
        Object.defineProperty(window, "__failCopy", { value: () => (fail = true) });
        Object.defineProperty(navigator, "clipboard", {
          value: { writeText: async (text: string) => (fail ? Promise.reject(new DOMException("negado", "NotAllowedError")) : void copied.push(text)) },
        });
      },
    });
    const shareForm = sharing(page).locator("[data-share-form]");
    await shareForm.waitFor();
    const days = shareForm.getByLabel("Dias até expirar (obrigatório, 1 a 90)");
    for (const typed of ["14.0", "0", "91", ""]) {
      await days.fill(typed);
      await shareForm.getByRole("button", { name: "Gerar link" }).click();
      await shareForm.getByRole("alert").getByText("Informe os dias até expirar — um número inteiro entre 1 e 90.").waitFor();
    }
    await days.fill(" 14 ");
    await shareForm.getByLabel("Rótulo do destinatário (opcional)").fill(" F ");
    await shareForm.getByRole("button", { name: "Gerar link" }).click();
    await shareForm.getByText("O rótulo do destinatário, se preenchido, precisa ter de 2 a 120 caracteres.").waitFor();
    expect(sent(panel, "POST", "/api/admin/ai/artifacts/art-report/shares")).toHaveLength(0);
    await shareForm.getByLabel("Rótulo do destinatário (opcional)").fill("");
    await shareForm.getByRole("switch", { name: "Exigir aprovação" }).click();
    await shareForm.getByRole("button", { name: "Gerar link" }).click();

    const result = sharing(page).locator("[data-share-result]");
    await result.getByText("Link gerado").waitFor();
    expect(sent(panel, "POST", "/api/admin/ai/artifacts/art-report/shares").map((r) => r.body)).toEqual([{ expiresDays: 14, allowComments: true, requireApproval: true }]);
    const url = await result.locator("[data-share-url]").inputValue();
    expect(url).toMatch(/^https:\/\/painel\.quorvane\.invalid\/compartilhado\/[\w-]{20,}$/);
    await result.getByText("Este link dá acesso ao documento a quem o tiver.").waitFor();
    expect(await result.innerText()).toMatch(/Expira em \d{2}\/\d{2}\/\d{4}, \d{2}:\d{2}\./);
    // The reload that follows puts the new link in the list; the result stays.
    await sharing(page).locator("[data-share]").first().getByText("Ativo", { exact: true }).waitFor();
    await sharing(page).getByText(`Final ${url.slice(-4)}`, { exact: false }).waitFor();

    await result.getByRole("button", { name: "Copiar" }).click();
    await result.getByText("Link copiado para a área de transferência.").waitFor();
    expect(await page.evaluate(() => (window as unknown as { __copied: string[] }).__copied)).toEqual([url]);
    await page.evaluate(() => (window as unknown as { __failCopy: () => void }).__failCopy());
    await result.getByRole("button", { name: "Copiar" }).click();
    await result.getByText("Não foi possível copiar automaticamente — selecione o endereço acima e copie manualmente.").waitFor();

    // A comment reloads the document again: the link is still on screen, and nowhere in storage.
    await comments(page).getByLabel("Responder").fill("Link enviado.");
    await comments(page).getByRole("button", { name: "Enviar comentário" }).click();
    await comments(page).getByText("Link enviado.").waitFor();
    expect(await result.locator("[data-share-url]").inputValue()).toBe(url);
    const stored = await page.evaluate(() => JSON.stringify({ ...localStorage }) + JSON.stringify({ ...sessionStorage }));
    expect(stored).not.toContain(url.slice(-20));

    await result.getByRole("button", { name: "Gerar outro" }).click();
    expect(await sharing(page).locator("[data-share-form]").getByLabel("Dias até expirar (obrigatório, 1 a 90)").inputValue()).toBe("");
  });

  it("an edit in progress survives the reloads of a share and a comment", async ({ open }) => {
    const page = await open("/documentos/art-report");
    await header(page).getByRole("button", { name: "Editar" }).click();
    const editor = detail(page).locator("[data-editor]");
    await editor.getByLabel("Título").fill("Título ainda não salvo");
    await editor.getByLabel("Corpo (Markdown)").fill("Corpo ainda não salvo");
    await sharing(page).getByLabel("Dias até expirar (obrigatório, 1 a 90)").fill("7");
    await sharing(page).getByRole("button", { name: "Gerar link" }).click();
    await sharing(page).locator("[data-share]").first().waitFor();
    await comments(page).getByLabel("Responder").fill("Revisando.");
    await comments(page).getByRole("button", { name: "Enviar comentário" }).click();
    await comments(page).getByText("Revisando.").waitFor();
    expect(await editor.getByLabel("Título").inputValue()).toBe("Título ainda não salvo");
    expect(await editor.getByLabel("Corpo (Markdown)").inputValue()).toBe("Corpo ainda não salvo");
  });

  it("revokes an active link after the confirmation; a refusal shows its message", async ({ open, panel }) => {
    const page = await open("/documentos/art-analysis");
    const active = share(page, "share-active");
    await active.getByRole("button", { name: "Revogar" }).click();
    await active.getByText("Revogar este link? Ninguém consegue abrir por ele a partir de agora", { exact: false }).waitFor();
    await active.getByRole("button", { name: "Cancelar" }).click();
    expect(sent(panel, "POST", "/api/admin/ai/artifact-shares/share-active/revoke")).toHaveLength(0);

    panel.failOn("POST", "/api/admin/ai/artifact-shares/share-active/revoke", { status: 409, body: { message: "Este link já foi revogado.", code: "artifact_share_already_revoked" }, times: 1 });
    await active.getByRole("button", { name: "Revogar" }).click();
    await active.getByRole("button", { name: "Confirmar revogação" }).click();
    await active.getByRole("alert").getByText("Este link já foi revogado.").waitFor();
    await active.getByRole("button", { name: "Confirmar revogação" }).click();
    await active.getByText("Revogado", { exact: true }).waitFor();
    expect(await active.getByRole("button", { name: "Revogar" }).count()).toBe(0);
    expect(docOf(panel, "art-analysis").shares.find((s) => s.id === "share-active")?.status).toBe("revoked");
  });

  it("comments: the trimmed text is sent, the box clears; a refusal shows the message", async ({ open, panel }) => {
    const page = await open("/documentos/art-briefing");
    const box = comments(page).getByLabel("Responder");
    await box.fill("   ");
    expect(await comments(page).getByRole("button", { name: "Enviar comentário" }).isDisabled()).toBe(true);
    await box.fill("  Primeira linha\nSegunda linha  ");
    await comments(page).getByRole("button", { name: "Enviar comentário" }).click();
    await comments(page).locator("[data-comment]").getByText("Ana Lima").waitFor();
    expect(await box.inputValue()).toBe("");
    expect(sent(panel, "POST", "/api/admin/ai/artifacts/art-briefing/comments").map((r) => r.body)).toEqual([{ body: "Primeira linha\nSegunda linha" }]);

    panel.failOn("POST", "/api/admin/ai/artifacts/art-briefing/comments", { status: 500, body: { message: "Comentários fora do ar." } });
    await box.fill("Outro");
    await comments(page).getByRole("button", { name: "Enviar comentário" }).click();
    await comments(page).getByRole("alert").getByText("Comentários fora do ar.").waitFor();
    expect(await box.inputValue()).toBe("Outro");
  });
});

describe("export as HTML", () => {
  it("in a browser downloads the file under the server's name", async ({ open }) => {
    const page = await open("/documentos/art-report");
    const button = header(page).getByRole("button", { name: "Exportar HTML" });
    const [download] = await Promise.all([page.waitForEvent("download"), button.click()]);
    expect(download.suggestedFilename()).toBe("relatorio-mensal-loja-centro.html");
    const chunks: Buffer[] = [];
    for await (const chunk of (await download.createReadStream())!) chunks.push(chunk as Buffer);
    expect(Buffer.concat(chunks).toString("utf8")).toContain("<title>Relatório mensal — Loja Centro</title>");
  });

  it("in the desktop window saves through the save dialog; a failed export shows its message under the button", async ({ open, panel }) => {
    const page = await open("/documentos/art-report", {
      bridge: { relayApi: true, answers: { companion_status: { ok: [] }, "plugin:dialog|save": { ok: "/home/ana/Documentos/relatorio.html" }, "plugin:fs|write_file": { ok: null } } },
    });
    await header(page).getByRole("button", { name: "Exportar HTML" }).click();
    const calls = () => page.evaluate(() => (window as unknown as { __fakeBridgeCalls: { cmd: string; args: Record<string, unknown> }[] }).__fakeBridgeCalls.filter((c) => c.cmd === "plugin:dialog|save" || c.cmd === "plugin:fs|write_file"));
    await expect.poll(async () => (await calls()).map((c) => c.cmd)).toEqual(["plugin:dialog|save", "plugin:fs|write_file"]);
    const [save, write] = await calls();
    expect(save.args).toEqual({ options: { defaultPath: "relatorio-mensal-loja-centro.html", filters: [{ name: "HTML", extensions: ["html"] }] } });
    expect(write.args.path).toBe("/home/ana/Documentos/relatorio.html");
    expect(Buffer.from(String(write.args.data), "base64").toString("utf8")).toContain("<pre>## Resumo\n\nVendas subiram.</pre>");
    expect(await header(page).locator("[data-export-error]").count()).toBe(0);

    panel.failOn("GET", "/api/admin/ai/artifacts/art-report/export", { status: 500, body: { message: "Exportação indisponível.", code: "export_failed" } });
    await header(page).getByRole("button", { name: "Exportar HTML" }).click();
    await header(page).locator("[data-export-error]").getByText("Exportação indisponível.").waitFor();
  });
});

// The writer's module, bundled for the page so it runs in Chromium as the callers will run it.
let writerScript: Promise<string> | undefined;
function bundledWriter(): Promise<string> {
  writerScript ??= build({
    configFile: false,
    logLevel: "silent",
    build: {
      write: false,
      minify: false,
      lib: { entry: fileURLToPath(new URL("../../src/core/local-folder/local-folder.ts", import.meta.url)), formats: ["iife"], name: "localFolder", fileName: "local-folder" },
    },
  }).then((output) => {
    const result = Array.isArray(output) ? output[0] : output;
    return (result as { output: { code?: string }[] }).output[0].code!;
  });
  return writerScript;
}

type Picker = "opfs" | "abort" | "refuse" | "none";
interface WriterPage {
  page: Page;
  run<T>(fn: string): Promise<T>;
}

describe("the local folder writer", () => {
  const writer = base.extend("writer", async ({ openPage, distServer }) => async (picker: Picker, timezoneId = "America/Sao_Paulo"): Promise<WriterPage> => {
    const { page } = await openPage({ server: distServer, user: null, timezoneId, context: { serviceWorkers: "block" } });
    await page.goto(distServer.origin + "/login");
    await page.addScriptTag({ content: await bundledWriter() });
    await page.evaluate(async (mode) => {
      const w = window as unknown as Record<string, unknown>;
      w.__pickerCalls = 0;
      w.__permission = { query: "granted", request: "granted", requests: 0 };
      // Chromium has a picker of its own: take it away, as the desktop window's engine has none.
      if (mode === "none") {
        Object.defineProperty(window, "showDirectoryPicker", { value: undefined, configurable: true });
        return;
      }
      const root = await navigator.storage.getDirectory();
      for await (const name of (root as unknown as { keys(): AsyncIterable<string> }).keys()) await root.removeEntry(name, { recursive: true });
      const folder = await root.getDirectoryHandle("Meu Brain", { create: true });
      // The permission methods answer what the test sets, so a withdrawn permission can be shown;
      // on the prototype, as the handle read back from IndexedDB is a copy.
      const permission = w.__permission as { query: string; request: string; requests: number };
      Object.assign(FileSystemHandle.prototype, {
        queryPermission: async () => permission.query,
        requestPermission: async () => {
          permission.requests += 1;
          return permission.request;
        },
      });
      w.showDirectoryPicker = async (options: unknown) => {
        w.__pickerCalls = (w.__pickerCalls as number) + 1;
        w.__pickerOptions = options;
        if (mode === "abort") throw new DOMException("The user aborted a request.", "AbortError");
        if (mode === "refuse") throw new DOMException("Not allowed.", "SecurityError");
        return folder;
      };
    }, picker);
    return { page, run: (fn: string) => page.evaluate(`(async () => { const lf = window.localFolder; ${fn} })()`) };
  });

  const readTree = `
    const root = await (await navigator.storage.getDirectory()).getDirectoryHandle("Meu Brain");
    const out = {};
    const walk = async (dir, prefix) => {
      for await (const [name, handle] of dir.entries()) {
        if (handle.kind === "directory") await walk(handle, prefix + name + "/");
        else out[prefix + name] = await (await handle.getFile()).text();
      }
    };
    await walk(root, "");
    return out;`;

  writer("picks a folder once, remembers it, and writes with conflict names that never replace a file", async ({ writer: open }) => {
    const { run } = await open("opfs");
    expect(await run("return lf.saveMode();")).toBe("directory-picker");
    const results = await run<unknown[]>(`
      const write = async (path, text) => {
        const got = await lf.obtainFolder();
        if (got.kind !== "writer") return got.kind;
        return { folder: got.writer.folderName, ...(await got.writer.writeFile(path, new TextEncoder().encode(text), new Date(2026, 2, 5, 23, 30))) };
      };
      return [
        await write("notas/relatorio.md", "um"),
        await write("notas/relatorio.md", "dois"),
        await write("notas/relatorio.md", "três"),
        await write(".env", "A=1"),
        await write(".env", "A=2"),
      ];`);
    expect(results).toEqual([
      { folder: "Meu Brain", finalPath: "notas/relatorio.md", conflicted: false },
      { folder: "Meu Brain", finalPath: "notas/relatorio-conflito-2026-03-05.md", conflicted: true },
      { folder: "Meu Brain", finalPath: "notas/relatorio-conflito-2026-03-05-2.md", conflicted: true },
      { folder: "Meu Brain", finalPath: ".env", conflicted: false },
      { folder: "Meu Brain", finalPath: ".env-conflito-2026-03-05", conflicted: true },
    ]);
    expect(await run(readTree)).toEqual({
      "notas/relatorio.md": "um",
      "notas/relatorio-conflito-2026-03-05.md": "dois",
      "notas/relatorio-conflito-2026-03-05-2.md": "três",
      ".env": "A=1",
      ".env-conflito-2026-03-05": "A=2",
    });
    // One pick for five saves: the folder came back from IndexedDB after the first.
    expect(await run("return [window.__pickerCalls, window.__pickerOptions];")).toEqual([1, { mode: "readwrite" }]);
    expect(await run("const h = await lf.recallFolder(); return h && h.name;")).toBe("Meu Brain");
  });

  writer("the conflict date is the local date of the write, in UTC too", async ({ writer: open }) => {
    const { run } = await open("opfs", "UTC");
    const paths = await run<string[]>(`
      const w = (await lf.obtainFolder()).writer;
      const at = new Date(Date.UTC(2026, 2, 5, 23, 30));
      return [(await w.writeFile("a.md", new Uint8Array([1]), at)).finalPath, (await w.writeFile("a.md", new Uint8Array([2]), at)).finalPath];`);
    expect(paths).toEqual(["a.md", "a-conflito-2026-03-05.md"]);
  });

  writer("refuses an unsafe path before creating anything", async ({ writer: open }) => {
    const { run } = await open("opfs");
    const errors = await run<unknown[]>(`
      const w = (await lf.obtainFolder()).writer;
      const out = [];
      for (const path of ["notas/../fora.md", "novas/com1.txt", "novas//x.md", "novas/plano.md."]) {
        try { await w.writeFile(path, new Uint8Array([1])); out.push("written"); }
        catch (e) { out.push([e.name, e instanceof lf.UnsafeRelativePathError, e.message]); }
      }
      return out;`);
    expect(errors).toEqual([
      ["UnsafeRelativePathError", true, 'Segmento de caminho proibido: "..".'],
      ["UnsafeRelativePathError", true, 'Nome de dispositivo reservado do Windows: "com1.txt".'],
      ["UnsafeRelativePathError", true, "Segmento de caminho vazio."],
      ["UnsafeRelativePathError", true, 'Segmento termina em ponto ou espaço (o Windows os remove, tornando o nome ambíguo): "plano.md.".'],
    ]);
    expect(await run(readTree)).toEqual({});
  });

  writer("a remembered folder whose permission was withdrawn is asked again; refused, the picker opens", async ({ writer: open }) => {
    const { run } = await open("opfs");
    expect(await run("return (await lf.obtainFolder()).kind;")).toBe("writer");
    // Withdrawn, then granted again at the prompt: no new pick.
    await run("window.__permission.query = 'prompt'; window.__permission.request = 'granted';");
    expect(await run("return (await lf.obtainFolder()).kind;")).toBe("writer");
    expect(await run("return [window.__pickerCalls, window.__permission.requests];")).toEqual([1, 1]);
    // Refused at the prompt: the remembered folder is ignored and the picker opens.
    await run("window.__permission.request = 'denied';");
    expect(await run("return (await lf.obtainFolder()).kind;")).toBe("writer");
    expect(await run("return [window.__pickerCalls, window.__permission.requests];")).toEqual([2, 2]);
    expect(await run("return lf.ensurePermission(await lf.recallFolder());")).toBe(false);
  });

  writer("a cancelled pick returns quietly; a refused one falls back to downloads", async ({ writer: open }) => {
    const cancelled = await open("abort");
    expect(await cancelled.run("return (await lf.obtainFolder()).kind;")).toBe("cancelled");
    expect(await cancelled.run("try { await lf.pickFolder(); } catch (e) { return [e.name, e.message]; }")).toEqual(["VaultPickerCancelledError", "Seleção de pasta cancelada."]);
    expect(await cancelled.run("return lf.recallFolder();")).toBeNull();

    const refused = await open("refuse");
    expect(await refused.run("return (await lf.obtainFolder()).kind;")).toBe("download-fallback");
    expect(await refused.run("try { await lf.pickFolder(); } catch (e) { return [e.name, e.message]; }")).toEqual([
      "VaultPickerUnavailableError",
      "O navegador não permitiu escolher uma pasta de destino.",
    ]);
  });

  writer("without the picker the mode is the download fallback", async ({ writer: open }) => {
    const { run } = await open("none");
    expect(await run("return lf.saveMode();")).toBe("download-fallback");
    expect(await run("return (await lf.obtainFolder()).kind;")).toBe("download-fallback");
    expect(await run("try { await lf.pickFolder(); } catch (e) { return [e.name, e.message]; }")).toEqual([
      "VaultPickerUnavailableError",
      "Este navegador não permite escolher uma pasta de destino.",
    ]);
  });
});

describe("answers the screens cannot fully read", () => {
  const INVALID = "A API retornou uma resposta inválida.";
  const LEFT_OUT_ONE = "1 registro ficou de fora porque veio incompleto do servidor.";
  const UNREADABLE = /NaN|undefined|\[object Object\]/;
  type Body = Record<string, any>;

  it("the list leaves out a document without its id and draws mistyped fields as absent; schedules not in a list fail alone", async ({ open, panel }) => {
    panel.malformOn("GET", "/api/admin/ai/artifacts", (body: Body) => {
      delete body.artifacts[1].id;
      Object.assign(body.artifacts[0], { title: { pt: "x" }, accountName: 42, updatedAt: [] });
      return body;
    });
    panel.malformOn("GET", "/api/admin/ai/briefing-schedules", () => ({ schedules: { id: "sched-daily" } }));
    const page = await open("/documentos");
    await list(page).getByText(LEFT_OUT_ONE).waitFor();
    expect(await cardIds(page)).toEqual(["art-analysis", "art-comparison", "art-archived"]);
    expect(await list(page).locator('[data-document="art-analysis"]').innerText()).toContain("Sem conta vinculada");

    await list(page).getByRole("tab", { name: "Relatórios" }).click();
    await schedules(page).getByText(INVALID).waitFor();
    await cards(page).first().waitFor();
    expect(await page.locator("[data-render-error]").count()).toBe(0);
    expect(await list(page).innerText()).not.toMatch(UNREADABLE);
    await page.getByRole("navigation", { name: "Navegação principal" }).waitFor();
  });

  it("a document leaves out a link without its id and reads comments that are no list as none; an answer without the document fails", async ({ open, panel }) => {
    panel.malformOn("GET", "/api/admin/ai/artifacts/art-analysis", (body: Body) => {
      delete body.shares[1].id;
      Object.assign(body.shares[0], { tokenHint: 9, allowComments: "sim", expiresAt: {} });
      body.comments = null;
      return body;
    });
    const page = await open("/documentos/art-analysis");
    await sharing(page).getByText(LEFT_OUT_ONE).waitFor();
    expect(await sharing(page).locator("[data-share]").evaluateAll((els) => els.map((el) => el.getAttribute("data-share")))).toEqual(["share-active", "share-revoked"]);
    expect(await share(page, "share-active").innerText()).toContain("Comentários não permitidos");
    await comments(page).getByText("Nenhum comentário ainda").waitFor();
    await header(page).getByRole("button", { name: "Exportar HTML" }).waitFor();
    expect(await detail(page).innerText()).not.toMatch(UNREADABLE);

    panel.malformOn("GET", "/api/admin/ai/artifacts/art-briefing", (body: Body) => ({ comments: body.comments, shares: body.shares }));
    await detail(page).getByRole("link", { name: "← Documentos" }).click();
    await cards(page).first().waitFor();
    await list(page).locator('[data-document="art-briefing"]').click();
    await detail(page).getByText(INVALID).waitFor();
    await page.getByRole("navigation", { name: "Navegação principal" }).waitFor();
  });
});
