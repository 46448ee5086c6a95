// The finance centre of the built page in Chromium against the stand-in panel: the figures and
// the revenue bridge, the products page with its cost editor, pricing and description panels, the
// cost import, the DRE and its coverage, fixed expenses and settings, their failures, and exports
// as downloads and through the desktop's save dialog. Dates are checked in São Paulo and in UTC.
import type { Locator, Page } from "playwright-core";
import type { PanelServer } from "../../../tests/fakes/panel/server.mjs";
import { describe, expect, it as base, throughRetries } from "../support/fixture";

// 01:30 UTC on 6 December is still the evening of 5 December in São Paulo.
const CLOCK = "2026-12-06T01:30:00Z";
const ZONES = {
  "America/Sao_Paulo": { from: "2026-11-06", to: "2026-12-05", month: "2026-12" },
  UTC: { from: "2026-11-07", to: "2026-12-06", month: "2026-12" },
} as const;
const ACC = "/api/admin/accounts/acc-1";

interface OpenOptions {
  timezoneId?: keyof typeof ZONES;
  clock?: string;
  bridge?: Record<string, unknown>;
  // A first read fails: the wait runs through its retries.
  failing?: boolean;
}

const it = base.extend("open", async ({ openScreen }) => async ({ timezoneId = "America/Sao_Paulo", clock = CLOCK, bridge, failing }: OpenOptions = {}): Promise<Page> => {
  const page = await openScreen("/financial", {
    timezoneId,
    clock,
    viewport: { width: 1600, height: 1000 },
    acceptDownloads: true,
    ...(bridge ? { bridge: bridge as never } : {}),
  });
  page.setDefaultTimeout(8000);
  const done = page.locator("[data-financial-kpis], [data-screen=financial] [data-state]").first();
  if (failing) await throughRetries(page, done);
  else await done.waitFor();
  return page;
});

const kpi = (page: Page, id: string) => page.locator(`[data-kpi="${id}"]`);
const products = (page: Page) => page.locator("[data-financial-products]");
const row = (page: Page, itemId: string) => products(page).locator(`tr:has([data-listing="${itemId}"])`);
const detailRow = (page: Page, itemId: string) => row(page, itemId).locator("xpath=following-sibling::tr[1]");
const gets = (panel: PanelServer, path: string) => panel.requests.filter((r) => r.method === "GET" && r.path.split("?")[0] === path);
const writes = (panel: PanelServer, method: string, path: string) => panel.requests.filter((r) => r.method === method && r.path === path);

async function download(page: Page, button: Locator): Promise<{ name: string; text: string }> {
  const [file] = await Promise.all([page.waitForEvent("download"), button.click()]);
  const chunks: Buffer[] = [];
  for await (const chunk of (await file.createReadStream())!) chunks.push(chunk as Buffer);
  return { name: file.suggestedFilename(), text: Buffer.concat(chunks).toString("utf8") };
}

describe("finance centre", () => {
  for (const [zone, day] of Object.entries(ZONES) as [keyof typeof ZONES, (typeof ZONES)[keyof typeof ZONES]][]) {
    it(`in ${zone}: the period's figures, bridge, limitations and the month of fixed expenses`, async ({ open, panel }) => {
      const page = await open({ timezoneId: zone });
      await kpi(page, "recognizedRevenue").getByText("R$\u00a0290.408,00").waitFor();
      expect(gets(panel, `${ACC}/financial-center`).map((r) => r.query)).toEqual([{ dateFrom: day.from, dateTo: day.to }]);
      await kpi(page, "contributionAfterAds").getByText("margem 11,4%").waitFor();
      await kpi(page, "contributionAfterAds").getByText("Contribuição calculada com custo parcial — 6.171 de 8.340 unidade(s) sem custo cadastrado.").waitFor();
      await kpi(page, "tacos").getByText("Ads R$\u00a04.200,00").waitFor();
      await kpi(page, "minimumRoas").getByText("3,2x").waitFor();
      await kpi(page, "costCoverage").getByText("26,0%").waitFor();
      await kpi(page, "costCoverage").getByText("Falta: custo de produto.").waitFor();
      const bridge = page.locator("[data-revenue-bridge]").first();
      await bridge.getByText("Por que difere do painel do MELI?").waitFor();
      await bridge.getByRole("row", { name: /Pedidos cancelados com estorno integral \(14 pedidos\)/ }).getByText("\u2212R$\u00a023.232,64").waitFor();
      await bridge.getByRole("row", { name: /Devoluções parciais/ }).getByText("\u2212R$\u00a011.616,32").waitFor();
      await page.locator("[data-limitations]").getByText("Frete pago pelo vendedor ainda não entra na contribuição.").waitFor();
      expect(await page.getByLabel("Mês de competência").inputValue()).toBe(day.month);
      await page.locator("[data-fixed-expenses]").getByText("Aluguel do galpão").waitFor();
      expect(gets(panel, `${ACC}/fixed-expenses`).map((r) => r.query)).toEqual([{ competencyMonth: day.month }]);
    });
  }

  it("a recognised revenue above paid sales shows as an addition in the bridge", async ({ open, panel }) => {
    panel.script("GET", `${ACC}/financial-center`, [
      {
        status: 200,
        body: {
          totals: { units: 0, unitsWithCost: 0, complete: true, missingInputs: [] },
          revenueBridge: { grossSales: 1000, cancelledOrders: 0, cancelledAmount: 0, paidOrders: 3, paidGrossSales: 1000, recognizedRevenue: 1040, note: null },
          limitations: [],
          products: [],
        },
      },
    ]);
    const page = await open();
    const line = page.locator("[data-revenue-bridge]").first().getByRole("row", { name: /Devoluções parciais/ });
    await line.getByText("+R$\u00a040,00").waitFor();
    await kpi(page, "costCoverage").getByText("não se aplica").waitFor();
    // Without sales in the period the realised fee does not apply; the official one is a click away.
    await row(page, "MLB1000004").getByText("não se aplica").first().waitFor();
    await row(page, "MLB1000004").getByRole("button", { name: "ver tarifa oficial" }).click();
    await detailRow(page, "MLB1000004").locator("[data-pricing-panel]").getByText("Sem taxa fixa neste preço.").waitFor();
  });

  it("products: realised fees, the zero-fee warning, no sales, search, status, server sort and paging", async ({ open, panel }) => {
    const page = await open();
    await row(page, "MLB1000001").waitFor();
    await row(page, "MLB1000004").getByText("12,6% · realizada (período)").waitFor();
    await row(page, "MLB1000005").getByText("R$ 0,00 pode ser venda sem taxa informada pela MELI — não necessariamente grátis").waitFor();
    await row(page, "MLB1000002").getByText("sem custo").waitFor();
    await row(page, "MLB1000002").getByRole("button", { name: "Definir custo" }).waitFor();
    await row(page, "MLB1000001").getByRole("button", { name: "Editar custo" }).waitFor();
    await products(page).getByText("1–50 de 120").waitFor();
    expect(gets(panel, `${ACC}/listings`).map((r) => r.query)).toEqual([{ limit: "50", offset: "0" }]);

    await products(page).getByRole("button", { name: "Próxima" }).click();
    await products(page).getByText("51–100 de 120").waitFor();
    await products(page).getByRole("button", { name: "Anterior" }).click();
    await products(page).getByText("1–50 de 120").waitFor();

    await products(page).getByRole("button", { name: /^Anúncio/ }).click();
    await products(page).locator("[data-sort=asc]").waitFor();
    await products(page).getByRole("button", { name: /^Anúncio/ }).click();
    await products(page).locator("[data-sort=desc]").waitFor();
    await products(page).getByLabel("Filtrar por status").selectOption("paused");
    const search = products(page).getByLabel("Buscar por MLB, SKU ou título");
    await search.fill("Produto de teste 10");
    // Typing alone does not search.
    expect(gets(panel, `${ACC}/listings`).some((r) => r.query.search)).toBe(false);
    await products(page).getByRole("button", { name: "Buscar", exact: true }).click();
    await products(page).getByText("1–5 de 5").waitFor();
    expect(gets(panel, `${ACC}/listings`).at(-1)!.query).toEqual({ status: "paused", search: "Produto de teste 10", limit: "50", offset: "0", sortBy: "title", sortDir: "desc" });

    await search.fill("nada disso");
    await products(page).getByRole("button", { name: "Buscar", exact: true }).click();
    await products(page).getByText("Nenhum anúncio encontrado").waitFor();
    await products(page).getByText("Nenhum anúncio da conta casa com o filtro aplicado.").waitFor();
  });

  it("the cost editor saves a draft with every field read the Brazilian way and shows the server's recalculation", async ({ open, panel }) => {
    const page = await open();
    await row(page, "MLB1000002").getByRole("button", { name: "Definir custo" }).click();
    const editor = detailRow(page, "MLB1000002").locator("[data-cost-editor]");
    await editor.getByText("Nenhum custo cadastrado ainda").waitFor();
    await editor.getByText("Em BRL, por unidade.").waitFor();
    await row(page, "MLB1000002").getByRole("button", { name: "Fechar" }).waitFor();
    await editor.getByLabel("Custo unitário").fill("x");
    await editor.getByLabel("Imposto (%)").fill("101");
    await editor.getByRole("button", { name: "Salvar custo" }).click();
    await editor.getByText("Custo unitário deve ser um número maior ou igual a 0.").waitFor();
    await editor.getByText("Imposto deve ser um número entre 0 e 100.").waitFor();
    expect(writes(panel, "PUT", `${ACC}/product-costs`)).toEqual([]);

    await editor.getByLabel("Custo unitário").fill("1.500");
    await editor.getByLabel("Imposto (%)").fill("6,5");
    await editor.getByLabel("Embalagem").fill("2,5");
    await editor.locator("[data-total-unit-cost]").getByText("R$\u00a01.502,50").waitFor();
    await editor.getByRole("button", { name: "Salvar custo" }).click();
    await editor.getByText("Custo salvo").waitFor();
    await editor.getByText(/^Recalculado pelo servidor: sem custo → -R\$\s[\d.]+,\d\d$/).waitFor();
    expect(writes(panel, "PUT", `${ACC}/product-costs`).map((r) => r.body)).toEqual([
      { itemId: "MLB1000002", unitCost: 1500, taxRate: 6.5, packagingCost: 2.5, currencyId: "BRL", source: "manual", status: "approved" },
    ]);
    await row(page, "MLB1000002").getByRole("button", { name: "Fechar" }).waitFor();
    await row(page, "MLB1000002").getByText("R$\u00a01.500,00").waitFor();

    // Saved as draft, it stays out of the calculation.
    await editor.getByLabel("Situação do custo").selectOption("draft");
    await editor.getByText("O custo em rascunho fica no histórico, mas fora da contribuição e da cobertura de custo.").waitFor();
    expect(await editor.getByText("Custo salvo").count()).toBe(0);
    await editor.getByRole("button", { name: "Salvar custo" }).click();
    await editor.getByText("Custo salvo").waitFor();
    expect(writes(panel, "PUT", `${ACC}/product-costs`).at(-1)!.body).toMatchObject({ itemId: "MLB1000002", status: "draft" });

    panel.failOn("PUT", `${ACC}/product-costs`, { status: 409, body: { message: "O custo mudou enquanto você editava.", code: "conflict" }, times: 1 });
    await editor.getByLabel("Manuseio").fill("1");
    await editor.getByRole("button", { name: "Salvar custo" }).click();
    await page.locator("[data-toast]").getByText("Custo do MLB1000002: O custo mudou enquanto você editava.").waitFor();
    expect(await editor.getByLabel("Manuseio").inputValue()).toBe("1");
  });

  it("pricing: priced with the suggested price, per blocker with the cost editor one click away, and a failure", async ({ open, panel }) => {
    const page = await open();
    await row(page, "MLB1000001").getByRole("button", { name: "Precificar" }).click();
    const priced = detailRow(page, "MLB1000001").locator("[data-pricing-panel]");
    await priced.getByText("Simulação — nenhum valor aqui é enviado à MELI.", { exact: false }).waitFor();
    await priced.getByText("Inclui taxa fixa de R$\u00a06,00 neste preço — a MELI cobra taxa fixa adicional em itens de preço baixo.").waitFor();
    await priced.getByText("tarifa oficial MELI · cache de 05/12/2026, 10:00").waitFor();
    await priced.locator("[data-price]").getByText("R$\u00a067,24").waitFor();
    const margin = priced.getByLabel("Margem alvo para MLB1000001");
    expect(await margin.inputValue()).toBe("20");
    await margin.fill("78");
    await priced.getByText(
      "Comissão (16%) + imposto (6%) + margem alvo (78%) somam 100% — maior ou igual a 100%, então nenhum preço cobre essa margem. margem alvo é o componente que mais pesa (78%); reduza-o (ou os demais) para calcular um preço.",
    ).waitFor();
    await margin.fill("1.000");
    await priced.getByText("Margem alvo deve ser um número entre 0 e 999.").waitFor();

    await row(page, "MLB1000002").getByRole("button", { name: "Precificar" }).click();
    const blocked = detailRow(page, "MLB1000002").locator("[data-pricing-panel]");
    await blocked.getByText("Este anúncio ainda não pode ser precificado.").waitFor();
    await blocked.getByText("Custo do produto ainda não foi aprovado").waitFor();
    await blocked.getByText("Anúncio sem categoria vinculada na MELI").waitFor();
    await blocked.getByRole("button", { name: "Definir custo" }).click();
    await detailRow(page, "MLB1000002").locator("[data-cost-editor]").waitFor();

    await row(page, "MLB1000003").getByRole("button", { name: "Precificar" }).click();
    const other = detailRow(page, "MLB1000003").locator("[data-pricing-panel]");
    await other.getByText("Anúncio sem preço atual sincronizado").waitFor();
    await other.getByText("Anúncio sem tipo de anúncio informado").waitFor();
    expect(await other.getByRole("button", { name: "Definir custo" }).count()).toBe(0);

    panel.failOn("GET", `${ACC}/pricing/MLB1000004`, { status: 500, body: { message: "Tarifas indisponíveis.", code: "fees_down" } });
    await row(page, "MLB1000004").getByRole("button", { name: "Precificar" }).click();
    await throughRetries(page, detailRow(page, "MLB1000004").getByText("Tarifas indisponíveis."));
  });

  it("descriptions: captured and truncated, not captured, and none", async ({ open }) => {
    const page = await open();
    for (const id of ["MLB1000001", "MLB1000002", "MLB1000003"]) await row(page, id).getByRole("button", { name: "Descrição" }).click();
    const first = detailRow(page, "MLB1000001");
    await first.getByText("Texto muito longo; exibindo o início").waitFor();
    await first.getByText("Capturada em 04/12/2026, 12:30").waitFor();
    await detailRow(page, "MLB1000002").getByText("Descrição ainda não capturada").waitFor();
    await detailRow(page, "MLB1000002").getByText("A captura de descrições desta conta ainda não rodou.").waitFor();
    await detailRow(page, "MLB1000003").getByText("Este anúncio não tem descrição").waitFor();
  });

  it("exports the loaded page as a download under the account and period", async ({ open }) => {
    const page = await open();
    await row(page, "MLB1000001").waitFor();
    const file = await download(page, products(page).getByRole("button", { name: "Exportar página" }));
    expect(file.name).toBe("produtos-financeiro-loja-centro-2026-11-06-a-2026-12-05.csv");
    const [header, first, second] = file.text.replace(/^\uFEFF/, "").split("\r\n");
    expect(header).toBe("Anúncio;Status;Natureza;Unidades;Receita;Comissão MELI (realizada);Custo/un.;Contribuição");
    expect(first.split(";").slice(0, 4)).toEqual(["MLB1000001", "Pausado", "Full", "129"]);
    expect(second.split(";").slice(-2)).toEqual(["sem custo", "não se aplica"]);
  });

  it("cost import: a mapping with its preview, confirmed; the same file picked twice; 23 row errors; the template", async ({ open, panel }) => {
    const page = await open();
    const box = page.locator("[data-cost-import]");
    const picker = () => box.locator("[data-cost-import-file]");
    const odd = { name: "custos.csv", mimeType: "text/csv", buffer: Buffer.from("Codigo;Preco de custo;Obs\nMLB1000007;12,50;ok\nMLB1000008;9,90;\n") };
    await picker().setInputFiles(odd);
    const mapping = box.locator("[data-import-mapping]");
    await mapping.getByText("Não reconhecemos as colunas desta planilha").waitFor();
    await mapping.getByRole("cell", { name: "MLB1000007" }).waitFor();
    const confirm = mapping.getByRole("button", { name: "Confirmar mapeamento e importar" });
    await mapping.getByLabel("Campo da coluna Preco de custo").selectOption("unitCost");
    expect(await confirm.isDisabled()).toBe(true);
    await mapping.getByText("Aponte pelo menos uma coluna para SKU/MLB e uma para Custo unitário.").waitFor();
    await mapping.getByLabel("Campo da coluna Codigo").selectOption("itemId");
    await confirm.click();
    const summary = box.locator("[data-import-summary]");
    await summary.getByText("Aplicadas").waitFor();
    const posts = writes(panel, "POST", `${ACC}/product-costs/import-file`);
    expect(posts.map((r) => Object.keys(r.body as object).sort())).toEqual([["contentBase64", "filename"], ["columnMapping", "contentBase64", "filename"]]);
    expect((posts[1].body as { columnMapping: unknown }).columnMapping).toEqual({ codigo: "itemId", preco_de_custo: "unitCost" });
    expect(posts[1].body).toMatchObject({ filename: "custos.csv", contentBase64: odd.buffer.toString("base64") });

    // The same file again is sent again: the picker is new after each pick.
    await picker().setInputFiles(odd);
    await mapping.waitFor();
    expect(writes(panel, "POST", `${ACC}/product-costs/import-file`)).toHaveLength(3);
    await mapping.getByRole("button", { name: "Cancelar" }).click();

    const bad = ["SKU;Custo", "SKU-1;10", "SKU-2;11", ...Array.from({ length: 23 }, (_, i) => `SKU-X${i};abc`)].join("\n");
    await picker().setInputFiles({ name: "grande.csv", mimeType: "text/csv", buffer: Buffer.from(bad) });
    await summary.locator("[data-import-errors]").getByText("Linha 4: Custo unitário inválido.").waitFor();
    expect(await summary.locator("[data-import-errors] li").count()).toBe(21);
    await summary.getByText("+3 erro(s) não exibido(s) aqui.").waitFor();

    const template = await download(page, box.getByRole("button", { name: "Baixar modelo" }));
    expect(template).toEqual({ name: "modelo-custos-quorvane.csv", text: "SKU;Custo;Imposto;Embalagem;Manuseio\nEXEMPLO-SKU-1;19,90;6;1,50;0,80\n" });
  });

  it("DRE by account and by listing, its coverage jumping to the sections, and an XLSX through the desktop's save dialog", async ({ open, panel }) => {
    const page = await open({
      bridge: { relayApi: true, answers: { companion_status: { ok: [] }, "plugin:dialog|save": { ok: "/home/ana/dre.xlsx" }, "plugin:fs|write_file": { ok: null } } },
    });
    const dre = page.locator("[data-dre-section]");
    await dre.locator('[data-dre-group="account"]').getByText("Cobertura parcial").waitFor();
    await dre.getByText("Ponte de receita").waitFor();
    const coverage = dre.locator("[data-dre-coverage]");
    await coverage.getByText("2 passo(s) pro seu DRE ficar completo").waitFor();
    await coverage.getByRole("link", { name: "Custos: 310 de 1.200 unidades com custo cadastrado" }).waitFor();
    await coverage.getByRole("link", { name: "Despesas fixas: 1 de 2 meses" }).waitFor();
    // A complete step is no link.
    await coverage.getByText("Alíquota: ok").waitFor();
    expect(await coverage.getByRole("link", { name: "Alíquota: ok" }).count()).toBe(0);
    expect(gets(panel, "/api/admin/financial/dre").map((r) => r.query)).toEqual([{ meliUserId: "123456789", dateFrom: "2026-11-06", dateTo: "2026-12-05", groupBy: "account" }]);
    await dre.locator('[data-dre-group="account"] [data-dre-line="productCost"]').getByRole("link", { name: "Cadastrar agora →" }).click();
    await expect.poll(() => page.evaluate(() => Math.round(document.getElementById("financial-cost-cadastro")!.getBoundingClientRect().top))).toBeLessThan(50);

    await dre.getByRole("button", { name: "Por anúncio (MLB)" }).click();
    await dre.locator('[data-dre-group="MLB1000001"]').waitFor();
    await dre.getByRole("button", { name: "Exportar XLSX" }).click();
    const calls = () =>
      page.evaluate(() => (window as unknown as { __fakeBridgeCalls: { cmd: string; args: Record<string, unknown> }[] }).__fakeBridgeCalls.filter((c) => c.cmd === "plugin:dialog|save" || c.cmd === "plugin:fs|write_file"));
    await expect.poll(async () => (await calls()).map((c) => c.cmd)).toEqual(["plugin:dialog|save", "plugin:fs|write_file"]);
    const [save, write] = await calls();
    expect(save.args).toMatchObject({ options: { defaultPath: "dre-mlb-2026-11-06-a-2026-12-05.xlsx" } });
    expect(Buffer.from(String(write.args.data), "base64").toString("utf8")).toContain("planilha de teste");
  });

  it("an account without a marketplace user id has no DRE but every other section", async ({ open, panel }) => {
    panel.script("GET", "/api/admin/accounts", [{ status: 200, body: { accounts: [{ id: "acc-1", label: "Loja Centro", meliUserId: null, status: "active" }] } }]);
    const page = await open();
    await page.locator("[data-state=unmeasured]").getByText("DRE indisponível").waitFor();
    await page.getByText("Esta conta ainda não tem um MELI user id sincronizado.").waitFor();
    await row(page, "MLB1000001").waitFor();
    await page.locator("[data-fixed-expenses]").waitFor();
    await page.locator("[data-financial-settings]").waitFor();
    expect(gets(panel, "/api/admin/financial/dre")).toEqual([]);
  });

  it("fixed expenses: allocation saved at once, an expense added with thousands, edited, refused twice and removed", async ({ open, panel }) => {
    const page = await open();
    const box = page.locator("[data-fixed-expenses]");
    await box.getByLabel("Método de rateio").selectOption("por_unidade");
    await expect.poll(() => writes(panel, "PUT", `${ACC}/fixed-expense-allocation`).map((r) => r.body)).toEqual([{ method: "por_unidade" }]);
    const form = box.locator("[data-expense-form]");
    await form.getByLabel("Descrição").fill("   ");
    await form.getByRole("button", { name: "Adicionar" }).click();
    await box.getByText("Descrição é obrigatória.").waitFor();
    await form.getByLabel("Descrição").fill("  Energia  ");
    await form.getByLabel("Valor (R$)").fill("1.500");
    await form.getByRole("button", { name: "Adicionar" }).click();
    await box.getByRole("row", { name: /Energia/ }).getByText("R$\u00a01.500,00").waitFor();
    expect(writes(panel, "POST", `${ACC}/fixed-expenses`).map((r) => r.body)).toEqual([{ competencyMonth: "2026-12", description: "Energia", amount: 1500 }]);
    expect(await form.getByLabel("Descrição").inputValue()).toBe("");

    await form.getByLabel("Descrição").fill("Energia");
    await form.getByLabel("Valor (R$)").fill("10");
    await form.getByRole("button", { name: "Adicionar" }).click();
    await box.getByText("Já existe uma despesa com essa descrição neste mês.").waitFor();

    await box.getByRole("row", { name: /Energia/ }).getByRole("button", { name: "Editar" }).click();
    expect(await form.getByLabel("Valor (R$)").inputValue()).toBe("1500");
    await form.getByLabel("Valor (R$)").fill("1.750,25");
    await form.getByRole("button", { name: "Salvar edição" }).click();
    await box.getByRole("row", { name: /Energia/ }).getByText("R$\u00a01.750,25").waitFor();
    expect(writes(panel, "PATCH", `${ACC}/fixed-expenses/exp-2`).map((r) => r.body)).toEqual([{ competencyMonth: "2026-12", description: "Energia", amount: 1750.25 }]);

    panel.failOn("DELETE", `${ACC}/fixed-expenses/exp-2`, { status: 500, body: { message: "Falha ao remover.", code: "x" }, times: 1 });
    await box.getByRole("row", { name: /Energia/ }).getByRole("button", { name: "Remover" }).click();
    await page.locator("[data-toast]").getByText("Despesa fixa: Falha ao remover.").waitFor();
    await box.getByRole("row", { name: /Energia/ }).getByRole("button", { name: "Remover" }).click();
    await box.getByRole("row", { name: /Energia/ }).waitFor({ state: "detached" });

    await box.getByLabel("Mês de competência").fill("2026-10");
    await box.getByText("Nenhuma despesa cadastrada neste mês").waitFor();
  });

  it("settings: all errors at once, then saved with thousands and empty percentages; a refusal in a toast", async ({ open, panel }) => {
    const page = await open();
    const form = page.locator("[data-financial-settings]");
    expect(await form.getByLabel("Alíquota de imposto padrão (%)").inputValue()).toBe("6");
    await form.getByLabel("Alíquota de imposto padrão (%)").fill("101");
    await form.getByLabel("Custo fixo por pedido (R$)").fill("");
    await form.getByRole("button", { name: "Salvar" }).click();
    await form.getByText("Alíquota de imposto padrão deve ser um número entre 0 e 100.").waitFor();
    await form.getByText("Custo fixo por pedido deve ser um número maior ou igual a 0.").waitFor();
    expect(writes(panel, "PUT", `${ACC}/financial-settings`)).toEqual([]);

    await form.getByLabel("Alíquota de imposto padrão (%)").fill("");
    await form.getByLabel("Custo fixo por pedido (R$)").fill("1.200,5");
    await form.getByRole("button", { name: "Salvar" }).click();
    await form.getByText("Configurações salvas ✓").waitFor();
    expect(writes(panel, "PUT", `${ACC}/financial-settings`).map((r) => r.body)).toEqual([
      { defaultTaxRate: null, desiredMarginRate: 20, defaultPackagingCost: 1.5, defaultHandlingCost: 0.8, fixedOrderCost: 1200.5 },
    ]);
    // The DRE coverage now misses the tax rate once it is refreshed with the page.
    panel.failOn("PUT", `${ACC}/financial-settings`, { status: 422, body: { message: "Configurações inválidas.", code: "invalid_settings" }, times: 1 });
    await form.getByLabel("Margem desejada (%)").fill("30");
    expect(await form.getByText("Configurações salvas ✓").count()).toBe(0);
    await form.getByRole("button", { name: "Salvar" }).click();
    await page.locator("[data-toast]").getByText("Configurações financeiras: Configurações inválidas.").waitFor();
  });

  it("each failed query stays in its own section", async ({ open, panel }) => {
    panel.failOn("GET", `${ACC}/financial-center`, { status: 500, body: { message: "Financeiro fora do ar.", code: "finance_down" } });
    panel.failOn("GET", `${ACC}/fixed-expenses`, { status: 500, body: { message: "Despesas fora do ar.", code: "expenses_down" } });
    const page = await open({ failing: true });
    await page.getByText("Financeiro fora do ar.").waitFor();
    await page.locator("[data-fixed-expenses]").getByText("Despesas fora do ar.").waitFor();
    await row(page, "MLB1000001").waitFor();
    await page.locator("[data-financial-settings]").waitFor();
  });
});

describe("answers the screen cannot fully read", () => {
  const INVALID = "A API retornou uma resposta inválida.";
  const LEFT_OUT_ONE = "1 registro ficou de fora porque veio incompleto do servidor.";
  // What the screen must never draw from a field it could not read.
  const UNREADABLE = /NaN|undefined|\[object Object\]/;
  type Body = Record<string, any>;

  it("a DRE and settings that are no record fail alone; figures as text are dashes; listings and expenses without their id are counted", async ({ open, panel }) => {
    panel.malformOn("GET", `${ACC}/financial-center`, (body: Body) => {
      Object.assign(body.totals, { recognizedRevenue: "290408", tacosPercent: { value: 1.4 } });
      return body;
    });
    panel.malformOn("GET", `${ACC}/listings`, (body: Body) => {
      delete body.listings[1].itemId;
      body.listings.push("MLB9999999");
      return body;
    });
    panel.malformOn("GET", "/api/admin/financial/dre", () => []);
    panel.malformOn("GET", `${ACC}/fixed-expenses`, (body: Body) => ({ expenses: [{ ...body.expenses[0], amount: "3500" }, { description: "Sem id", amount: 10 }] }));
    panel.malformOn("GET", `${ACC}/financial-settings`, (body: Body) => [body.settings]);
    const page = await open({ failing: true });

    // The statement and the settings fail as their requests, each in its own place.
    await throughRetries(page, page.locator("[data-dre-section]").getByText(INVALID));
    await throughRetries(page, page.locator("[data-settings-card]").getByText(INVALID));
    await page.getByRole("navigation", { name: "Navegação principal" }).waitFor();

    // Figures as text are dashes; the rest of the overview is drawn.
    await kpi(page, "recognizedRevenue").getByText("—", { exact: true }).waitFor();
    await kpi(page, "tacos").getByText("—", { exact: true }).waitFor();
    await kpi(page, "tacos").getByText("Ads R$\u00a04.200,00").waitFor();
    await kpi(page, "contributionAfterAds").getByText("margem 11,4%").waitFor();
    await page.locator("[data-revenue-bridge]").first().getByText("Por que difere do painel do MELI?").waitFor();

    // The listing without an id and the one that is no record are left out: no panel could open for them.
    await row(page, "MLB1000001").getByRole("button", { name: "Editar custo" }).waitFor();
    expect(await row(page, "MLB1000002").count()).toBe(0);
    await products(page).getByText("2 registros ficaram de fora porque vieram incompletos do servidor.").waitFor();
    await page.locator("[data-cost-import]").getByRole("button", { name: "Baixar modelo" }).waitFor();

    // The expense without an id cannot be edited or removed: it is left out; an amount as text is a dash.
    const expenses = page.locator("[data-fixed-expenses]");
    const rent = expenses.locator("tbody tr", { hasText: "Aluguel do galpão" });
    expect(await rent.locator("td").nth(1).innerText()).toBe("—");
    expect(await expenses.getByText("Sem id").count()).toBe(0);
    await expenses.getByText(LEFT_OUT_ONE).waitFor();

    expect(await page.locator("[data-screen=financial]").innerText()).not.toMatch(UNREADABLE);
  });
});
