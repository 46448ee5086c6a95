// Sales by category, seasonality and forecast in the built page in Chromium against the stand-in
// panel: each screen's states and failures, resets, the row detail, both dialogs, goals created and
// removed, hand-overs to the chat, the horizon change and exports as downloads. Dates are checked in
// São Paulo and in UTC.
import type { Page } from "playwright-core";
import type { PanelServer } from "../../../tests/fakes/panel/server.mjs";
import { describe, expect, it as base, throughRetries } from "../support/fixture";

// 01:30 UTC on 6 December is still the evening of 5 December in São Paulo.
const CLOCK = "2026-12-06T01:30:00Z";
const ZONES = {
  "America/Sao_Paulo": { from: "2026-11-06", to: "2026-12-05", fresh: "conta sincronizada 05/12/2026, 07:00" },
  UTC: { from: "2026-11-07", to: "2026-12-06", fresh: "conta sincronizada 05/12/2026, 10:00" },
} as const;
type Zone = keyof typeof ZONES;

interface OpenOptions {
  timezoneId?: Zone;
  storage?: Record<string, string>;
  // The screen's first read fails: the wait runs through its retries.
  failing?: boolean;
}

const DONE = "[data-breakdown-cards], [data-monthly-revenue], [data-goals] [data-goal], [data-state=empty], [data-state=error]";

const it = base.extend("open", async ({ openPage, distServer }) => async (path: string, { timezoneId = "America/Sao_Paulo", storage, failing }: OpenOptions = {}): Promise<Page> => {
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
  await page.goto(distServer.origin + path);
  const done = page.locator(DONE).first();
  if (failing) await throughRetries(page, done);
  else await done.waitFor();
  return page;
});

const A = "/api/admin/accounts/acc-1/sales";
const sent = (panel: PanelServer, path: string, method = "GET") => panel.requests.filter((r) => r.method === method && r.path.split("?")[0] === path);
const draft = (page: Page) => page.evaluate(() => localStorage.getItem("quorvane-chat-draft-new-conversation-text"));
const atChat = (page: Page) => expect.poll(() => page.evaluate(() => location.pathname)).toBe("/chat");

async function download(page: Page, button: ReturnType<Page["getByRole"]>): Promise<string> {
  const [file] = await Promise.all([page.waitForEvent("download"), button.click()]);
  return file.suggestedFilename();
}

describe("categories", () => {
  const screen = (page: Page) => page.locator('[data-screen="vendas-categorias"]');
  const table = (page: Page) => page.locator("[data-segments-table]");
  const rows = (page: Page) => table(page).locator("tbody tr:not(:has([data-top-listings]))");

  for (const zone of Object.keys(ZONES) as Zone[]) {
    it(`the first page in ${zone}: freshness, cards, eight bars, the donut with Outros, the table, limitations and the export`, async ({ open, panel }) => {
      const day = ZONES[zone];
      const page = await open("/vendas/categorias", { timezoneId: zone });
      await screen(page).getByText(day.fresh).waitFor();
      expect(sent(panel, `${A}/breakdown`).map((r) => r.query)).toEqual([{ dimension: "category", dateFrom: day.from, dateTo: day.to, offset: "0" }]);

      await page.locator('[data-figure="revenue"]').getByText("R$\u00a045.230,50").waitFor();
      await page.locator('[data-figure="units"]').getByText("410").waitFor();
      await page.locator('[data-figure="keys"]').getByText("Categorias com venda").waitFor();
      await page.locator('[data-figure="classified"]').getByText("97,4%").waitFor();
      await screen(page).getByText("A categoria do Mercado Livre em que o anúncio está hoje.").waitFor();

      await page.locator("[data-breakdown-bars]").getByText("Faturamento por categoria: 8 barras").waitFor();
      const donut = page.locator("[data-breakdown-donut]");
      expect(await donut.locator("[data-slice]").evaluateAll((items) => items.map((i) => i.getAttribute("data-slice")))).toEqual([
        "MLB1055",
        "MLB-A&B",
        "linha-2",
        "MLB1574",
        "MLB201",
        "MLB202",
        "MLB203",
        "MLB204",
        "outros",
      ]);
      // Rows 9 to 11 (900 + 600 + 300) and the unclassified 1.200.
      await donut.locator('[data-slice="outros"]').getByText(/^R\$\u00a03\.000,00 · /).waitFor();

      expect(await rows(page).count()).toBe(11);
      await table(page).getByText("Página 1 de 2").first().waitFor();
      expect(await table(page).locator("[data-dot]").count()).toBe(8);
      const unnamed = table(page).locator("tr", { hasText: "Não classificado" });
      expect(await unnamed.getByRole("checkbox").isDisabled()).toBe(true);
      expect(await unnamed.getByRole("checkbox").getAttribute("aria-label")).toBe("Não dá para selecionar Não classificado: recorte sem código, não há o que citar no chat");
      expect(await unnamed.getByRole("button").count()).toBe(0);
      const cables = table(page).locator("tr", { hasText: "Cabos & Adaptadores" });
      await cables.getByText("Informática › Cabos").waitFor();
      await cables.getByText("sem custo cadastrado").waitFor();
      await cables.getByText("sem leitura de Ads").waitFor();
      await cables.getByText("Caiu").waitFor();
      await table(page).locator("tr", { hasText: "Categoria sem nome sincronizado (código MLB1574)" }).getByText("Novo no período").waitFor();
      await unnamed.getByText("sem venda para calcular").waitFor();
      await unnamed.getByText("sem TACOS (sem receita)").waitFor();
      await table(page).locator("tr", { hasText: "Acessórios para celular" }).getByText("TACOS 8,3%").waitFor();

      await page.locator("[data-unclassified]").getByText("R$\u00a01.200,00").waitFor();
      const limits = page.locator("[data-limitations]");
      await limits.getByText("O que este número não diz").waitFor();
      await limits.getByText("A categoria é a de hoje: um anúncio que mudou de categoria conta só na atual.").waitFor();
      await limits.getByText("O gráfico mostra os 8 maiores por faturamento; a tabela abaixo tem todos os 11 desta página.").waitFor();
      // More pages to come: the orders of this one are not summed against the total.
      expect(await limits.getByText(/^A soma da coluna de pedidos/).count()).toBe(0);

      expect(await download(page, table(page).getByRole("button", { name: "Exportar página" }))).toBe(`categoria-loja-centro-${day.from}-a-${day.to}.csv`);
    });
  }

  it("the last page sums its orders past the total; search, paging and the selection reset as they should", async ({ open, panel }) => {
    const page = await open("/vendas/categorias");
    const search = table(page).getByLabel("Buscar por nome ou código");
    await table(page).getByRole("checkbox", { name: "Selecionar Cabos & Adaptadores" }).check();
    await table(page).getByText("1 recorte selecionado nesta página").waitFor();
    await search.fill("categoria 1");
    // The search only sees the loaded page and says what it hides; the selection starts over.
    await table(page).getByText("A busca esconde 9 recortes desta página (1 de 2) — ela considera só a página atual, não a conta inteira.").waitFor();
    expect(await table(page).getByText(/selecionado/).count()).toBe(0);
    expect(await table(page).getByRole("checkbox", { name: "Selecionar os 2 recortes que a busca mostra nesta página" }).count()).toBe(1);
    await search.fill("zzz");
    await table(page)
      .getByText(
        "Nenhum recorte desta página (1 de 2) casa com a busca — ela considera só a página carregada, não a conta inteira. Troque de página ou limpe a busca para ver outros recortes.",
      )
      .waitFor();
    await search.fill("");
    await table(page).getByRole("button", { name: "Próxima página" }).first().click();
    await table(page).getByText("Página 2 de 2").first().waitFor();
    expect(await rows(page).count()).toBe(3);
    await page.locator("[data-limitations]").getByText(/^A soma da coluna de pedidos passa do total do período/).waitFor();
    expect(sent(panel, `${A}/breakdown`).map((r) => r.query.offset)).toEqual(["0", "11"]);
    expect(sent(panel, `${A}/breakdown`).every((r) => r.query.limit === undefined)).toBe(true);

    // A new dimension starts at the first page, and one without an answer limit pages by 30.
    await screen(page).getByLabel("Dimensão do recorte").selectOption("domain");
    await screen(page).getByText("Agrupamento acima da categoria — junta categorias irmãs.").waitFor();
    await page.locator('[data-figure="keys"]').getByText("Ramos com venda").waitFor();
    await table(page).getByText("Página 1 de 1").first().waitFor();
    expect(sent(panel, `${A}/breakdown`).at(-1)?.query).toMatchObject({ dimension: "domain", offset: "0" });
    expect(await table(page).getByRole("columnheader", { name: "Investimento (Ads)" }).count()).toBe(0);
    expect(await page.locator("[data-limitations]").count()).toBe(0);

    await screen(page).getByLabel("Dimensão do recorte").selectOption("listing_type");
    await screen(page).getByText("Nenhum recorte de tipo de anúncio com venda no período").waitFor();
    // Unmeasured counts read as unmeasured, not as zero.
    await screen(page).getByLabel("Dimensão do recorte").selectOption("logistic_type");
    expect(await page.locator('[data-figure="units"] [data-metric]').textContent()).toBe("—");
    expect(await page.locator('[data-figure="keys"] [data-metric]').textContent()).toBe("—");
    await page.locator('[data-figure="classified"]').getByText("sem faturamento no período").waitFor();

    // A new period starts at the first page too, and is the one the sales overview keeps.
    await screen(page).getByRole("button", { name: "7 dias" }).click();
    await expect.poll(() => sent(panel, `${A}/breakdown`).at(-1)?.query).toMatchObject({ dimension: "logistic_type", dateFrom: "2026-11-29", offset: "0" });
    expect(await page.evaluate(() => localStorage.getItem("quorvane.vendas.period"))).toBe('{"preset":"7"}');
  });

  it("one row detail at a time, its top listings, and a segment key holding & sent as one encoded key", async ({ open, panel }) => {
    const page = await open("/vendas/categorias");
    await table(page).getByRole("button", { name: "Cabos & Adaptadores" }).click();
    const detail = table(page).locator('[data-top-listings="MLB-A&B"]');
    await detail.getByText("Anúncios mais vendidos deste recorte").waitFor();
    await detail.getByText("R$\u00a01.800,00 · 20 un.").waitFor();
    expect(await detail.locator("a").first().getAttribute("href")).toContain("/anuncios");
    const [asked] = sent(panel, `${A}/breakdown/top-listings`);
    expect(asked.query.key).toBe("MLB-A&B");
    expect(asked.path).toContain("key=MLB-A%26B&");

    await table(page).getByRole("button", { name: "Categoria sem nome sincronizado (código MLB1574)" }).click();
    await table(page).getByText("Nenhum anúncio deste recorte vendeu no período.").waitFor();
    expect(await table(page).locator("[data-top-listings]").count()).toBe(1);
    await table(page).getByRole("button", { name: "Categoria sem nome sincronizado (código MLB1574)" }).click();
    expect(await table(page).locator("[data-top-listings]").count()).toBe(0);

    panel.failOn("GET", `${A}/breakdown/top-listings`, { status: 500, body: { message: "Ranking indisponível.", code: "top_down" } });
    await table(page).getByRole("button", { name: "Acessórios para celular" }).click();
    await throughRetries(page, table(page).locator('[data-top-listings="MLB1055"]').getByText("500 · top_down"));
  });

  it("chosen segments go to the chat with their keys and the answer's account", async ({ open }) => {
    const page = await open("/vendas/categorias");
    await table(page).getByRole("checkbox", { name: "Selecionar os 10 recortes desta página" }).check();
    await table(page).getByText("10 recortes selecionados nesta página").waitFor();
    await table(page).getByRole("button", { name: "Analisar 10 no chat" }).click();
    await atChat(page);
    const text = await draft(page);
    expect(text?.split("\n")[0]).toBe("Analisar 10 recortes da conta Loja Centro (tela: Vendas · Categorias — recorte por categoria).");
    expect(text?.split("\n")[1]).toMatch(/^Recortes: Acessórios para celular \(MLB1055\), Cabos & Adaptadores \(MLB-A&B\), Categoria sem nome sincronizado \(código MLB1574\) \(MLB1574\), /);
  });

  it("no order coverage, a failure, and no accounts", async ({ open, panel }) => {
    const page = await open("/vendas/categorias", { storage: { "quorvane.active-account": "acc-2" } });
    await screen(page).getByText("Sem cobertura de pedidos nesta conta").waitFor();
    expect(await page.locator("[data-breakdown-cards]").count()).toBe(0);

    panel.failOn("GET", `${A}/breakdown`, { status: 500, body: { message: "Recorte indisponível.", code: "breakdown_down" } });
    await page.getByLabel("Conta").selectOption("acc-1");
    await throughRetries(page, screen(page).getByText("Recorte indisponível."));
    await screen(page).getByText("500 · breakdown_down").waitFor();

    panel.script("GET", "/api/admin/accounts", [{ status: 200, body: { accounts: [] } }]);
    await page.reload();
    await screen(page).getByText("Conecte uma conta do Mercado Livre para ver o recorte de vendas.").waitFor();
  });
});

describe("seasonality", () => {
  const screen = (page: Page) => page.locator('[data-screen="vendas-sazonalidade"]');
  const dialog = (page: Page) => page.locator("[data-detail-dialog]");

  for (const zone of Object.keys(ZONES) as Zone[]) {
    it(`the history in ${zone}: the line, the charts, the months newest first, the weekday buttons and the export`, async ({ open, panel }) => {
      const page = await open("/vendas/sazonalidade", { timezoneId: zone });
      await screen(page).getByText(ZONES[zone].fresh).waitFor();
      await screen(page).getByText("19 meses observados — desde 03/06/2025 — clique numa barra para ver o detalhe do mês").waitFor();
      expect(sent(panel, `${A}/seasonality`).map((r) => r.path)).toEqual([`${A}/seasonality`]);
      await page.locator("[data-monthly-units] [data-chart=line]").waitFor();
      await page.locator("[data-monthly-tacos] [data-chart=line]").waitFor();

      const months = page.locator("[data-months-table] tbody tr");
      expect(await months.count()).toBe(19);
      await months.first().getByText("dez/26").waitFor();
      await months.first().getByText("mês incompleto").waitFor();
      await months.nth(1).getByText("nov/26").waitFor();
      expect(await months.last().getByRole("button").textContent()).toBe("jun/25");
      await page.locator("[data-months-table]").getByRole("columnheader", { name: "vs. ano anterior" }).waitFor();
      await months.last().getByText("sem o ano anterior").waitFor();
      expect(await months.nth(3).getByRole("cell").nth(4).textContent()).toBe("—");

      await page.locator('[data-weekday-button="7"]').getByText("*").waitFor();
      await page.locator('[data-weekday-button="7"]').getByText("12,4% · 9d").waitFor();
      expect(await page.locator('[data-weekday-button="1"]').getByText("*").count()).toBe(0);
      expect(await download(page, page.locator("[data-months-table]").getByRole("button", { name: "Exportar CSV" }))).toBe("historico-mensal-loja-centro.csv");
    });
  }

  it("the month's tooltip names the champion, and a bar opens the month, where a day shows and hides by clicks", async ({ open, panel }) => {
    const page = await open("/vendas/sazonalidade");
    const bars = page.locator("[data-clickable-bars=months] .recharts-bar-rectangle");
    await bars.first().waitFor();
    expect(await bars.count()).toBe(18);
    await bars.nth(16).hover();
    const tip = page.locator("[data-bars-tooltip=months]");
    await tip.getByText("out/26").waitFor();
    await tip.getByText("Campeão do mês Fone de ouvido sem fio").waitFor();
    await tip.getByText("Curva A").waitFor();
    await tip.getByText("Clique para ver o detalhe do mês.").waitFor();
    await bars.nth(15).hover();
    await tip.getByText("Sem produto campeão neste mês.").waitFor();
    await bars.nth(16).click();

    await dialog(page).getByRole("heading", { name: "out/26" }).waitFor();
    expect(sent(panel, `${A}/seasonality/month/2026-10`).length).toBe(1);
    const days = dialog(page).locator("[data-clickable-bars=month-days] .recharts-bar-rectangle");
    await days.first().waitFor();
    await days.nth(4).click();
    await dialog(page).locator('[data-chosen-day="2026-10-05"]').getByText("R$\u00a01.000,00").waitFor();
    await days.nth(4).click();
    expect(await dialog(page).locator("[data-chosen-day]").count()).toBe(0);
    await days.nth(0).click();
    await dialog(page).locator('[data-chosen-day="2026-10-01"]').waitFor();
    // The days answer the keyboard too, beside the bars.
    const fifth = dialog(page).getByRole("button", { name: "05/10/2026 — Faturamento R$\u00a01.000,00" });
    await fifth.focus();
    await page.keyboard.press("Enter");
    await dialog(page).locator('[data-chosen-day="2026-10-05"]').waitFor();
    expect(await fifth.getAttribute("aria-pressed")).toBe("true");
    await page.keyboard.press("Space");
    await dialog(page).locator("[data-chosen-day]").waitFor({ state: "detached" });
    await days.nth(0).click();
    await dialog(page).getByText("Devoluções do mês aparecem só depois do repasse.").waitFor();
    await page.keyboard.press("Escape");

    // A month without Ads synchronisation nor synchronised days, from the table.
    await page.locator("[data-months-table]").getByRole("button", { name: "nov/26" }).click();
    await dialog(page).getByText("sem sinc. de Ads").waitFor();
    await dialog(page).getByText("Sem pedido registrado neste mês").waitFor();
    await dialog(page).getByText("O mês não tem dado sincronizado — diferente de ter vendido zero.").waitFor();
    expect(await dialog(page).locator("[data-chosen-day]").count()).toBe(0);
  });

  it("a weekday lists its ten best sellers, hands the chosen ones to the chat, and an empty day says so", async ({ open }) => {
    const page = await open("/vendas/sazonalidade");
    await page.locator('[data-weekday-button="7"]').click();
    await dialog(page).getByRole("heading", { name: "Mais vendidos — domingo" }).waitFor();
    await dialog(page).getByText("Sem pedido registrado neste dia da semana em todo o histórico da conta.").waitFor();
    await page.keyboard.press("Escape");

    await page.locator('[data-weekday-button="2"]').click();
    await dialog(page).getByRole("heading", { name: "Mais vendidos — terça-feira" }).waitFor();
    expect(await dialog(page).locator("ol li").count()).toBe(10);
    await dialog(page).getByRole("checkbox", { name: "Selecionar os 10 anúncios desta lista" }).check();
    await dialog(page).getByText("10 anúncios selecionados nesta lista").waitFor();
    await dialog(page).getByRole("button", { name: "Analisar 10 no chat" }).click();
    await atChat(page);
    expect(await page.locator("[data-detail-dialog]").count()).toBe(0);
    expect((await draft(page))?.split("\n")[0]).toBe("Analisar 10 anúncios da conta Loja Centro (tela: Vendas · Sazonalidade — mais vendidos de terça-feira).");
  });

  it("the reading guide opens only from a stored false and remembers each toggle", async ({ open }) => {
    const collapsed = await open("/vendas/sazonalidade", { storage: { "quorvane.sazonalidade.como-ler-recolhido": "0" } });
    await collapsed.locator("[data-how-to-read=collapsed]").waitFor();
    expect(await collapsed.getByText("Meses sem sincronização de Ads não têm TACoS.").count()).toBe(0);

    const page = await open("/vendas/sazonalidade", { storage: { "quorvane.sazonalidade.como-ler-recolhido": "false" } });
    await page.getByText("Meses sem sincronização de Ads não têm TACoS.").waitFor();
    await page.getByRole("button", { name: /Como ler este quadro/ }).click();
    await page.locator("[data-how-to-read=collapsed]").waitFor();
    expect(await page.evaluate(() => localStorage.getItem("quorvane.sazonalidade.como-ler-recolhido"))).toBe("true");
    await page.getByRole("button", { name: /Como ler este quadro/ }).click();
    expect(await page.evaluate(() => localStorage.getItem("quorvane.sazonalidade.como-ler-recolhido"))).toBe("false");
  });

  it("no history, no comparable months, and failures of the history and of a dialog", async ({ open, panel }) => {
    const empty = await open("/vendas/sazonalidade", { storage: { "quorvane.active-account": "acc-2" } });
    await empty.getByText("Sem histórico de pedidos nesta conta").waitFor();

    panel.script("GET", `${A}/seasonality`, [
      {
        status: 200,
        body: {
          monthly: [{ month: "2026-10", complete: true, revenue: 100, orders: 1, units: 1, tacosPercent: null, champion: null, yearOverYearPercent: 3 }],
          comparableMonths: [],
          history: { monthsObserved: 1, firstOrderDate: null },
          weekday: [],
          limitations: [],
          account: { name: "Loja Centro" },
        },
      },
    ]);
    const page = await open("/vendas/sazonalidade");
    await page.getByText("1 meses observados — clique numa barra para ver o detalhe do mês").waitFor();
    expect(await page.locator("[data-months-table]").getByRole("columnheader", { name: "vs. ano anterior" }).count()).toBe(0);
    expect(await page.locator("[data-how-to-read]").count()).toBe(0);
    await page.locator("[data-weekday-pattern]").getByText("Sem padrão por dia da semana").waitFor();
    panel.failOn("GET", `${A}/seasonality/month/2026-10`, { status: 500, body: { message: "Mês indisponível.", code: "month_down" } });
    await page.locator("[data-months-table]").getByRole("button", { name: "out/26" }).click();
    await throughRetries(page, dialog(page).getByText("500 · month_down"));

    panel.failOn("GET", `${A}/seasonality`, { status: 500, body: { message: "Histórico indisponível.", code: "season_down" } });
    const failed = await open("/vendas/sazonalidade", { failing: true });
    await failed.getByText("500 · season_down").waitFor();
  });
});

describe("forecast", () => {
  const goal = (page: Page, period: string) => page.locator(`[data-goal="${period}"]`);
  const dialog = (page: Page) => page.locator("[data-detail-dialog]");

  for (const zone of Object.keys(ZONES) as Zone[]) {
    it(`the goals in ${zone}: the month's goal with its pace and dates, the other two to create`, async ({ open }) => {
      const page = await open("/vendas/previsao", { timezoneId: zone });
      await page.getByText(ZONES[zone].fresh).waitFor();
      const month = goal(page, "mes");
      await month.getByText("Abaixo do ritmo").waitFor();
      await month.getByText("R$\u00a060.000,00", { exact: true }).waitFor();
      await month.getByRole("progressbar", { name: "16% da meta" }).waitFor();
      await month.getByText("R$\u00a09.800,00 de R$\u00a060.000,00 (16%)").waitFor();
      await month.getByText("R$\u00a052.000,00").waitFor();
      await month.getByText("01/12/2026 – 31/12/2026 · nível médio").waitFor();
      expect(await page.locator("[data-goal]").evaluateAll((cards) => cards.map((c) => c.getAttribute("data-goal")))).toEqual(["semana", "mes", "ano"]);
      await goal(page, "semana").getByText("Nenhuma meta ativa neste horizonte.").waitFor();
    });
  }

  it("creates a goal: suggestions fill the amount, typing makes it personal, zero and empty are refused, a conflict is shown", async ({ open, panel }) => {
    const page = await open("/vendas/previsao");
    await goal(page, "semana").getByRole("button", { name: "Criar meta" }).click();
    await dialog(page).getByRole("heading", { name: "Nova meta — Semana" }).waitFor();
    expect(sent(panel, `${A}/goals/suggested-levels`).map((r) => r.query)).toEqual([{ period: "semana" }]);
    const amount = dialog(page).getByLabel("Valor da meta (R$)");
    await dialog(page).getByRole("button", { name: /Médio/ }).waitFor();
    await dialog(page).getByRole("button", { name: /\+10%/ }).waitFor();

    for (const text of ["0", ""]) {
      await amount.fill(text);
      await dialog(page).getByRole("button", { name: "Criar meta" }).click();
      await dialog(page).getByText("Valor da meta precisa ser maior que zero.").waitFor();
    }
    await amount.fill("9500.5");
    await dialog(page).locator('[data-goal-level="personalizado"]').waitFor();
    await dialog(page).getByRole("button", { name: /Médio/ }).click();
    expect(await amount.inputValue()).toBe("9900");
    await dialog(page).locator('[data-goal-level="medio"]').waitFor();

    panel.failOn("POST", `${A}/goals`, { status: 409, body: { message: "Já existe uma meta ativa neste horizonte.", code: "goal_exists" }, times: 1 });
    await dialog(page).getByRole("button", { name: "Criar meta" }).click();
    await dialog(page).getByRole("alert").getByText("Já existe uma meta ativa neste horizonte.").waitFor();
    await page.locator("[data-toast]").getByText("Já existe uma meta ativa neste horizonte.").waitFor();

    await amount.fill("12345.67");
    await dialog(page).getByRole("button", { name: "Criar meta" }).click();
    await goal(page, "semana").getByText("R$\u00a012.345,67", { exact: true }).waitFor();
    expect(await page.locator("[data-detail-dialog]").count()).toBe(0);
    expect(sent(panel, `${A}/goals`, "POST").map((r) => r.body)).toEqual([
      { period: "semana", targetAmount: 9900, level: "medio" },
      { period: "semana", targetAmount: 12345.67, level: "personalizado" },
    ]);
  });

  it("a year without history offers no suggestion; removal refetches, and a refused removal says why", async ({ open, panel }) => {
    const page = await open("/vendas/previsao");
    await goal(page, "ano").getByRole("button", { name: "Criar meta" }).click();
    await dialog(page).getByText("Sem histórico suficiente").waitFor();
    await dialog(page).getByText("Menos de 12 meses de histórico: não há base para sugerir uma meta anual.").waitFor();
    expect(await dialog(page).getByRole("button", { name: /Conservador/ }).count()).toBe(0);
    await page.keyboard.press("Escape");

    panel.failOn("DELETE", `${A}/goals/goal-1`, { status: 404, body: { message: "Meta não encontrada.", code: "goal_not_found" }, times: 1 });
    await goal(page, "mes").getByRole("button", { name: "Remover" }).click();
    await page.locator("[data-remove-error]").getByText("Meta não encontrada.").waitFor();
    await goal(page, "mes").getByRole("button", { name: "Remover" }).click();
    await goal(page, "mes").getByText("Nenhuma meta ativa neste horizonte.").waitFor();
    expect(await page.locator("[data-remove-error]").count()).toBe(0);
    expect(sent(panel, `${A}/goals`).length).toBeGreaterThanOrEqual(2);
  });

  it("the plan dialog: gap, table, export, excluded products, and the goal handed to the agent", async ({ open }) => {
    const page = await open("/vendas/previsao");
    await goal(page, "mes").getByRole("button", { name: "Plano por produto" }).click();
    const plan = dialog(page).locator("[data-product-plan]");
    await plan.getByText("Gap a distribuir: R$\u00a08.000,00").waitFor();
    await plan.getByText("R$\u00a0150,00 não distribuído — ver ressalvas abaixo.").waitFor();
    expect(await plan.locator("[data-plan-table] tbody tr").count()).toBe(23);
    const second = plan.locator('tr:has([data-listing="MLB1000002"])');
    await second.getByText("comprar 5").waitFor();
    await plan.locator('tr:has([data-listing="MLB1000008"])').getByText("comprar 0").waitFor();
    await plan.locator('tr:has([data-listing="MLB1000005"])').getByText("sem vínculo de estoque").waitFor();
    await plan.locator('tr:has([data-listing="MLB1000003"])').getByText("Estoque cobre só 3 dias de venda.").waitFor();
    await plan.getByText("2 produtos fora do plano").click();
    await plan.getByText("MLB2000001 — anúncio pausado").waitFor();
    expect(await download(page, plan.getByRole("button", { name: "Exportar CSV" }))).toBe("plano-de-produtos-loja-centro-mes.csv");

    await plan.getByRole("button", { name: "Montar plano com o agente" }).click();
    await atChat(page);
    const [first, second_, third] = ((await draft(page)) ?? "").split("\n");
    expect(first).toBe("Montar plano de ações pra bater a meta de Mês da conta Loja Centro: R$ 60.000,00, já vendido R$ 9.800,00 (16.3% da meta, abaixo do ritmo).");
    expect(second_).toBe("Gap projetado até o fim do período: R$ 8.000,00.");
    expect(third).toMatch(/^Plano sugerido por produto: MLB1000001 \(curva A, 8 un\.\), MLB1000002 \(curva A, 7 un\., precisa comprar\), .* e mais 3\.$/);
  });

  it("chosen plan products go to the chat with the dialog closed", async ({ open }) => {
    const page = await open("/vendas/previsao");
    await goal(page, "mes").getByRole("button", { name: "Plano por produto" }).click();
    await dialog(page).getByRole("checkbox", { name: "Selecionar Capa & Película para celular" }).check();
    await dialog(page).getByText("1 produto selecionado nesta lista").waitFor();
    await dialog(page).getByRole("button", { name: "Analisar 1 no chat" }).click();
    await atChat(page);
    expect(await draft(page)).toBe("Analisar 1 anúncio da conta Loja Centro (tela: Vendas · Previsão — plano por produto).\nAnúncios: MLB1000001.");
  });

  it("the horizon forecast, its month detail and weak base; the short term by horizon, its unmeasured average", async ({ open, panel }) => {
    const page = await open("/vendas/previsao");
    const horizon = page.locator("[data-horizon]");
    await horizon.locator('[data-kpi="week"]').getByText("sem base para projetar o restante").waitFor();
    await horizon.locator('[data-kpi="month"]').getByText("projeção de fechamento: R$\u00a052.000,00").waitFor();
    await horizon.locator('[data-weak-base="horizon"]').getByText("Poucas observações nas últimas 8 semanas — leia como ordem de grandeza.").waitFor();
    await horizon.getByRole("button", { name: "Ver detalhe por mês do ano" }).click();
    await horizon.locator("[data-monthly-breakdown]").getByText("R$\u00a047.800,00").waitFor();
    await horizon.getByText(/^R\$\u00a0502\.500,25 do total do ano já ocorreram em meses anteriores ao corrente/).waitFor();
    expect(await download(page, horizon.getByRole("button", { name: "Exportar CSV" }))).toBe("previsao-mensal-acc-1.csv");
    await horizon.getByRole("button", { name: "Ocultar detalhe por mês do ano" }).click();
    expect(await horizon.locator("[data-monthly-breakdown]").count()).toBe(0);

    const short = page.locator("[data-short-term]");
    await short.locator('[data-kpi="projection"]').getByText("Projeção — 30 dias").waitFor();
    await short.locator('[data-kpi="projection"]').getByText("R$\u00a045.000,00").waitFor();
    await short.locator('[data-kpi="base"]').getByText("dias com venda nos últimos 56").waitFor();
    expect(await short.locator("[data-weak-base]").count()).toBe(0);
    await short.getByLabel("Horizonte da projeção de curto prazo").selectOption("14");
    await short.locator('[data-kpi="projection"]').getByText("Projeção — 14 dias").waitFor();
    expect(await short.locator('[data-kpi="daily"] [data-metric]').textContent()).toBe("—");
    await short.getByLabel("Horizonte da projeção de curto prazo").selectOption("7");
    await short.locator('[data-weak-base="short-term"]').waitFor();
    expect(sent(panel, `${A}/forecast`).map((r) => r.query.horizonDays)).toEqual(["30", "14", "7"]);
  });

  it("no base to project, failures per section, and no accounts", async ({ open, panel }) => {
    const page = await open("/vendas/previsao", { storage: { "quorvane.active-account": "acc-2" } });
    const short = page.locator("[data-short-term]");
    await short.getByText("Sem base para projetar").waitFor();
    await short.getByText("Nenhum pedido nos últimos 56 dias. Isto não é uma projeção de zero — é a ausência de base para projetar qualquer coisa.").waitFor();
    await short.locator("[data-method]").getByText("Método").waitFor();

    panel.failOn("GET", `${A}/goals`, { status: 500, body: { message: "Metas indisponíveis.", code: "goals_down" } });
    panel.failOn("GET", `${A}/forecast-horizon`, { status: 500, body: { message: "Horizonte indisponível.", code: "horizon_down" } });
    panel.failOn("GET", `${A}/forecast`, { status: 500, body: { message: "Projeção indisponível.", code: "forecast_down" } });
    await page.getByLabel("Conta").selectOption("acc-1");
    await throughRetries(page, page.locator("[data-goals]").getByText("500 · goals_down"));
    await page.locator("[data-horizon]").getByText("500 · horizon_down").waitFor();
    await short.getByText("500 · forecast_down").waitFor();

    panel.script("GET", "/api/admin/accounts", [{ status: 200, body: { accounts: [] } }]);
    await page.reload();
    await page.getByText("Conecte uma conta do Mercado Livre para projetar.").waitFor();
  });

  it("each screen is reached from the navigation", async ({ open }) => {
    const page = await open("/vendas/previsao");
    for (const [name, screen] of [
      ["Categorias", "vendas-categorias"],
      ["Sazonalidade", "vendas-sazonalidade"],
      ["Previsão", "vendas-previsao"],
    ] as const) {
      await page.getByRole("navigation").getByRole("link", { name, exact: true }).click();
      await page.locator(`[data-screen="${screen}"]`).waitFor();
    }
  });
});
