// The home overview of the built page in Chromium against the stand-in panel: the state strip with
// its filter and sort, what needs the user (pending proposals and open cases without a proposal),
// the ranking with its unmeasured spans, the rail, the client blocks, the period, and the empty and
// failed overview. Times shown in the machine's zone run in São Paulo and in UTC.
import type { Page } from "playwright-core";
import type { PanelServer } from "../../../tests/fakes/panel/server.mjs";
import { describe, expect, it as base, throughRetries } from "../support/fixture";

const NOW = "2026-12-05T13:00:00Z";
const CASES = "/api/admin/decision-cases";

interface OpenOptions {
  timezoneId?: string;
  clock?: string;
  storage?: Record<string, string>;
}

const it = base.extend("open", async ({ openPage, distServer }) => async (options: OpenOptions = {}): Promise<Page> => {
  const { page, context } = await openPage({
    server: distServer,
    user: "ana",
    clock: options.clock ?? NOW,
    timezoneId: options.timezoneId,
    context: { serviceWorkers: "block", reducedMotion: "reduce", viewport: { width: 1400, height: 900 } },
  });
  if (options.storage) {
    await context.addInitScript((entries) => {
      for (const [key, value] of Object.entries(entries)) localStorage.setItem(key, value);
    }, options.storage);
  }
  await page.goto(distServer.origin + "/");
  await page.locator('[data-screen="visao-geral"]').waitFor();
  return page;
});

const strip = (page: Page, id: string) => page.locator(`[data-strip-card="${id}"]`);
const blocks = (page: Page) => page.locator("[data-client-block]").evaluateAll((els) => els.map((el) => el.getAttribute("data-client-block")));
const sent = (panel: PanelServer, method: string, path: string) => panel.requests.filter((r) => r.method === method && r.path.split("?")[0] === path);

describe("the state strip", () => {
  it("shows exact, at-least and unmeasured values, the reason, the source on hover, and the header", async ({ open }) => {
    const page = await open();
    await strip(page, "faturamento").waitFor();
    await page.getByRole("heading", { name: "Olá, Ana Lima" }).waitFor();
    await page.getByText("Consultoria Aurora · 3 clientes · 4 contas").waitFor();
    expect(await strip(page, "faturamento").innerText()).toContain("R$\u00a0182.450,50");
    const roas = strip(page, "roas");
    expect(await roas.locator('[data-measure="peloMenos"]').innerText()).toContain("pelo menos");
    expect(await roas.innerText()).toContain("Duas contas sem dados de Ads entram como zero.");
    expect(await strip(page, "mudancas").locator('[data-measure="naoMedido"]').innerText()).toBe("não medido");
    await roas.getByRole("button", { name: "ROAS da carteira" }).hover();
    expect(await page.getByRole("tooltip").innerText()).toContain("Duas contas sem dados de Ads entram como zero.\n\nRelatórios de Product Ads das contas cobertas.");
    await page.getByText("3 de 4 contas com dados de pedidos no período.").waitFor();
    expect(await strip(page, "mudancas").getByRole("button", { name: "Ver depois de cada mudança" }).getAttribute("aria-pressed")).toBeNull();
  });

  it("the only-critical filter asks for the critical cases without proposal, and is cleared from either place", async ({ open, panel }) => {
    const page = await open();
    const critical = strip(page, "criticos").getByRole("button", { name: "Ver só os críticos" });
    await critical.waitFor();
    expect(await critical.getAttribute("aria-pressed")).toBe("false");
    await critical.click();
    const clear = strip(page, "criticos").getByRole("button", { name: "Limpar o filtro" });
    expect(await clear.getAttribute("aria-pressed")).toBe("true");
    await page.getByRole("button", { name: "mostrando só os críticos · ver todos" }).waitFor();
    await expect.poll(() => sent(panel, "GET", CASES).map((r) => r.path)).toEqual([
      `${CASES}?status=open&semProposta=true&limit=5`,
      `${CASES}?status=open&priority=critical&semProposta=true&limit=5`,
    ]);
    await page.getByRole("button", { name: "mostrando só os críticos · ver todos" }).click();
    await strip(page, "criticos").getByRole("button", { name: "Ver só os críticos" }).waitFor();
  });

  it("sorts by ROAS with those without ROAS last and ties by name, and back to revenue", async ({ open }) => {
    const page = await open();
    await page.locator("[data-client-block]").first().waitFor();
    expect(await blocks(page)).toEqual(["acc-1", "acc-2", "acc-3", "acc-4"]);
    const byRevenue = strip(page, "faturamento").getByRole("button", { name: "Ordenar por faturamento" });
    expect(await byRevenue.getAttribute("aria-pressed")).toBe("true");
    await strip(page, "roas").getByRole("button", { name: "Ordenar por ROAS" }).click();
    // Bazar Azul and Loja Centro tie at 5,1; Armazém Sul and Casa & Jardim have no ROAS.
    expect(await blocks(page)).toEqual(["acc-3", "acc-1", "acc-4", "acc-2"]);
    expect(await byRevenue.getAttribute("aria-pressed")).toBe("false");
    await page.getByRole("button", { name: "ordenada por ROAS · voltar para faturamento" }).click();
    expect(await blocks(page)).toEqual(["acc-1", "acc-2", "acc-3", "acc-4"]);
  });
});

describe("what needs you", () => {
  for (const [timezoneId, clock, yesterday] of [
    ["America/Sao_Paulo", "2026-12-05T03:01:00Z", "2026-12-05T02:59:00Z"],
    ["UTC", "2026-12-05T00:01:00Z", "2026-12-04T23:59:00Z"],
  ] as const) {
    it(`lists pending proposals and open cases, the first elevated, with their age in whole days (${timezoneId})`, async ({ open, panel }) => {
      const threeDays = new Date(Date.parse(clock) - 3 * 86_400_000 - 60_000).toISOString();
      panel.script("GET", CASES, [
        {
          status: 200,
          body: {
            cases: [
              { id: "case-a", accountName: "Loja Centro", title: "Queda de vendas no kit", status: "open", priority: "critical", summary: "Vendas caíram 40%.", assignedName: null, createdAt: yesterday },
              { id: "case-b", accountName: "Casa & Jardim", title: "Estoque zerado", status: "open", priority: "medium", assignedName: "Carla Dias", createdAt: threeDays },
              { id: "case-c", accountName: "Casa & Jardim", title: "Sem data", status: "open", priority: "low", createdAt: "ontem" },
            ],
          },
        },
      ]);
      const page = await open({ timezoneId, clock });
      const cases = page.locator('[data-needs="cases"]');
      await cases.locator('[data-case="case-a"]').waitFor();
      expect(await cases.locator('[data-case="case-a"]').getAttribute("data-card")).toBe("eleito");
      expect(await cases.locator('[data-case="case-b"]').getAttribute("data-card")).toBe("grade");
      expect(await cases.locator('[data-case="case-a"]').innerText()).toContain("Loja Centro · aberto hoje · sem responsável");
      expect(await cases.locator('[data-case="case-a"]').getAttribute("data-signal")).toBe("exigeAcaoAgora");
      expect(await cases.locator('[data-case="case-b"]').innerText()).toContain("Casa & Jardim · aberto há 3 dias · Carla Dias");
      expect(await cases.locator('[data-case="case-c"]').innerText()).toContain("Casa & Jardim · sem responsável");
      expect(await cases.locator('[data-case="case-a"]').getByRole("link", { name: "Abrir a tratativa" }).getAttribute("href")).toBe("/decisoes/case-a");
      expect(await cases.getByRole("link", { name: "ver a fila inteira de tratativas →" }).getAttribute("href")).toBe("/sinais");
      const proposals = page.locator('[data-needs="proposals"]');
      await proposals.locator("[data-pending-table]").waitFor();
      expect(await proposals.getByRole("link", { name: "ver a fila de aprovações →" }).getAttribute("href")).toBe("/propostas");
      expect(sent(panel, "GET", "/api/admin/proposals/pending").map((r) => r.path)).toEqual(["/api/admin/proposals/pending?limit=50"]);
    });
  }

  it("with nothing waiting says so for proposals and cases; a failed queue shows its error alone", async ({ open, panel }) => {
    panel.state.proposals.splice(0);
    panel.script("GET", CASES, [{ status: 200, body: { cases: [] } }]);
    let page = await open();
    await page.getByText("Nenhuma proposta esperando julgamento.", { exact: false }).waitFor();
    await page.getByText("Nenhuma tratativa aberta sem proposta agora.").waitFor();
    panel.failOn("GET", "/api/admin/proposals/pending", { status: 500, body: { message: "Fila indisponível." } });
    page = await open();
    await page.locator('[data-needs="proposals"]').getByText("Fila indisponível.").waitFor();
    await strip(page, "faturamento").waitFor();
  });
});

describe("ranking, rail and blocks", () => {
  it("spans what was not measured, marks overlaps and leaves the sales columns out of maintenance", async ({ open }) => {
    const page = await open();
    const growth = page.locator('[data-ranking="crescimento"]');
    await growth.waitFor();
    expect(await growth.locator("thead tr").first().innerText()).toContain("Venda, depois da mudança");
    const price = growth.locator('[data-ranking-row="price.update"] td');
    expect(await price.allInnerTexts()).toEqual(["12", "9", "5", "3", "1", "8", "3", "3", "2"]);
    const promo = growth.locator('[data-ranking-row="promotion.join"]');
    expect(await promo.locator("[data-unmeasured]").innerText()).toBe("não medido: visitas ainda não coletadas");
    expect(await promo.locator("[data-unmeasured]").getAttribute("colspan")).toBe("4");
    expect(await promo.locator("td").allInnerTexts()).toEqual(["4", "4", "2", "1", "1", "não medido: visitas ainda não coletadas"]);
    await promo.getByText("mesmos anúncios").hover();
    expect(await page.getByRole("tooltip").innerText()).toContain("3 destes anúncios também mudaram de preço na mesma janela.");
    const title = growth.locator('[data-ranking-row="title.update"] [data-unmeasured]');
    expect([await title.innerText(), await title.getAttribute("colspan")]).toEqual(["Janela de verificação ainda aberta.", "8"]);
    const maintenance = page.locator('[data-ranking="manutencao"]');
    expect(await maintenance.locator("thead").innerText()).not.toContain("Venda, depois da mudança");
    expect(await maintenance.locator('[data-ranking-row="stock.update"] td').allInnerTexts()).toEqual(["7", "6", "6", "1", "4", "1"]);
    await page.getByText("Manutenção: o sucesso é o anúncio continuar vendendo, não vender mais.").waitFor();
  });

  it("the rail counts bands and coverage", async ({ open }) => {
    const page = await open();
    const rail = page.locator("[data-rail]");
    await rail.waitFor();
    expect(await rail.locator("[data-band]").allInnerTexts()).toEqual(["Excelente\n1", "Bom\n1", "Atenção\n1", "Crítico\n1"]);
    await rail.getByText("4 contas avaliadas.").waitFor();
    expect(await rail.locator('[data-coverage="pedidos"]').innerText()).toContain("3/4");
    expect(await rail.locator('[data-coverage="ads"] [data-fill]').getAttribute("data-fill")).toBe("50");
  });

  for (const [timezoneId, synced, narrative] of [
    ["America/Sao_Paulo", "sincronizado 09:30", "Avaliação gerada por IA em 05/12 06:15."],
    ["UTC", "sincronizado 12:30", "Avaliação gerada por IA em 05/12 09:15."],
  ] as const) {
    it(`a client block: its line, badges, values, freshness and narrative (${timezoneId})`, async ({ open }) => {
      const page = await open({ timezoneId });
      const loja = page.locator('[data-client-block="acc-1"]');
      await loja.waitFor();
      const text = (await loja.textContent()) ?? "";
      for (const part of ["LOJACENTRO · MELI 123456789 · MercadoLíder Gold", "Excelente · 88", "+12,3% vs. período anterior", `investimento R$\u00a03.200,00 · ${synced}`, narrative, "2 sinais · 3 propostas", "8 pausados · 2 em risco", "2 promoção(ões) · 3 de ads", "410 no período"]) {
        expect(text).toContain(part);
      }
      expect(await loja.locator('a[href="/sinais?accountId=acc-1"]').textContent()).toBe("5");
      expect(await loja.locator('a[href="/promotions"]').textContent()).toBe("5");
      const casa = page.locator('[data-client-block="acc-2"]');
      const casaText = (await casa.textContent()) ?? "";
      for (const part of ["sem apelido", "sincronização com erro", "-8,1% vs. período anterior", "sem dados de Ads", "Avaliação por IA — data de geração indisponível.", "A sincronização parou em 03/12"]) {
        expect(part === "sem apelido" ? !casaText.includes(part) : casaText.includes(part)).toBe(true);
      }
      expect(await casa.getAttribute("data-signal")).toBe("exigeAcaoAgora");
      expect(await page.locator('[data-client-block="acc-3"]').innerText()).toContain("sem base no período anterior");
      expect(await page.locator('[data-client-block="acc-3"]').innerText()).toContain("sem apelido · MELI —");
      await page.locator("[data-limitations]").getByText("Full e Flex entram juntos.").waitFor();
    });
  }

  it("following a block's listings link selects its account first", async ({ open }) => {
    const page = await open();
    const casa = page.locator('[data-client-block="acc-2"]');
    await casa.getByRole("link", { name: "40" }).click();
    await expect.poll(() => page.evaluate(() => location.pathname)).toBe("/anuncios");
    expect(await page.evaluate(() => localStorage.getItem("quorvane.active-account"))).toBe("acc-2");
  });
});

describe("the period, an empty and a failed overview", () => {
  it("restores the stored period, asks for its range and stores a new choice", async ({ open, panel }) => {
    const page = await open({ storage: { "quorvane.overview.period": JSON.stringify({ preset: "custom", dateFrom: "2026-11-01", dateTo: "2026-11-30" }) } });
    await strip(page, "faturamento").waitFor();
    expect(sent(panel, "GET", "/api/admin/consultancy-overview")[0].query).toEqual({ dateFrom: "2026-11-01", dateTo: "2026-11-30" });
    await page.locator("[data-period-picker]").getByRole("button", { name: "7 dias" }).click();
    await expect.poll(() => page.evaluate(() => localStorage.getItem("quorvane.overview.period"))).toBe(JSON.stringify({ preset: "7" }));
    await expect.poll(() => sent(panel, "GET", "/api/admin/consultancy-overview").length).toBe(2);
  });

  it("an empty portfolio points to the clients screen, with empty bars and no rows", async ({ open, panel }) => {
    panel.script("GET", "/api/admin/consultancy-overview", [
      {
        status: 200,
        body: {
          period: { from: "2026-11-05", to: "2026-12-04", days: 30 },
          coverage: { clientsVisible: 0, accountsVisible: 0, accountsInTotals: 0, accountsWithAds: 0 },
          faixa: { cartoes: [], cobertura: "Nenhuma conta visível." },
          ranking: { titulo: "Depois de cada mudança", procedencia: "—", aviso: "—", cabecalhos: {}, crescimento: [], manutencao: [], manutencaoNota: "" },
          accounts: [],
          limitations: [],
        },
      },
    ]);
    const page = await open();
    await page.getByText("Nenhuma conta conectada ainda").waitFor();
    expect(await page.getByRole("link", { name: "Ir para Clientes" }).getAttribute("href")).toBe("/clientes");
    await page.getByText("Nenhuma mudança executada entrou na janela de verificação ainda.").waitFor();
    await page.getByText("Consultoria Aurora · 0 clientes · 0 contas").waitFor();
    expect(await page.locator("[data-rail], [data-limitations]").count()).toBe(0);
  });

  it("a failed overview shows its error in place of the strip and hides the rest; the queue still shows", async ({ open, panel }) => {
    panel.failOn("GET", "/api/admin/consultancy-overview", { status: 500, body: { message: "Visão indisponível." } });
    const page = await open();
    await throughRetries(page, page.locator("[data-strip]").getByText("Visão indisponível."));
    await page.locator('[data-needs="proposals"] [data-pending-table]').waitFor();
    expect(await page.locator("[data-rail], [data-client-block], [data-ranking]").count()).toBe(0);
  });
});

describe("answers the screen cannot fully read", () => {
  const INVALID = "A API retornou uma resposta inválida.";
  const LEFT_OUT_ONE = "1 registro ficou de fora porque veio incompleto do servidor.";
  // What the screen must never draw from a field it could not read.
  const UNREADABLE = /NaN|undefined|\[object Object\]/;
  type Body = Record<string, any>;

  it("cases that are not a list fail alone; mistyped fields read as absent, cards, rows and accounts without their key are left out", async ({ open, panel }) => {
    panel.malformOn("GET", "/api/admin/consultancy-overview", (body: Body) => {
      const [revenue, roas, critical] = body.faixa.cartoes;
      delete revenue.id;
      roas.medida.valor = "4,2";
      critical.destino = null;
      body.ranking.crescimento[0].medicao.venda = null;
      delete body.ranking.manutencao[0].operacao;
      Object.assign(body.accounts[0], { healthScore: null, campaigns: "2 + 3", openSignals: "2" });
      delete body.accounts[1].accountId;
      body.coverage.accountsWithAds = "2";
      body.limitations = null;
      return body;
    });
    panel.malformOn("GET", CASES, () => ({ cases: { id: "case-a", title: "Um caso só" } }));
    const page = await open();

    // The open cases fail as their request; the proposals beside them are drawn.
    const cases = page.locator('[data-needs="cases"]');
    await throughRetries(page, cases.getByText(INVALID));
    await page.locator('[data-needs="proposals"] [data-pending-table]').waitFor();

    // The strip: the card without an id is left out, a value as text is a dash, no destination no button.
    const cards = page.locator("[data-strip]");
    await cards.getByText(LEFT_OUT_ONE).waitFor();
    expect(await page.locator("[data-strip-card]").evaluateAll((els) => els.map((el) => el.getAttribute("data-strip-card")))).toEqual(["roas", "criticos", "mudancas"]);
    expect(await strip(page, "roas").locator("[data-measure]").innerText()).toBe("—");
    expect(await strip(page, "criticos").getByRole("button", { name: "Ver só os críticos" }).count()).toBe(0);

    // The ranking: unreadable sales are dashes, the maintenance row without its key is left out.
    const growth = page.locator('[data-ranking="crescimento"]');
    expect(await growth.locator('[data-ranking-row="price.update"] td').allInnerTexts()).toEqual(["12", "9", "—", "—", "—", "8", "3", "3", "2"]);
    expect(await page.locator('[data-ranking="manutencao"]').count()).toBe(0);
    await page.locator('[data-section="ranking"]').getByText(LEFT_OUT_ONE).waitFor();

    // The rail counts the bands it could read; a coverage as text is a dash over an empty bar.
    const rail = page.locator("[data-rail]");
    await rail.getByText("2 contas avaliadas.").waitFor();
    expect(await rail.locator('[data-coverage="ads"]').innerText()).toContain("—/4");
    expect(await rail.locator('[data-coverage="ads"] [data-fill]').getAttribute("data-fill")).toBe("0");

    // The blocks: the account without an id is left out; unreadable counts are dashes, never a sum.
    expect(await blocks(page)).toEqual(["acc-1", "acc-3", "acc-4"]);
    await page.locator('[data-section="carteira"]').getByText(LEFT_OUT_ONE).waitFor();
    const loja = page.locator('[data-client-block="acc-1"]');
    expect(await loja.locator("[data-health]").count()).toBe(0);
    expect(await loja.locator('a[href="/sinais?accountId=acc-1"]').textContent()).toBe("—");
    expect(await loja.locator('a[href="/promotions"]').textContent()).toBe("—");
    const text = (await loja.textContent()) ?? "";
    for (const part of ["— sinais · 3 propostas", "— promoção(ões) · — de ads", "LOJACENTRO · MELI 123456789"]) expect(text).toContain(part);
    expect(await page.locator("[data-limitations]").count()).toBe(0);

    expect(await page.locator("[data-render-error]").count()).toBe(0);
    expect(await page.locator('[data-screen="visao-geral"]').innerText()).not.toMatch(UNREADABLE);
    await page.getByRole("navigation", { name: "Navegação principal" }).waitFor();
  });
});
