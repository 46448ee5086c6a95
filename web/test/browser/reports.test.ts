// The client reports of the built page in Chromium against the stand-in panel: performance with
// its DRE, products with cost coverage and stalled listings, results and their acknowledgement,
// and the generated reports, opened and generated. Dates are checked in São Paulo and in UTC.
import type { Page } from "playwright-core";
import type { PanelServer } from "../../../tests/fakes/panel/server.mjs";
import { STORED_REPORTS } from "../../../tests/fakes/panel/domains/reports.mjs";
import { describe, expect, it as base, throughRetries } from "../support/fixture";

const CLOCK = "2026-12-06T01:30:00Z";
const ZONES = {
  "America/Sao_Paulo": { from: "2026-11-06", to: "2026-12-05", created: "Gerado em 05/12/2026, 10:00", range: "06/11/2026 a 05/12/2026" },
  UTC: { from: "2026-11-07", to: "2026-12-06", created: "Gerado em 05/12/2026, 13:00", range: "07/11/2026 a 06/12/2026" },
} as const;
const ACC = "/api/admin/accounts/acc-1";
const listed = STORED_REPORTS.map(({ markdown: _m, ...report }) => report);

const summary = (newOperationsCount: number) => ({
  period: { from: "2026-11-06", to: "2026-12-05" },
  headline: "Mudanças de preço renderam mais vendas.",
  totalOperations: 5,
  distinctItemsCount: 4,
  newOperationsCount,
  groups: [
    { operationType: "listing.price.update", headline: "Preço ajustado em 3 anúncios.", newOperationsCount, bestCase: { headline: "MLB1 vendeu o dobro." } },
    { operationType: "kind_not_known", headline: "Outra coisa.", newOperationsCount: 0, bestCase: null },
  ],
});

const it = base.extend("open", async ({ openScreen, panel }) => async ({ timezoneId = "America/Sao_Paulo" as keyof typeof ZONES, reports = listed as unknown[] } = {}): Promise<Page> => {
  panel.script("GET", `${ACC}/management`, [{ status: 200, body: { reports } }]);
  const page = await openScreen("/relatorios", { timezoneId, clock: CLOCK, viewport: { width: 1600, height: 1000 }, acceptDownloads: true });
  page.setDefaultTimeout(8000);
  await page.locator("[data-kpi-row], [data-screen=relatorios] [data-state]").first().waitFor({ timeout: 25_000 });
  return page;
});

const section = (page: Page, name: string) => page.locator(`[data-report-section="${name}"]`);
const gets = (panel: PanelServer, path: string) => panel.requests.filter((r) => r.method === "GET" && r.path.split("?")[0] === path);

describe("client reports", () => {
  for (const [zone, day] of Object.entries(ZONES) as [keyof typeof ZONES, (typeof ZONES)[keyof typeof ZONES]][]) {
    it(`in ${zone}: performance, products and the list of reports, management asked without a period`, async ({ open, panel }) => {
      const page = await open({ timezoneId: zone });
      const perf = section(page, "performance");
      await perf.locator('[data-kpi="revenue"]').getByText("R$\u00a045.230,50").waitFor();
      await perf.locator('[data-kpi="orders"]').getByText("\u22123,3% vs. período anterior").waitFor();
      await perf.locator('[data-kpi="units"]').getByText("igual ao período anterior").waitFor();
      await perf.getByText(`${day.from} a ${day.to} · anterior: 2026-10-07 a 2026-11-05`).waitFor();
      await perf.locator("[data-report-dre]").getByText("Cobertura parcial").waitFor();
      await perf.getByText("Devoluções parciais entram pela data do pedido.").waitFor();
      for (const path of ["reports/performance", "reports/products", "outcome-verifications/summary"]) {
        expect(gets(panel, `${ACC}/${path}`).map((r) => r.query)).toEqual([{ dateFrom: day.from, dateTo: day.to }]);
      }
      expect(gets(panel, `${ACC}/management`).map((r) => r.query)).toEqual([{}]);

      const prods = section(page, "products");
      await prods.locator("[data-cost-coverage]").getByText("26%").waitFor();
      await prods.getByText("2.169 de 8.340 unidades vendidas no período têm custo cadastrado.", { exact: false }).waitFor();
      await prods.locator("[data-cost-coverage]").getByText("parcial").waitFor();
      await prods.locator("[data-report-margins]").getByText("MLB1000003").waitFor();
      await prods.locator("[data-report-margins]").getByText("sem custo").first().waitFor();
      const stalled = prods.locator("[data-stalled-products]");
      await stalled.getByText("Mouse pad gigante").waitFor();
      await stalled.getByRole("checkbox", { name: "Selecionar Mouse pad gigante" }).check();
      expect(await stalled.getByRole("button", { name: "Analisar 1 no chat" }).isDisabled()).toBe(true);

      const previous = section(page, "previous");
      const chat = previous.locator('[data-report="rep-3"]');
      await chat.getByText(day.created).waitFor();
      await chat.getByText("Período coberto: 01/11/2026 a 30/11/2026").waitFor();
      await chat.getByText("Gerado pelo agente no chat").waitFor();
      await chat.getByText("Raio X da conta").waitFor();
      const partial = previous.locator('[data-report="rep-2"]');
      await partial.getByText("Período coberto: a partir de 01/11/2026").waitFor();
      const old = previous.locator('[data-report="rep-1"]');
      await old.getByText("Gerado em ontem").waitFor();
      await old.getByText("Período coberto: período não informado").waitFor();
      await old.getByText("legacy_summary").waitFor();

      await page.getByRole("button", { name: "Gerar relatório" }).click();
      await page.getByRole("dialog").getByText(`Cobre o período de ${day.range} — o mesmo selecionado no topo da tela.`).waitFor();
      await page.keyboard.press("Escape");
    });
  }

  it("a report opens in a dialog with its Markdown; an empty body says why; a failure says so", async ({ open, panel }) => {
    const page = await open();
    await page.getByRole("button", { name: "Abrir Raio X de dezembro", exact: true }).click();
    const dialog = page.getByRole("dialog");
    await dialog.getByRole("heading", { name: "Raio X de dezembro" }).waitFor();
    await dialog.locator("strong").getByText("cresceu").waitFor();
    await dialog.getByRole("button", { name: "Fechar" }).click();
    await page.getByRole("button", { name: "Abrir Vendas de novembro", exact: true }).click();
    await dialog.getByText("Este relatório foi gerado por uma versão antiga do Quorvane", { exact: false }).waitFor();
    await page.keyboard.press("Escape");
    panel.failOn("GET", "/api/admin/account-reports/rep-1", { status: 500, body: { message: "Relatório indisponível.", code: "down" } });
    await page.getByRole("button", { name: "Abrir Relatório antigo", exact: true }).click();
    await throughRetries(page, dialog.getByText("Não foi possível abrir o relatório"));
    await dialog.getByText("Relatório indisponível.").waitFor();
  });

  it("generating: a refusal stays in the dialog; success refetches the list and shows the new report", async ({ open, panel }) => {
    const page = await open({ reports: [] });
    await section(page, "previous").getByText("Nenhum relatório gerado ainda").waitFor();
    panel.script("GET", `${ACC}/management`, [{ status: 200, body: { reports: [{ id: "rep-4", title: "Relatório 4", report_type: "roas_analysis", created_at: "2026-12-06T01:00:00Z", period_from: "2026-11-06", period_to: "2026-12-05", generated_by: "ana" }] } }]);
    await page.getByRole("button", { name: "Gerar relatório" }).click();
    const dialog = page.getByRole("dialog");
    expect(await dialog.getByRole("radio", { name: "Raio X da conta" }).isChecked()).toBe(true);
    await dialog.getByRole("radio", { name: "Análise e retorno de ROAS" }).check();
    panel.failOn("POST", `${ACC}/reports/generate`, { status: 409, body: { message: "Já existe um relatório sendo gerado.", code: "busy" }, times: 1 });
    await dialog.getByRole("button", { name: "Confirmar geração" }).click();
    await dialog.getByText("Já existe um relatório sendo gerado.").waitFor();
    expect(await page.locator("[data-toast]").count()).toBe(0);
    await dialog.getByRole("button", { name: "Confirmar geração" }).click();
    await dialog.getByRole("heading", { name: "Relatório 4" }).waitFor();
    await dialog.getByText("Tipo roas_analysis.").waitFor();
    const posts = panel.requests.filter((r) => r.method === "POST" && r.path === `${ACC}/reports/generate`);
    expect(posts.map((r) => r.body)).toEqual([
      { reportType: "roas_analysis", dateFrom: "2026-11-06", dateTo: "2026-12-05" },
      { reportType: "roas_analysis", dateFrom: "2026-11-06", dateTo: "2026-12-05" },
    ]);
    await page.keyboard.press("Escape");
    await section(page, "previous").locator('[data-report="rep-4"]').waitFor();
  });

  it("results: groups with the action-kind labels, a CSV, and acknowledging 1 in the singular; a refusal", async ({ open, panel }) => {
    panel.script("GET", `${ACC}/outcome-verifications/summary`, [
      { status: 200, body: summary(1) },
      { status: 200, body: summary(0) },
    ]);
    panel.script("POST", `${ACC}/outcome-verifications/summary/acknowledge`, [
      { status: 500, body: { message: "Tente de novo.", code: "x" } },
      { status: 200, body: { acknowledgedCount: 1 } },
    ]);
    const page = await open();
    const results = section(page, "outcomes");
    await results.getByText("1 novidade").first().waitFor();
    await results.locator('[data-outcome-group="kind_not_known"]').getByText("kind_not_known").waitFor();
    const price = results.locator('[data-outcome-group="listing.price.update"]');
    await price.getByText("Atualizar preço do anúncio").waitFor();
    await price.getByText("Melhor caso deste grupo").waitFor();
    const [csv] = await Promise.all([page.waitForEvent("download"), results.getByRole("button", { name: "Exportar CSV" }).click()]);
    expect(csv.suggestedFilename()).toBe("resultados-loja-centro-2026-11-06-a-2026-12-05.csv");
    const chunks: Buffer[] = [];
    for await (const chunk of (await csv.createReadStream())!) chunks.push(chunk as Buffer);
    const lines = Buffer.concat(chunks).toString("utf8").replace(/^\uFEFF/, "").split("\r\n");
    expect(lines.slice(0, 2)).toEqual(["Tipo de operação;Resumo;Novidades;Melhor caso", "Atualizar preço do anúncio;Preço ajustado em 3 anúncios.;1;MLB1 vendeu o dobro."]);

    await results.getByRole("button", { name: "Marcar tudo como visto" }).click();
    await results.getByText("Tente de novo.").waitFor();
    await page.locator("[data-toast]").getByText("Não foi possível marcar como visto.").waitFor();
    await results.getByRole("button", { name: "Marcar tudo como visto" }).click();
    await page.locator("[data-toast]").getByText("1 resultado marcado como visto.").waitFor();
    await results.getByRole("button", { name: "Marcar tudo como visto" }).waitFor({ state: "detached" });
    expect(await results.getByText("Tente de novo.").count()).toBe(0);
    const acks = panel.requests.filter((r) => r.method === "POST" && r.path.endsWith("/summary/acknowledge"));
    expect(acks.map((r) => r.body)).toEqual([
      { dateFrom: "2026-11-06", dateTo: "2026-12-05" },
      { dateFrom: "2026-11-06", dateTo: "2026-12-05" },
    ]);
  });

  it("an account not synchronised: dashes, no DRE, no margins; exports as downloads; a failed section alone", async ({ open, panel }) => {
    panel.script("GET", "/api/admin/accounts", [{ status: 200, body: { accounts: [{ id: "acc-9", label: "Loja Nova", meliUserId: 1, status: "active" }] } }]);
    panel.script("GET", "/api/admin/accounts/acc-9/management", [{ status: 200, body: { reports: [] } }]);
    panel.failOn("GET", "/api/admin/accounts/acc-9/outcome-verifications/summary", { status: 500, body: { message: "Resultados fora do ar.", code: "down" } });
    const page = await open();
    const perf = section(page, "performance");
    await perf.getByText("pedidos não sincronizados").waitFor();
    for (const id of ["revenue", "orders", "units", "averageTicket"]) {
      await perf.locator(`[data-kpi="${id}"]`).getByText("—", { exact: true }).waitFor();
      await perf.locator(`[data-kpi="${id}"]`).getByText("sem base de comparação").waitFor();
    }
    await perf.getByText("Sem cobertura de pedidos").waitFor();
    await section(page, "products").getByText("A sincronização de pedidos desta conta ainda não fechou com sucesso; nenhuma margem foi calculada.").waitFor();
    await section(page, "products").locator("[data-cost-coverage]").getByText("faltando").waitFor();
    await throughRetries(page, section(page, "outcomes").getByText("Resultados fora do ar."));

    const [xlsx] = await Promise.all([page.waitForEvent("download"), perf.getByRole("button", { name: "Exportar XLSX" }).click()]);
    expect(xlsx.suggestedFilename()).toBe("relatorio-desempenho-2026-11-06-a-2026-12-05.xlsx");
    panel.failOn("GET", "/api/admin/accounts/acc-9/reports/products/export", { status: 500, body: { message: "Exportação indisponível.", code: "down" }, times: 1 });
    await section(page, "products").getByRole("button", { name: "Exportar XLSX" }).click();
    await page.locator("[data-toast]").getByText("Exportação indisponível.").waitFor();
  });
});

describe("answers the screen cannot fully read", () => {
  const INVALID = "A API retornou uma resposta inválida.";
  const LEFT_OUT_ONE = "1 registro ficou de fora porque veio incompleto do servidor.";
  // What the screen must never draw from a field it could not read.
  const UNREADABLE = /NaN|undefined|\[object Object\]/;
  type Body = Record<string, any>;

  it("a products report that is a list fails alone; figures as text are dashes; lines, groups and reports without their key are counted", async ({ open, panel }) => {
    panel.malformOn("GET", `${ACC}/reports/performance`, (body: Body) => {
      body.totals.revenue = "45230,50";
      body.dre.lines.push({ label: "Linha sem chave", value: 10 });
      return body;
    });
    panel.malformOn("GET", `${ACC}/reports/products`, (body: Body) => [body]);
    const outcomes = summary(1);
    panel.script("GET", `${ACC}/outcome-verifications/summary`, [
      { status: 200, body: { ...outcomes, totalOperations: "5", groups: [...outcomes.groups, { headline: "Grupo sem tipo" }] } },
    ]);
    const page = await open({ reports: [...listed, { title: "Sem id", report_type: "account_xray" }] });

    // The products report fails as its request; the other three sections are drawn.
    await throughRetries(page, section(page, "products").getByText(INVALID));
    await page.getByRole("navigation", { name: "Navegação principal" }).waitFor();

    // Revenue as text is a dash, its comparison kept; the line without a key is left out of the statement.
    const perf = section(page, "performance");
    await perf.locator('[data-kpi="revenue"]').getByText("—", { exact: true }).waitFor();
    await perf.locator('[data-kpi="orders"]').getByText("410").waitFor();
    const dre = perf.locator("[data-report-dre]");
    await dre.locator('[data-dre-line="productCost"]').waitFor();
    await dre.getByText(LEFT_OUT_ONE).waitFor();

    // A count as text is not taken for "no results": the groups are shown, the count a dash.
    const results = section(page, "outcomes");
    await results.locator('[data-outcome-group="listing.price.update"]').waitFor();
    await results.locator('[data-kpi="operations"]').getByText("—", { exact: true }).waitFor();
    await results.getByText(LEFT_OUT_ONE).waitFor();

    // The report without an id cannot be opened: it is left out and counted.
    const previous = section(page, "previous");
    await previous.locator('[data-report="rep-3"]').getByRole("button", { name: "Abrir Raio X de dezembro" }).waitFor();
    expect(await previous.getByText("Sem id").count()).toBe(0);
    await previous.getByText(LEFT_OUT_ONE).waitFor();

    expect(await page.locator("[data-screen=relatorios]").innerText()).not.toMatch(UNREADABLE);
  });
});
