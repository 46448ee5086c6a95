// The listing detail under an open row of the catalogue, in Chromium against the stand-in panel:
// the "Agora" tab (pending proposals, traffic, ads, channel, siblings, promotions, full and sparse),
// the price and description panels, the content audit, and the history tab (daily history, buy
// box, live inspection), with their failures. Buy box times are checked in São Paulo and in UTC.
import type { Locator, Page } from "playwright-core";
import type { PanelServer } from "../../../tests/fakes/panel/server.mjs";
import { describe, expect, it as base, throughRetries } from "../support/fixture";

const CLOCK = "2026-12-10T12:00:00Z";
const ACC = "/api/admin/accounts/acc-1";

interface OpenOptions {
  itemId: string;
  timezoneId?: string;
}

// The catalogue linked to one listing, its detail open.
const it = base.extend("open", async ({ openScreen }) => async ({ itemId, timezoneId = "America/Sao_Paulo" }: OpenOptions): Promise<Locator> => {
  const page = await openScreen(`/anuncios?itemId=${itemId}`, { timezoneId, clock: CLOCK, viewport: { width: 1600, height: 1000 } });
  page.setDefaultTimeout(8000);
  const detail = page.locator(`[data-listing-detail="${itemId}"]`);
  await detail.waitFor({ timeout: 25_000 });
  return detail;
});

const gets = (panel: PanelServer, path: string) => panel.requests.filter((r) => r.method === "GET" && r.path.split("?")[0] === path);
const posts = (panel: PanelServer, path: string) => panel.requests.filter((r) => r.method === "POST" && r.path === path);
const section = (detail: Locator, id: string) => detail.locator(`[data-detail-section="${id}"]`);
const figure = (scope: Locator, label: string) => scope.locator(`[data-figure="${label}"] dd`).first();
const page = (detail: Locator): Page => detail.page();

interface ProposalSeed {
  id: string;
  status: string;
  accountId: string;
  targetId: string;
  operationType: string;
  riskLevel: string;
  expiresAt: string;
}

describe("listing detail", () => {
  it("Agora: pending proposals with an unknown kind, traffic, ads, channel, siblings and promotions", async ({ open, panel }) => {
    const proposals = (panel.state as unknown as { proposals: ProposalSeed[] }).proposals;
    proposals.push(
      { id: "p-price", status: "pending", accountId: "acc-1", targetId: "MLB1000001", operationType: "listing.price.update", riskLevel: "high", expiresAt: "2026-12-10T15:00:00Z" },
      { id: "p-video", status: "pending", accountId: "acc-1", targetId: "MLB1000001", operationType: "listing.video.update", riskLevel: "normal", expiresAt: "2026-12-12T12:00:00Z" },
      { id: "p-other", status: "pending", accountId: "acc-2", targetId: "MLB1000001", operationType: "listing.pause", riskLevel: "normal", expiresAt: "2026-12-12T12:00:00Z" },
    );
    const detail = await open({ itemId: "MLB1000001" });
    await detail.getByRole("tab", { name: "Agora", selected: true }).waitFor();
    const pending = section(detail, "pending");
    await pending.getByRole("heading", { name: "2 propostas pendentes" }).waitFor();
    await pending.locator("[data-proposal=p-price]").getByText("Alto risco").waitFor();
    await pending.locator("[data-proposal=p-price]").getByText("expira em 3 h").waitFor();
    const unknown = pending.locator("[data-proposal=p-video] [data-untranslated]");
    expect(await unknown.textContent()).toBe("listing.video.update (sem tradução)");
    expect(await unknown.getAttribute("title")).toContain("Aprovações");
    expect(await pending.getByRole("link", { name: "Ver na fila de Aprovações →" }).getAttribute("href")).toBe("/propostas");
    // The row's badge counts the same proposals.
    await page(detail).locator("tbody [data-pending='2']").getByText("2 propostas pendentes").waitFor();

    const traffic = section(detail, "traffic");
    expect(await figure(traffic, "Visitas no período").textContent()).toBe("1.520");
    expect(await figure(traffic, "Faturamento (bruto)").textContent()).toBe("R$\u00a03.799,62");
    await traffic.getByText("mediana da conta: 1,8% (96 itens medidos)").waitFor();
    expect(await figure(section(detail, "ads"), "ROAS").textContent()).toBe("4,61x");
    await section(detail, "channel").getByText("Full").waitFor();
    expect(await section(detail, "channel").getByText("Coleta").count()).toBe(0);
    const siblings = section(detail, "siblings");
    await siblings.getByRole("row", { name: /MLB1000062/ }).getByText("sem leitura").waitFor();
    const promotions = section(detail, "promotions");
    for (const text of ["organizada pela MELI", "custo dividido com a MELI", "— Black Friday", "criada pelo vendedor", "custo 100% vendedor", "organização desconhecida", "custeio desconhecido"]) {
      await promotions.getByText(text).waitFor();
    }
    await promotions.getByText("Promoções lidas na última sincronização.").waitFor();

    // The detail carries no period; the pending proposals are asked for this listing alone.
    expect(gets(panel, `${ACC}/listings/MLB1000001/detail`).map((r) => r.path)).toEqual([`${ACC}/listings/MLB1000001/detail`]);
    expect(gets(panel, `${ACC}/listings/pending-proposals`).map((r) => r.query.itemIds)).toContain("MLB1000001");
  });

  it("Agora for a sparse detail, and a detail the server does not find", async ({ open, panel }) => {
    const detail = await open({ itemId: "MLB1000002" });
    const traffic = section(detail, "traffic");
    expect(await figure(traffic, "Visitas no período").textContent()).toBe("sem leitura");
    expect(await figure(traffic, "Conversão estimada").textContent()).toBe("sem leitura de visita");
    await traffic.getByText("mediana da conta indisponível (0 itens medidos)").waitFor();
    await section(detail, "ads").getByText("Sem campanha de Ads ligada a este anúncio.").waitFor();
    await section(detail, "channel").getByText("Coleta (retirada)").waitFor();
    await section(detail, "siblings").getByText("Nenhum outro anúncio ativo com este SKU.").waitFor();
    await section(detail, "promotions").getByText("Nenhuma promoção ativa encontrada na última leitura.").waitFor();
    expect(await section(detail, "pending").count()).toBe(0);

    panel.failOn("GET", `${ACC}/listings/MLB1000003/detail`, { status: 404, body: { message: "Anúncio não encontrado nesta conta.", code: "listing_not_found" } });
    await page(detail).getByLabel("Buscar por MLB, SKU ou título").fill("MLB1000003");
    await page(detail).getByRole("button", { name: "Buscar", exact: true }).click();
    await page(detail).getByRole("button", { name: /^Expandir detalhe de / }).click();
    const third = page(detail).locator("[data-listing-detail=MLB1000003]");
    await third.getByRole("alert").getByText("Anúncio não encontrado nesta conta.").waitFor();
  });

  it("Preço and Descrição show the shared panels; the tab starts at Agora each time a listing opens", async ({ open }) => {
    const detail = await open({ itemId: "MLB1000001" });
    await detail.getByRole("tab", { name: "Preço" }).click();
    await detail.locator("[data-pricing-panel=MLB1000001]").waitFor();
    await detail.getByRole("tab", { name: "Descrição" }).click();
    await detail.locator("[data-description-panel=MLB1000001]").getByText("Garantia de 90 dias.").waitFor();
    await page(detail).getByRole("button", { name: /^Recolher detalhe de / }).click();
    await page(detail).getByRole("button", { name: /^Expandir detalhe de / }).click();
    await detail.getByRole("tab", { name: "Agora", selected: true }).waitFor();
  });

  it("Conteúdo: each audit is a new request; the result and a failure", async ({ open, panel }) => {
    const audits = `${ACC}/listing-studio/audits`;
    panel.script("POST", audits, [
      {
        status: 200,
        body: {
          itemId: "MLB1000001",
          score: 64,
          scoreCoverage: "partial",
          coverage: { filledAttributes: 8, attributes: 12, pictures: 3, title: true, description: "missing", subStatus: ["picture_download_pending", "warning"] },
          findings: [
            { key: "attributes.missing", severity: "medium", message: "Faltam 4 atributos." },
            { key: "pictures.few", severity: "low", message: "Poucas imagens." },
            { key: "title.short", severity: "high", message: "Título curto." },
          ],
          limitation: "A auditoria não lê vídeos.",
        },
      },
      { status: 200, body: { itemId: "MLB1000001", score: 100, scoreCoverage: "complete", coverage: { filledAttributes: 12, attributes: 12, pictures: 8, title: true, description: "present", subStatus: [] }, findings: [] } },
      { status: 500, body: { message: "Auditoria indisponível.", code: "audit_down" } },
    ]);
    const detail = await open({ itemId: "MLB1000001" });
    await detail.getByRole("tab", { name: "Conteúdo" }).click();
    expect(await detail.getByRole("link", { name: "Abrir o Estúdio de Anúncio" }).getAttribute("href")).toBe("/estudio");
    await detail.getByRole("button", { name: "Auditar conteúdo" }).click();
    const result = detail.locator("[data-content-audit=MLB1000001]");
    await result.getByText("de 100 · MLB1000001").waitFor();
    expect(await result.locator("[data-audit-score]").textContent()).toBe("64");
    await result.getByText("Score subestimado").waitFor();
    await result.getByText(/o score está subestimado em até 15 pontos/).waitFor();
    await result.getByText("8 de 12").waitFor();
    await result.getByText("ainda não buscada").waitFor();
    await result.getByText("Substatus na MELI: picture_download_pending, warning").waitFor();
    expect(await result.locator("[data-finding]").evaluateAll((items) => items.map((i) => i.getAttribute("data-finding")))).toEqual(["title.short", "attributes.missing", "pictures.few"]);
    await result.getByText("A auditoria não lê vídeos.").waitFor();

    await detail.getByRole("button", { name: "Auditar de novo" }).click();
    await result.getByText("Nenhum achado: o conteúdo passou em todas as verificações.").waitFor();
    expect(await result.getByText("Score subestimado").count()).toBe(0);

    await detail.getByRole("button", { name: "Auditar de novo" }).click();
    await detail.getByRole("alert").getByText("Auditoria indisponível.").waitFor();
    await page(detail).locator("[data-toast]").getByText("Auditoria indisponível.").waitFor();
    expect(posts(panel, audits).map((r) => r.body)).toEqual([{ itemId: "MLB1000001" }, { itemId: "MLB1000001" }, { itemId: "MLB1000001" }]);
  });

  it("Histórico: daily history with a failed day and a day before the capture; live inspection that can write", async ({ open, panel }) => {
    const detail = await open({ itemId: "MLB1000001" });
    await detail.getByRole("tab", { name: "Histórico" }).click();
    await detail
      .locator("[data-coverage-line]")
      .getByText(
        "01/12/2026 a 10/12/2026 — 8 dos 10 dias do período têm captura diária (a partir de 02/12/2026). 1 dia ficou sem captura mesmo com o robô já ligado — falha de captura, não venda zero. 1 dia é anterior ao início da captura (02/12/2026). Todos aparecem como falha na linha, nunca como zero.",
      )
      .waitFor();
    const daily = detail.locator("[data-detail-section=daily]");
    expect(await figure(daily, "Última leitura").textContent()).toBe("10/12/2026");
    expect(await figure(daily, "Preço").textContent()).toBe("R$\u00a0108,00");
    expect(await daily.locator("[data-chart=line]").count()).toBe(2);
    // Not a catalogue listing: no buy box.
    expect(await detail.locator("[data-detail-section=buybox]").count()).toBe(0);
    expect(gets(panel, "/api/admin/analytics/listing-history").map((r) => r.query)).toEqual([{ meliUserId: "123456789", mlb: "MLB1000001" }]);
    expect(gets(panel, `${ACC}/listing-operations`)).toHaveLength(0);

    const inspection = detail.locator("[data-detail-section=inspection]");
    await inspection.getByRole("button", { name: "Inspecionar no Mercado Livre" }).click();
    const result = inspection.locator("[data-inspection]");
    await result.getByText("Estoque editável").waitFor();
    await result.getByText("O estoque deste anúncio aceita escrita agora.").waitFor();
    expect(await figure(result, "Modo de estoque").textContent()).toBe("Anúncio simples");
    for (const name of ["Pausar o anúncio", "Alterar o preço", "Alterar o estoque", "Clonar para um rascunho no Estúdio"]) await result.getByText(name).waitFor();
    expect(gets(panel, `${ACC}/listing-operations`).map((r) => r.query)).toEqual([{ itemId: "MLB1000001" }]);
  });

  for (const [zone, moment] of [
    ["America/Sao_Paulo", "em 05/12 22:30"],
    ["UTC", "em 06/12 01:30"],
  ] as const) {
    it(`in ${zone}: a catalogue listing's buy box at the last capture, without daily capture; a locked stock`, async ({ open }) => {
      const detail = await open({ itemId: "MLB1000002", timezoneId: zone });
      await detail.getByRole("tab", { name: "Histórico" }).click();
      await detail.locator("[data-detail-section=daily]").getByText("Sem captura diária neste período").waitFor();
      await detail.getByText(/^Nenhuma captura diária foi gravada para este recorte/).waitFor();
      const buyBox = detail.locator("[data-detail-section=buybox]");
      await buyBox.locator("[data-buybox-last]").getByText("Dividindo o primeiro lugar").waitFor();
      await buyBox.locator("[data-buybox-last]").getByText(moment).waitFor();
      expect(await figure(buyBox, "Diferença").textContent()).toBe("R$\u00a00,00");
      expect(await figure(buyBox, "Dividindo o 1º lugar com").textContent()).toBe("2");
      await buyBox.locator("[data-chart=line]").waitFor();

      const inspection = detail.locator("[data-detail-section=inspection]");
      await inspection.getByRole("button", { name: "Inspecionar no Mercado Livre" }).click();
      await inspection.getByText("Estoque travado").waitFor();
      await inspection.getByText("O estoque deste anúncio não aceita escrita agora, e o Mercado Livre não devolveu um motivo.").waitFor();
      expect(await figure(inspection, "Modo de estoque").textContent()).toBe("modo_novo (sem tradução)");
      expect(await figure(inspection, "Última atualização").textContent()).toBe("não informada");
      await inspection.getByText("loja 31").waitFor();
      await inspection.getByText("nó BRSP01").waitFor();
      expect(await inspection.locator("[data-untranslated]").allTextContents()).toEqual(["modo_novo (sem tradução)", "listing.video.update (sem tradução)"]);
    });
  }

  it.for([
    ["MLB1000006", "Nenhuma captura de buybox para este anúncio"],
    ["MLB1000010", "Nenhuma captura trouxe preço"],
    ["MLB1000014", "Houve captura, mas nenhuma no período escolhido"],
  ] as const)("the buy box of %s: %s", async ([itemId, text], { open }) => {
    const detail = await open({ itemId });
    await detail.getByRole("tab", { name: "Histórico" }).click();
    await detail.locator("[data-detail-section=buybox]").getByText(text).waitFor();
  });

  it("a buy box whose last capture has a status this version does not name", async ({ open, panel }) => {
    panel.script("GET", "/api/admin/analytics/catalog-buybox-history", [
      { status: 200, body: { coverage: "complete", points: [{ capturedAt: "2026-12-06T01:30:00Z", status: "status_novo", currentPrice: 99.9, priceToWin: null, competitorsSharingFirstPlace: 0 }] } },
    ]);
    const detail = await open({ itemId: "MLB1000002" });
    await detail.getByRole("tab", { name: "Histórico" }).click();
    const buyBox = detail.locator("[data-detail-section=buybox]");
    await buyBox.locator("[data-buybox-last] [data-untranslated]").getByText("status_novo (sem tradução)").waitFor();
    expect(await figure(buyBox, "Diferença").textContent()).toBe("sem os dois preços");
  });

  it.for([
    ["MLB1000003", "O estoque deste anúncio não aceita escrita agora — 1 impedimento:"],
    ["MLB1000005", "O estoque deste anúncio não aceita escrita agora — 3 impedimentos:"],
  ] as const)("the live inspection of %s lists its blockers", async ([itemId, headline], { open }) => {
    const detail = await open({ itemId });
    await detail.getByRole("tab", { name: "Histórico" }).click();
    await detail.getByRole("button", { name: "Inspecionar no Mercado Livre" }).click();
    await detail.getByText(headline).waitFor();
    await detail.getByText("O anúncio é Full: o estoque é do Mercado Livre.").waitFor();
  });

  it("an account without marketplace user id: no history, the live inspection still offered", async ({ open, panel }) => {
    (panel.state as unknown as { accounts: { id: string; meliUserId: unknown }[] }).accounts[0].meliUserId = null;
    const detail = await open({ itemId: "MLB1000002" });
    await detail.getByRole("tab", { name: "Histórico" }).click();
    await detail.getByText("Histórico indisponível para esta conta").waitFor();
    await detail.getByRole("button", { name: "Inspecionar no Mercado Livre" }).waitFor();
    expect(gets(panel, "/api/admin/analytics/listing-history")).toHaveLength(0);
    expect(gets(panel, "/api/admin/analytics/catalog-buybox-history")).toHaveLength(0);
  });

  it("history failures show their error blocks", async ({ open, panel }) => {
    panel.failOn("GET", "/api/admin/analytics/listing-history", { status: 500, body: { message: "Histórico fora do ar.", code: "history_down" } });
    panel.failOn("GET", "/api/admin/analytics/catalog-buybox-history", { status: 500, body: { message: "Buybox fora do ar.", code: "buybox_down" } });
    panel.failOn("GET", `${ACC}/listing-operations`, { status: 500, body: { message: "Mercado Livre não respondeu.", code: "meli_down" } });
    const detail = await open({ itemId: "MLB1000002" });
    await detail.getByRole("tab", { name: "Histórico" }).click();
    await detail.getByRole("button", { name: "Inspecionar no Mercado Livre" }).click();
    for (const message of ["Histórico fora do ar.", "Buybox fora do ar.", "Mercado Livre não respondeu."]) {
      await throughRetries(page(detail), detail.getByRole("alert").filter({ hasText: message }));
    }
  });
});

describe("detail answers the screen cannot fully read", () => {
  const INVALID = "A API retornou uma resposta inválida.";
  const LEFT_OUT_ONE = "1 registro ficou de fora porque veio incompleto do servidor.";
  type Body = Record<string, any>;

  it("mistyped figures are dashes, rows without an id are left out and said, a history that is not a record fails alone", async ({ open, panel }) => {
    const proposals = (panel.state as unknown as { proposals: ProposalSeed[] }).proposals;
    proposals.push({ id: "p-price", status: "pending", accountId: "acc-1", targetId: "MLB1000001", operationType: "listing.price.update", riskLevel: "high", expiresAt: "2026-12-10T15:00:00Z" });
    panel.malformOn("GET", `${ACC}/listings/pending-proposals`, (body: Body) => {
      body.byItem.MLB1000001?.push({ operationType: "listing.pause", riskLevel: "normal" });
      return body;
    });
    panel.malformOn("GET", `${ACC}/listings/MLB1000001/detail`, (body: Body) => {
      body.traffic.grossRevenue = "3799,62";
      body.ads.roas = { value: 4.61 };
      body.siblings.items.push({ title: "Irmão sem id", price: 10 });
      body.promotions = { ...body.promotions, items: null };
      return body;
    });
    panel.malformOn("GET", "/api/admin/analytics/listing-history", (body: Body) => [body]);
    const detail = await open({ itemId: "MLB1000001" });

    const pending = section(detail, "pending");
    await pending.locator("[data-proposal=p-price]").waitFor();
    expect(await pending.locator("[data-proposal]").count()).toBe(1);
    await pending.getByText(LEFT_OUT_ONE).waitFor();
    expect(await figure(section(detail, "traffic"), "Faturamento (bruto)").textContent()).toBe("—");
    expect(await figure(section(detail, "traffic"), "Visitas no período").textContent()).toBe("1.520");
    expect(await figure(section(detail, "ads"), "ROAS").textContent()).toBe("—");
    const siblings = section(detail, "siblings");
    await siblings.getByRole("row", { name: /MLB1000062/ }).waitFor();
    expect(await siblings.getByText("Irmão sem id").count()).toBe(0);
    await siblings.getByText(LEFT_OUT_ONE).waitFor();
    await section(detail, "promotions").getByText("Nenhuma promoção ativa encontrada na última leitura.").waitFor();
    expect(await detail.innerText()).not.toMatch(/NaN|undefined|\[object Object\]/);

    await detail.getByRole("tab", { name: "Histórico" }).click();
    await section(detail, "daily").getByText(INVALID).waitFor();
    await section(detail, "inspection").getByRole("button", { name: "Inspecionar no Mercado Livre" }).waitFor();
    await page(detail).getByRole("navigation", { name: "Navegação principal" }).waitFor();
    expect(await page(detail).locator("[data-render-error]").count()).toBe(0);
  });
});
