// The sales overview of the built page in Chromium against the stand-in panel: each sales state,
// the comparison switch, the products page with its search, filters, paging, margins and cost
// entry, the stalled and curves tabs, choosing rows for the chat, exports as downloads, and
// failures kept to their card. Dates are checked in São Paulo and in UTC.
import type { Page } from "playwright-core";
import type { PanelServer } from "../../../tests/fakes/panel/server.mjs";
import { COST_SAVED_NOTICE_MS } from "@/domain/sales/cost-rules";
import { SEARCH_DELAY_MS } from "@/features/sales/use-debounced";
import { describe, expect, it as base, throughRetries } from "../support/fixture";

// 01:30 UTC on 6 December is still the evening of 5 December in São Paulo.
const CLOCK = "2026-12-06T01:30:00Z";
const ZONES = {
  "America/Sao_Paulo": { from: "2026-11-06", to: "2026-12-05", meta: "06/11 a 05/12 · 30 dias", fresh: "pedidos de 05/12, 07:00", stamp: "2026-12-05" },
  UTC: { from: "2026-11-07", to: "2026-12-06", meta: "07/11 a 06/12 · 30 dias", fresh: "pedidos de 05/12, 10:00", stamp: "2026-12-06" },
} as const;

interface OpenOptions {
  timezoneId?: keyof typeof ZONES;
  // Put in local storage before the page's scripts run, on every load.
  storage?: Record<string, string>;
  // The overview fails: the wait runs through its retries.
  failing?: boolean;
}

// The browser edition of the built page, signed in as ana; the service worker is kept out.
const it = base.extend("open", async ({ openPage, distServer }) => async ({ timezoneId = "America/Sao_Paulo", storage, failing }: OpenOptions = {}): Promise<Page> => {
  const { page, context } = await openPage({
    server: distServer,
    user: "ana",
    timezoneId,
    clock: CLOCK,
    context: { serviceWorkers: "block", reducedMotion: "reduce", viewport: { width: 1600, height: 1000 }, acceptDownloads: true },
  });
  if (storage) {
    await context.addInitScript((entries) => {
      for (const [key, value] of Object.entries(entries)) localStorage.setItem(key, value);
    }, storage);
  }
  await page.goto(distServer.origin + "/vendas");
  const done = page.locator("[data-headline], [data-screen=vendas] [data-state=error]").first();
  if (failing) await throughRetries(page, done);
  else await done.waitFor();
  return page;
});

const screen = (page: Page) => page.locator('[data-screen="vendas"]');
const figure = (page: Page, id: string) => page.locator(`[data-figure="${id}"]`);
const products = (page: Page) => page.locator("[data-products-tab]");
const sent = (panel: PanelServer, path: string) => panel.requests.filter((r) => r.method === "GET" && r.path.split("?")[0] === path);
const OVERVIEW = "/api/admin/accounts/acc-1/sales";
const PRODUCTS = "/api/admin/accounts/acc-1/sales/products";

async function download(page: Page, button: ReturnType<Page["getByRole"]>): Promise<string> {
  const [file] = await Promise.all([page.waitForEvent("download"), button.click()]);
  return file.suggestedFilename();
}

// An overview answer of the given state, with figures that must not be shown when it is unreadable.
const overviewAnswer = (state: string, extra: Record<string, unknown> = {}) => ({
  period: { from: "2026-11-06", to: "2026-12-05", days: 30, previousExplicit: false },
  state,
  totals: { revenue: 999, revenueChangePercent: 5, units: 9, unitsChangePercent: 1, orders: 9, averageTicket: 111, itemsSold: 3, conversionRate: 1.5, previousConversionRate: 1 },
  coverage: { orders: {}, visits: { checkedListings: 4, note: "Nota do servidor." } },
  daily: [
    { date: "2026-12-04", revenue: 10, units: 1, orders: 1, conversionRate: null },
    { date: "2026-12-05", revenue: 20, units: 2, orders: 2, conversionRate: null },
  ],
  dailyCompare: null,
  concentration: null,
  stalled: { rows: [], total: 0 },
  limitations: [],
  ...extra,
});

describe("sales overview", () => {
  for (const [zone, day] of Object.entries(ZONES) as [keyof typeof ZONES, (typeof ZONES)[keyof typeof ZONES]][]) {
    it(`an account with sales in ${zone}: header, headline, chart, categories, limitations and the exports' names`, async ({ open, panel }) => {
      const page = await open({ timezoneId: zone });
      await screen(page).getByText(day.meta).waitFor();
      await screen(page).getByText(day.fresh).waitFor();
      expect(sent(panel, OVERVIEW).map((r) => r.query)).toEqual([{ dateFrom: day.from, dateTo: day.to }]);

      await figure(page, "revenue").getByText("R$\u00a045.230,50").waitFor();
      await figure(page, "revenue").getByText("+12,4% vs. período anterior").waitFor();
      await figure(page, "units").getByText("\u22123,3% vs. período anterior").waitFor();
      await figure(page, "orders").getByText("igual ao período anterior").waitFor();
      await figure(page, "ticket").getByText("sem base de comparação").waitFor();
      await figure(page, "items").getByText("no período selecionado").waitFor();
      await figure(page, "conversion").getByText("2,4%").waitFor();
      await figure(page, "conversion").getByText("+11,9% vs. período anterior").waitFor();
      await figure(page, "conversion").getByText("Conversão").hover();
      await page.getByRole("tooltip").getByText("Pedidos do período ÷ visitas dos 118 anúncios com visitas lidas.").waitFor();
      expect(await figure(page, "revenue").locator("[data-tone]").count()).toBe(0);

      await page.locator('[data-daily-sales-chart="single"] [data-chart="line"]').waitFor();
      const categories = page.locator("[data-category-card]");
      await categories.locator('[data-slice="outros"]').getByText("Outros").waitFor();
      await categories.locator('[data-slice="sem-categoria"]').getByText("Sem categoria").waitFor();
      await categories.locator('[data-slice="MLB1574"]').getByText("MLB1574").waitFor();
      await categories.getByText('88,4% do faturamento do período foi possível classificar por categoria; o restante está incluído em "Outros".').waitFor();
      await page.locator("[data-limitations]").getByText("Visitas de anúncios pausados não entram na conversão.").waitFor();

      expect(await download(page, products(page).getByRole("button", { name: "Exportar página" }))).toBe(`produtos-loja-centro-${day.from}-a-${day.to}.csv`);
      await page.getByRole("tab", { name: "Produtos parados" }).click();
      expect(await download(page, page.locator("[data-stalled-products]").getByRole("button", { name: "Exportar CSV" }))).toBe(
        `produtos-parados-loja-centro-extraido-${day.stamp}.csv`,
      );
      await page.getByRole("tab", { name: "Curvas A/B/C/E" }).click();
      expect(await download(page, page.locator("[data-curves-tab]").getByRole("button", { name: "Exportar página" }))).toBe(
        `curvas-abc-loja-centro-ultimos-90-dias-extraido-${day.stamp}.csv`,
      );
    });
  }

  it("not synchronised: every figure a dash, no base for any change, the badge, and the chart still drawn", async ({ open, panel }) => {
    panel.script("GET", OVERVIEW, [{ status: 200, body: overviewAnswer("not_synced") }]);
    const page = await open();
    await figure(page, "revenue").getByText("pedidos não sincronizados").waitFor();
    for (const id of ["revenue", "units", "orders", "ticket", "items", "conversion"]) {
      expect(await figure(page, id).locator("[data-metric]").textContent()).toBe("—");
      expect(await figure(page, id).locator("[data-change]").textContent()).toBe("sem base de comparação");
    }
    await page.locator('[data-daily-sales-chart="single"] [data-chart="line"]').waitFor();
    // No order synchronisation: no freshness.
    expect(await screen(page).getByText(/^pedidos de /).count()).toBe(0);
    // Without a concentration the curves tab says there is nothing to concentrate.
    await page.getByRole("tab", { name: "Curvas A/B/C/E" }).click();
    await page.locator("[data-concentration-card]").getByText("Nenhum anúncio vendeu no período").waitFor();
  });

  it("no sales: the neutral badge; still collecting visits shows in the conversion card", async ({ open, panel }) => {
    const totals = { revenue: 0, units: 0, orders: 0, itemsSold: 0, conversionRate: null, previousConversionRate: null };
    panel.script("GET", OVERVIEW, [{ status: 200, body: overviewAnswer("no_sales", { totals, daily: [] }) }]);
    const page = await open();
    await figure(page, "revenue").getByText("sem venda no período").waitFor();
    await figure(page, "conversion").getByText("ainda coletando").waitFor();
    await figure(page, "conversion").getByText("pedidos ÷ visitas do período").waitFor();
    await page.getByText("Nenhuma venda (paga ou cancelada) no intervalo coberto pela sincronização.").waitFor();
  });

  it("an account with a sync error: its badge and note, categories over the total, a cut curve and empty tables", async ({ open, panel }) => {
    const page = await open();
    await page.getByLabel("Conta").selectOption("acc-2");
    await figure(page, "revenue").getByText("sincronização com erro").waitFor();
    await figure(page, "revenue").getByText("A última sincronização de pedidos falhou; os números podem estar incompletos.").waitFor();
    const categories = page.locator("[data-category-card]");
    await categories.locator('[data-slice="MLB1276"]').waitFor();
    expect(await categories.locator('[data-slice="outros"]').count()).toBe(0);
    await products(page).getByText("Nenhum anúncio vendeu no período selecionado.").waitFor();
    await page.getByRole("tab", { name: "Produtos parados" }).click();
    await page.locator("[data-stalled-products]").getByText("Nenhum anúncio parado").waitFor();
    await page.getByRole("tab", { name: "Curvas A/B/C/E" }).click();
    await page.locator("[data-concentration-footer]").getByText(/^Não foi possível calcular .* A curva considera apenas os anúncios de maior receita/).waitFor();
    await page.locator("[data-curves-tab]").getByText("Catálogo ainda sem classificação — verifique a sincronização de anúncios e pedidos da conta.").waitFor();
    expect(sent(panel, "/api/admin/accounts/acc-2/sales").length).toBeGreaterThan(0);
  });

  it("the comparison switch sends period B, remembers itself as 1 and forgets itself when off", async ({ open, panel }) => {
    const page = await open({ timezoneId: "UTC" });
    await screen(page).getByRole("button", { name: "Comparar períodos" }).click();
    await page.locator('[data-daily-sales-chart="comparison"] [data-chart="line"]').waitFor();
    expect(await page.evaluate(() => localStorage.getItem("quorvane.vendas.comparisonEnabled"))).toBe("1");
    await figure(page, "revenue").getByText("+12,4% vs. período de comparação").waitFor();
    await page.locator("[data-period-b]").getByRole("button", { name: "7 dias" }).click();
    await expect.poll(() => sent(panel, OVERVIEW).at(-1)?.query).toEqual({ dateFrom: "2026-11-07", dateTo: "2026-12-06", compareFrom: "2026-11-30", compareTo: "2026-12-06" });
    expect(sent(panel, OVERVIEW).map((r) => r.query.compareFrom)).toEqual([undefined, "2026-11-07", "2026-11-30"]);
    expect(JSON.parse((await page.evaluate(() => localStorage.getItem("quorvane.vendas.comparisonPeriod")))!)).toEqual({ preset: "7" });

    await screen(page).getByRole("button", { name: "Comparar períodos" }).click();
    await page.locator('[data-daily-sales-chart="single"]').waitFor();
    expect(await page.evaluate(() => localStorage.getItem("quorvane.vendas.comparisonEnabled"))).toBeNull();
    // The answer without a comparison is cached: no new request, none with period B.
    expect(sent(panel, OVERVIEW).every((r, i) => i === 0 || r.query.compareFrom !== undefined)).toBe(true);
  });

  it("a failed overview shows only its error block under the period bar", async ({ open, panel }) => {
    panel.failOn("GET", OVERVIEW, { status: 500, body: { message: "Falha simulada do servidor.", code: "sales_unavailable" } });
    const page = await open({ failing: true });
    await screen(page).getByText("Falha simulada do servidor.").waitFor();
    await screen(page).getByText("500 · sales_unavailable").waitFor();
    expect(await page.locator("[data-headline], [data-products-tab], [data-category-card]").count()).toBe(0);
    await screen(page).getByRole("button", { name: "30 dias" }).waitFor();
  });

  it("failures of the inner queries stay in their card or table", async ({ open, panel }) => {
    panel.failOn("GET", "/api/admin/accounts/acc-1/sales/breakdown", { status: 500, body: { message: "Categorias fora do ar.", code: "breakdown_down" } });
    panel.failOn("GET", "/api/admin/accounts/acc-1/financial-center", { status: 500, body: { message: "Financeiro fora do ar.", code: "finance_down" } });
    panel.failOn("GET", "/api/admin/accounts/acc-1/listing-classification", { status: 500, body: { message: "Classificação fora do ar.", code: "classification_down" } });
    const page = await open();
    await throughRetries(page, page.locator("[data-category-card]").getByText("Categorias fora do ar."));
    await products(page).getByText("Financeiro fora do ar.").waitFor();
    // The products still list, with their tags unknown and no margin claimed.
    await products(page).getByText("Capa & Película para celular").waitFor();
    expect(await products(page).getByText("sem custo").count()).toBe(0);
    await page.getByRole("tab", { name: "Curvas A/B/C/E" }).click();
    await page.locator("[data-curves-tab]").getByText("Classificação fora do ar.").waitFor();
    await page.locator("[data-concentration-card]").getByText("12 anúncios de 120 que venderam fazem metade do faturamento do período.").waitFor();
    await figure(page, "revenue").getByText("R$\u00a045.230,50").waitFor();
  });

  it("a failed products page stays in the products tab", async ({ open, panel }) => {
    panel.failOn("GET", PRODUCTS, { status: 500, body: { message: "Produtos fora do ar.", code: "products_down" } });
    const page = await open();
    await throughRetries(page, products(page).getByText("Produtos fora do ar."));
    await products(page).getByText("500 · products_down").waitFor();
    await figure(page, "revenue").getByText("R$\u00a045.230,50").waitFor();
  });
});

describe("answers the screen cannot fully read", () => {
  type Body = Record<string, any>;

  it("a section whose answer is not its record fails alone; mistyped fields are dashes, products without an id are left out", async ({ open, panel }) => {
    panel.malformOn("GET", OVERVIEW, (body: Body) => ({ ...body, totals: { ...body.totals, units: "9" }, stalled: { rows: "nenhum", total: "2" } }));
    panel.malformOn("GET", PRODUCTS, (body: Body) => {
      delete body.rows[0].itemId;
      body.rows[1].revenue = { value: 10 };
      return body;
    });
    panel.malformOn("GET", "/api/admin/accounts/acc-1/sales/breakdown", (body: Body) => body.rows);
    panel.malformOn("GET", "/api/admin/accounts/acc-1/listing-classification", () => null);
    const page = await open();

    await page.locator("[data-category-card]").getByText("A API retornou uma resposta inválida.").waitFor();
    await figure(page, "revenue").getByText("R$\u00a045.230,50").waitFor();
    expect(await figure(page, "units").locator("[data-metric]").innerText()).toBe("—");
    await products(page).getByText("1 registro ficou de fora porque veio incompleto do servidor.").waitFor();
    expect(await products(page).locator("tbody tr").count()).toBe(49);
    expect(await products(page).locator("tbody").innerText()).not.toMatch(/NaN|undefined|\[object Object\]/);

    await page.getByRole("tab", { name: "Produtos parados" }).click();
    await page.locator("[data-stalled-products]").waitFor();
    await page.getByRole("tab", { name: "Curvas A/B/C/E" }).click();
    await page.locator("[data-curves-tab]").getByText("A API retornou uma resposta inválida.").waitFor();
    await page.locator("[data-concentration-card]").waitFor();
    await page.getByRole("navigation").first().waitFor();
  });
});

describe("products tab", () => {
  const rows = (page: Page) => products(page).locator("tbody tr");

  it("pages through the server's pages; page filters say what they hide, and an emptied page names itself", async ({ open, panel }) => {
    const page = await open();
    await products(page).getByText("Página 1 de 3").first().waitFor();
    expect(await rows(page).count()).toBe(50);
    await products(page).getByLabel("Filtrar por status").selectOption("paused");
    await products(page).getByText("O filtro selecionado esconde 33 itens desta página (1 de 3) — considera só a página atual, não a conta inteira.").waitFor();
    expect(await rows(page).count()).toBe(17);
    await products(page).getByLabel("Filtrar por tag").selectOption("curve:A");
    await products(page).getByText(/^Os filtros selecionados escondem \d+ itens desta página \(1 de 3\)/).waitFor();
    await products(page).getByLabel("Filtrar por tag").selectOption("");

    await products(page).getByLabel("Filtrar por status").selectOption("closed");
    await products(page).getByRole("button", { name: "Próxima página" }).first().click();
    await products(page)
      .getByText(
        "Nenhum item desta página (2 de 3) casa com o filtro selecionado — ele considera só a página carregada, não a conta inteira. Troque de página ou limpe o filtro para ver outros resultados.",
      )
      .waitFor();
    await products(page).getByRole("button", { name: "Próxima página" }).click();
    await products(page).getByText("Página 3 de 3").first().waitFor();
    await products(page).getByLabel("Filtrar por status").selectOption("");
    expect(await rows(page).count()).toBe(20);
    expect(await products(page).getByRole("button", { name: "Próxima página" }).first().isDisabled()).toBe(true);
    expect(sent(panel, PRODUCTS).map((r) => r.query.offset)).toEqual(["0", "50", "100"]);
    expect(sent(panel, PRODUCTS).every((r) => r.query.limit === "50" && r.query.search === undefined)).toBe(true);
  });

  it("applies the search once typing pauses, as one encoded parameter, from the first page", async ({ open, panel }) => {
    const page = await open();
    await products(page).getByText("Página 1 de 3").first().waitFor();
    await products(page).getByRole("button", { name: "Próxima página" }).first().click();
    await products(page).getByText("Página 2 de 3").first().waitFor();
    await products(page).getByLabel("Buscar anúncio").pressSequentially("Capa & Película", { delay: 20 });
    await page.clock.runFor(SEARCH_DELAY_MS);
    await products(page).getByText("Página 1 de 1").first().waitFor();
    expect(await rows(page).count()).toBe(1);
    const searched = sent(panel, PRODUCTS).filter((r) => r.query.search !== undefined);
    expect(searched.map((r) => [r.query.search, r.query.offset])).toEqual([["Capa & Película", "0"]]);
    expect(searched[0].path).toContain("search=Capa+%26+Pel%C3%ADcula&");

    await products(page).getByLabel("Buscar anúncio").fill("nada disso");
    await page.clock.runFor(SEARCH_DELAY_MS);
    await products(page).getByText("Nenhum produto encontrado").waitFor();
    await products(page).getByText("Nenhum anúncio vendido no período casa com os filtros ativos.").waitFor();
  });

  it("shows margins rounded once, and a cost typed in a margin cell saves and brings the margin back", async ({ open, panel }) => {
    const page = await open();
    const cell = (id: string) => products(page).locator(`tr:has([data-listing="${id}"]) td:last-child`);
    await cell("MLB1000001").getByText("12,3%").waitFor();
    await cell("MLB1000001").getByText("margem realizada no período").waitFor();
    await cell("MLB1000002").getByText("sem custo").waitFor();

    await cell("MLB1000002").getByRole("button", { name: "cadastrar custo de MLB1000002" }).click();
    const field = page.getByLabel("Custo unitário de MLB1000002");
    await field.fill("abc");
    await cell("MLB1000002").getByRole("button", { name: "Salvar custo" }).click();
    await cell("MLB1000002").getByText("Custo unitário deve ser um número maior ou igual a 0.").waitFor();
    await field.fill("1.000,5");
    await cell("MLB1000002").getByRole("button", { name: "Salvar custo" }).click();
    // The word is read where the cost was typed before the cell goes back to the margin.
    await cell("MLB1000002").getByRole("status").getByText("Custo salvo.").waitFor();
    expect(await cell("MLB1000002").locator("[data-margin]").count()).toBe(0);
    await page.clock.runFor(COST_SAVED_NOTICE_MS);
    await cell("MLB1000002").locator("[data-margin]:not([data-margin=unknown])").waitFor();
    expect(await cell("MLB1000002").getByText("Custo salvo.").count()).toBe(0);
    const puts = panel.requests.filter((r) => r.method === "PUT" && r.path === "/api/admin/accounts/acc-1/product-costs");
    expect(puts.map((r) => r.body)).toEqual([{ itemId: "MLB1000002", unitCost: 1000.5, currencyId: "BRL", source: "manual", status: "approved" }]);
    // The margin comes from the refreshed financial overview.
    expect(sent(panel, "/api/admin/accounts/acc-1/financial-center").length).toBeGreaterThanOrEqual(2);
  });

  it("a refused cost save keeps the field filled and says why in a toast", async ({ open, panel }) => {
    const page = await open();
    const cell = products(page).locator('tr:has([data-listing="MLB1000003"]) td:last-child');
    await cell.getByRole("button", { name: "cadastrar custo de MLB1000003" }).click();
    const field = page.getByLabel("Custo unitário de MLB1000003");
    for (const [status, message] of [
      [403, "Sem permissão para editar custos."],
      [409, "O custo mudou enquanto você editava."],
    ] as const) {
      panel.failOn("PUT", "/api/admin/accounts/acc-1/product-costs", { status, body: { message, code: "refused" }, times: 1 });
      await field.fill("7,5");
      await cell.getByRole("button", { name: "Salvar custo" }).click();
      await page.locator("[data-toast]").getByText(`Custo do MLB1000003: ${message}`).waitFor();
      expect(await field.inputValue()).toBe("7,5");
      expect(await cell.getByText("Custo salvo.").count()).toBe(0);
    }
  });

  it("a searched page that fails keeps the search and the page filters, so the search can be undone", async ({ open, panel }) => {
    const page = await open();
    await products(page).getByText("Página 1 de 3").first().waitFor();
    panel.failOn("GET", PRODUCTS, { status: 500, body: { message: "Busca fora do ar.", code: "search_down" }, times: 4 });
    await products(page).getByLabel("Buscar anúncio").fill("Capa");
    await page.clock.runFor(SEARCH_DELAY_MS);
    await throughRetries(page, products(page).getByText("Busca fora do ar."));
    expect(await products(page).getByLabel("Buscar anúncio").inputValue()).toBe("Capa");
    await products(page).getByLabel("Filtrar por status").waitFor();
    await products(page).getByLabel("Filtrar por tag").waitFor();
    await figure(page, "revenue").getByText("R$\u00a045.230,50").waitFor();
    await products(page).getByLabel("Buscar anúncio").fill("");
    await page.clock.runFor(SEARCH_DELAY_MS);
    await products(page).getByText("Página 1 de 3").first().waitFor();
    expect(await rows(page).count()).toBe(50);
  });

  it("keeps the chosen rows across pages and hands them to the chat: 23 ids, the first 20 cited", async ({ open, panel: _panel }) => {
    const page = await open({ storage: { "quorvane-chat-draft-new-conversation-origin-proposal-id": "prop-1" } });
    const bar = products(page).locator("[data-selection-bar]");
    expect(await bar.getByRole("button", { name: "Analisar no chat" }).isDisabled()).toBe(true);
    await products(page).getByRole("button", { name: "Próxima página" }).first().click();
    await products(page).getByText("Página 2 de 3").first().waitFor();
    const ids: string[] = [];
    for (const n of [51, 52, 53]) {
      await products(page).getByRole("checkbox", { name: `Selecionar Produto de teste ${n}`, exact: true }).check();
      ids.push(`MLB${1000000 + n}`);
    }
    await products(page).getByRole("button", { name: "Próxima página" }).first().click();
    await products(page).getByText("Página 3 de 3").first().waitFor();
    await products(page).getByRole("checkbox", { name: "Selecionar todos desta página" }).check();
    for (let n = 101; n <= 120; n++) ids.push(`MLB${1000000 + n}`);
    await bar.getByText("23 anúncios selecionados").waitFor();
    await bar.getByRole("button", { name: "Analisar 23 no chat" }).click();
    await expect.poll(() => page.evaluate(() => location.pathname)).toBe("/chat");
    const stored = await page.evaluate(() => [
      localStorage.getItem("quorvane-chat-draft-new-conversation-text"),
      localStorage.getItem("quorvane-chat-draft-new-conversation-origin-proposal-id"),
    ]);
    expect(stored).toEqual([`Analisar 23 anúncios da conta Loja Centro (tela: Vendas · Produtos).\nAnúncios: ${ids.slice(0, 20).join(", ")} e mais 3.`, null]);
  });
});

describe("stalled and curves tabs", () => {
  it("stalled products: reasons in sentences, the count not shown, and a row handed to the chat", async ({ open }) => {
    const page = await open();
    await page.getByRole("tab", { name: "Produtos parados" }).click();
    const table = page.locator("[data-stalled-products]");
    await table.getByText("Mostrando os 3 de maior receita perdida, de 57 anúncios parados encontrados.").waitFor();
    const row = (id: string) => table.locator(`tr:has([data-listing="${id}"])`);
    await row("MLB2000001").getByText("Vendia e parou — parte das vendas do período anterior foi cancelada ou devolvida; tem estoque hoje.").waitFor();
    await row("MLB2000001").getByText("2 un. canceladas · R$\u00a0180,00 · R$\u00a090,00 devolvidos").waitFor();
    await row("MLB2000001").getByText("28/10/2026").waitFor();
    await row("MLB2000002").getByText("Tem estoque, porém nunca vendeu no período coberto.").waitFor();
    await row("MLB2000002").getByText("não se aplica").waitFor();
    await row("MLB2000002").getByText("nunca", { exact: true }).waitFor();
    await row("MLB2000003").getByText("Vendia e parou; sem estoque disponível hoje.").waitFor();
    await table.getByRole("checkbox", { name: "Selecionar Hub USB-C 7 em 1" }).check();
    await table.getByText("1 anúncio selecionado").waitFor();
    await table.getByRole("button", { name: "Analisar 1 no chat" }).click();
    await expect.poll(() => page.evaluate(() => location.pathname)).toBe("/chat");
    expect(await page.evaluate(() => localStorage.getItem("quorvane-chat-draft-new-conversation-text"))).toBe(
      "Analisar 1 anúncio da conta Loja Centro (tela: Vendas · Produtos parados).\nAnúncios: MLB2000003.",
    );
  });

  it("curves: the concentration card, then the classification sorted, searched and filtered by tag", async ({ open }) => {
    const page = await open();
    await page.getByRole("tab", { name: "Curvas A/B/C/E" }).click();
    const card = page.locator("[data-concentration-card]");
    await card.getByText("12 anúncios de 120 que venderam fazem metade do faturamento do período.").waitFor();
    await card.getByText("Curva A — maior giro · 24 anúncios · 80%").waitFor();
    await card.getByText("O anúncio líder sozinho responde por 10% do faturamento do período.").waitFor();
    await card.locator('[data-chart="concentration"]').waitFor();

    const tab = page.locator("[data-curves-tab]");
    await tab.getByText("Página 1 de 7").first().waitFor();
    expect(await tab.locator("tbody tr").first().locator("[data-listing]").getAttribute("data-listing")).toBe("MLB1000001");
    await tab.getByLabel("Filtrar por tag").selectOption("behavior:nunca_vendeu");
    await tab.locator('tbody [data-listing="MLB2000002"]').waitFor();
    expect(await tab.locator("tbody tr").count()).toBe(1);
    await tab.getByLabel("Filtrar por tag").selectOption("");
    await tab.getByLabel("Buscar por MLB ou título").fill("zzz");
    await page.clock.runFor(SEARCH_DELAY_MS);
    await tab.getByText("Nenhum anúncio casa com os filtros ativos.").waitFor();
    await tab.getByLabel("Buscar por MLB ou título").fill("mlb100001");
    await page.clock.runFor(SEARCH_DELAY_MS);
    await tab.locator('tbody [data-listing="MLB1000010"]').waitFor();
    await tab.getByRole("checkbox", { name: "Selecionar todos desta página" }).check();
    await tab.getByRole("button", { name: /^Analisar \d+ no chat$/ }).click();
    await expect.poll(() => page.evaluate(() => location.pathname)).toBe("/chat");
    expect(await page.evaluate(() => localStorage.getItem("quorvane-chat-draft-new-conversation-text"))).toMatch(
      /^Analisar \d+ anúncios da conta Loja Centro \(tela: Vendas · Curvas\)\.\nAnúncios: MLB10000\d\d/,
    );
  });
});
