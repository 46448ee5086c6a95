// The listings catalogue of the built page in Chromium against the stand-in panel: the fee warm-up,
// the channel occupancy, the table with its margin badges, filters, server sort, paging and export,
// the deep link and its not-found block, and their failures. Dates (the stale fee) are checked in
// São Paulo and in UTC at a fixed clock.
import type { Locator, Page } from "playwright-core";
import type { PanelServer } from "../../../tests/fakes/panel/server.mjs";
import { describe, expect, it as base, throughRetries } from "../support/fixture";

const CLOCK = "2026-12-10T12:00:00Z";
const ZONES = ["America/Sao_Paulo", "UTC"] as const;
const ACC = "/api/admin/accounts/acc-1";
const HOUR = 3_600_000;

interface OpenOptions {
  path?: string;
  timezoneId?: (typeof ZONES)[number];
  // A read the catalogue waits for fails: the wait runs through its retries.
  failing?: boolean;
}

const it = base.extend("open", async ({ openScreen }) => async ({ path = "/anuncios", timezoneId = "America/Sao_Paulo", failing }: OpenOptions = {}): Promise<Page> => {
  const page = await openScreen(path, { timezoneId, clock: CLOCK, viewport: { width: 1600, height: 1000 }, acceptDownloads: true });
  page.setDefaultTimeout(8000);
  const done = page.locator("[data-catalogue] table, [data-catalogue] [data-state]").first();
  if (failing) await throughRetries(page, done);
  else await done.waitFor();
  return page;
});

const catalogue = (page: Page) => page.locator("[data-catalogue]");
const row = (page: Page, itemId: string) => catalogue(page).locator(`tbody tr:has([data-listing="${itemId}"])`);
const marginCell = (page: Page, itemId: string) => row(page, itemId).locator("td").last();
const gets = (panel: PanelServer, path: string) => panel.requests.filter((r) => r.method === "GET" && r.path.split("?")[0] === path);
const costs = (panel: PanelServer) => (panel.state as unknown as { productCosts: Record<string, Record<string, unknown>> }).productCosts;

async function download(page: Page, button: Locator): Promise<{ name: string; text: string }> {
  const [file] = await Promise.all([page.waitForEvent("download"), button.click()]);
  const chunks: Buffer[] = [];
  for await (const chunk of (await file.createReadStream())!) chunks.push(chunk as Buffer);
  return { name: file.suggestedFilename(), text: Buffer.concat(chunks).toString("utf8") };
}

const listing = (itemId: string, price: number | undefined, categoryId: string | null, listingTypeId: string | null = "gold_pro") => ({
  itemId,
  title: `Anúncio ${itemId}`,
  status: "active",
  availableQuantity: 5,
  fulfillment: false,
  logisticType: "drop_off",
  catalogListing: false,
  categoryId,
  listingTypeId,
  ...(price === undefined ? {} : { price }),
});

const fee = (categoryId: string, percentageFee: number, fixedFee: number, priceProbed: number | null, fetchedAt: string | null) => ({
  categoryId,
  listingTypeId: "gold_pro",
  fee: { percentageFee, fixedFee, priceProbed, fetchedAt },
});

const cost = (itemId: string, unitCost: number, taxRate?: number) => ({ itemId, unitCost, ...(taxRate === undefined ? {} : { taxRate }), currencyId: "BRL", source: "manual" });

describe("listings catalogue", () => {
  it("the fixture catalogue: warm-up card, occupancy, badges, and the requests it makes", async ({ open, panel }) => {
    const page = await open();
    await page.getByText("Margem calculada em 82 de 120 anúncios da conta").waitFor();
    await page.locator("[data-fee-warm-up]").getByRole("link", { name: "Financeiro" }).waitFor();
    const occupancy = page.locator("[data-occupancy]");
    await occupancy.getByText("120 anúncios da conta").waitFor();
    expect(await occupancy.getByRole("img").getAttribute("aria-label")).toBe("Full: 17%, Flex: 0%, Coleta: 83%, Não informado: 0%");
    expect(await occupancy.locator("[data-segment]").evaluateAll((s) => s.map((e) => e.getAttribute("data-segment")))).toEqual(["full", "coleta"]);
    expect(await occupancy.locator("[data-segment=coleta]").getAttribute("title")).toBe("Coleta: 100 (83,3%) — Coleta (retirada): 100");
    await occupancy.getByText("Contagem de todos os anúncios sincronizados da conta, sem o filtro aplicado.").waitFor();

    // MLB1000004: cost without tax rate, fee probed at 20 for a price of 66.
    await marginCell(page, "MLB1000004").getByText("Preço mudou desde a tarifa").waitFor();
    await marginCell(page, "MLB1000004").getByText("sem imposto").waitFor();
    await marginCell(page, "MLB1000002").getByText("Falta custo").waitFor();
    // No category (MLB1000008), and no price (MLB1000010).
    await marginCell(page, "MLB1000008").getByText("Falta tarifa").waitFor();
    await marginCell(page, "MLB1000010").getByText("Sem preço").waitFor();
    expect(await row(page, "MLB1000010").locator("td").nth(5).textContent()).toBe("—");
    await row(page, "MLB1000011").getByText("Outro tipo").waitFor();
    await row(page, "MLB1000002").getByText("Catálogo").waitFor();
    await row(page, "MLB1000001").getByText("Full", { exact: true }).waitFor();
    await page.getByText("1–50 de 120").waitFor();

    expect(gets(panel, `${ACC}/listings`).map((r) => r.query)).toEqual([{ limit: "50", offset: "0" }]);
    expect(gets(panel, `${ACC}/product-costs`)).toHaveLength(1);
    expect(gets(panel, `${ACC}/pricing/category-fees`)).toHaveLength(1);
    const pending = gets(panel, `${ACC}/listings/pending-proposals`);
    expect(pending.map((r) => (r.query.itemIds as string).split(",").length)).toEqual([50]);
    expect((pending[0].query.itemIds as string).split(",")[0]).toBe("MLB1000001");
  });

  for (const zone of ZONES) {
    it(`in ${zone}: margin, its flags and the fee's age at a fixed clock`, async ({ open, panel }) => {
      const now = Date.parse(CLOCK);
      panel.script("GET", `${ACC}/listings`, [
        {
          status: 200,
          body: {
            listings: [
              listing("MLB-EX", 100, "C-EX"),
              listing("MLB-50", 70, "C-50"),
              listing("MLB-60", 70, "C-60"),
              listing("MLB-NOPRICE", undefined, "C-EX"),
              listing("MLB-NOTAX", 100, "C-EX"),
              listing("MLB-OLD", 100, "C-OLD"),
            ],
            totals: { matched: 6 },
            pagination: { offset: 0, limit: 50, returned: 6, nextOffset: null },
          },
        },
      ]);
      panel.script("GET", `${ACC}/pricing/category-fees`, [
        {
          status: 200,
          body: {
            coverage: { listingsWithFee: 6, listingsTotal: 6 },
            pairs: [
              fee("C-EX", 16, 5, 100, new Date(now - 7 * 24 * HOUR + HOUR).toISOString()),
              fee("C-50", 16, 5, 50, null),
              fee("C-60", 16, 5, 60, null),
              fee("C-OLD", 16, 5, 100, new Date(now - 7 * 24 * HOUR - HOUR).toISOString()),
            ],
          },
        },
      ]);
      costs(panel)["acc-1"] = Object.fromEntries(
        [cost("MLB-EX", 40, 6), cost("MLB-50", 40, 6), cost("MLB-60", 40, 6), cost("MLB-NOPRICE", 40, 6), cost("MLB-NOTAX", 40), cost("MLB-OLD", 40, 6)].map((c) => [c.itemId, c]),
      );
      const page = await open({ timezoneId: zone });
      const example = marginCell(page, "MLB-EX");
      await example.getByText("R$\u00a033,00").waitFor();
      await example.getByText("33,0%").waitFor();
      expect(await example.locator("[data-tone]").count()).toBe(0);
      await marginCell(page, "MLB-50").getByText("Preço mudou desde a tarifa").waitFor();
      await marginCell(page, "MLB-60").getByText("R$\u00a09,60").waitFor();
      expect(await marginCell(page, "MLB-60").getByText("Preço mudou desde a tarifa").count()).toBe(0);
      // No price: no loss drawn, just the badge.
      const noPrice = marginCell(page, "MLB-NOPRICE");
      await noPrice.getByText("Sem preço").waitFor();
      expect(await noPrice.getByText("R$").count()).toBe(0);
      await marginCell(page, "MLB-NOTAX").getByText("R$\u00a039,00").waitFor();
      await marginCell(page, "MLB-NOTAX").getByText("sem imposto").waitFor();
      await marginCell(page, "MLB-OLD").getByText("Tarifa pode estar velha").waitFor();
      expect(await example.getByText("Tarifa pode estar velha").count()).toBe(0);

      const file = await download(page, page.getByRole("button", { name: "Exportar página" }));
      expect(file.name).toBe("catalogo-anuncios-loja-centro-extraido-2026-12-10.csv");
      const lines = file.text.replace(/^\uFEFF/, "").trim().split(/\r?\n/);
      expect(lines[0]).toBe("Anúncio;Canal;Status;Proposta;Preço;Tipo de anúncio;Estoque;Margem");
      expect(lines[1]).toBe("MLB-EX;Mercado Livre;Ativo;;100;Premium;5 un. — Tradicional — Coleta (agência);R$\u00a033,00 (33,0%)");
      expect(lines[4]).toContain(";sem preço");
      expect(lines[5]).toContain(";R$\u00a039,00 (39,0%) — sem imposto");
    });
  }

  it("status filter, applied search, server sort and paging", async ({ open, panel }) => {
    const page = await open();
    await page.getByText("1–50 de 120").waitFor();
    await page.getByRole("button", { name: "Próxima" }).click();
    await page.getByText("51–100 de 120").waitFor();
    await page.getByRole("button", { name: /^Preço/ }).click();
    await page.getByText("1–50 de 120").waitFor();
    await page.getByRole("button", { name: /^Preço/ }).click();
    await page.getByRole("button", { name: /^Anúncio/ }).click();
    await page.getByLabel("Filtrar por status").selectOption("paused");
    await page.getByLabel("Buscar por MLB, SKU ou título").fill("  Produto de teste 1  ");
    expect(gets(panel, `${ACC}/listings`).some((r) => r.query.search)).toBe(false);
    await page.getByRole("button", { name: "Buscar", exact: true }).click();
    await expect.poll(() => gets(panel, `${ACC}/listings`).at(-1)!.query).toEqual({ status: "paused", search: "Produto de teste 1", limit: "50", offset: "0", sortBy: "title", sortDir: "asc" });
    expect(gets(panel, `${ACC}/listings`).map((r) => [r.query.offset, r.query.sortBy, r.query.sortDir])).toEqual([
      ["0", undefined, undefined],
      ["50", undefined, undefined],
      ["0", "price", "asc"],
      ["0", "price", "desc"],
      ["0", "title", "asc"],
      ["0", "title", "asc"],
      ["0", "title", "asc"],
    ]);
    expect(await page.getByRole("button", { name: /^Anúncio/ }).getAttribute("data-sort")).toBe("asc");
    await page.getByLabel("Buscar por MLB, SKU ou título").fill("nada-casa-isto");
    await page.getByRole("button", { name: "Buscar", exact: true }).click();
    await page.getByText("Nenhum anúncio encontrado").waitFor();
    await page.getByText("Nenhum anúncio da conta casa com o filtro aplicado.").waitFor();
  });

  it("the deep link fills the search, opens the listing, and the address follows the open row", async ({ open, panel }) => {
    const page = await open({ path: "/anuncios?itemId=MLB1000001" });
    expect(await page.getByLabel("Buscar por MLB, SKU ou título").inputValue()).toBe("MLB1000001");
    expect(gets(panel, `${ACC}/listings`)[0].query).toEqual({ search: "MLB1000001", limit: "50", offset: "0" });
    await page.locator("[data-listing-detail=MLB1000001]").getByRole("tab", { name: "Agora", selected: true }).waitFor();
    await page.getByRole("button", { name: /^Recolher detalhe de / }).click();
    await expect.poll(() => page.url()).toMatch(/\/anuncios$/);
    const historyLength = await page.evaluate(() => history.length);
    await page.getByRole("button", { name: /^Expandir detalhe de / }).click();
    await expect.poll(() => new URL(page.url()).search).toBe("?itemId=MLB1000001");
    expect(await page.evaluate(() => history.length)).toBe(historyLength);
  });

  it("a row's pending-proposal badge opens its detail", async ({ open, panel }) => {
    (panel.state as unknown as { proposals: Record<string, unknown>[] }).proposals.push({
      id: "p-stock",
      status: "pending",
      accountId: "acc-1",
      targetId: "MLB1000003",
      operationType: "inventory.stock.update",
      riskLevel: "normal",
      expiresAt: "2026-12-11T12:00:00Z",
    });
    const page = await open();
    const badge = row(page, "MLB1000003").getByRole("button", { name: "Proposta pendente" });
    expect(await badge.getAttribute("title")).toContain("Aprovações");
    expect(await row(page, "MLB1000004").locator("td").nth(4).textContent()).toBe("—");
    await badge.click();
    await page.locator("[data-listing-detail=MLB1000003] [data-detail-section=pending]").getByRole("heading", { name: "Proposta pendente" }).waitFor();
    await expect.poll(() => new URL(page.url()).search).toBe("?itemId=MLB1000003");
  });

  it("a pasted listing address stays one search value", async ({ open, panel }) => {
    const pasted = "https://produto.mercadolivre.com.br/MLB-1000001-cadeira?x=1&y=2#foto";
    await open({ path: `/anuncios?itemId=${encodeURIComponent(pasted)}` });
    expect(gets(panel, `${ACC}/listings`)[0].query).toEqual({ search: pasted, limit: "50", offset: "0" });
  });

  it("a linked listing the account does not have: the not-found block and its way back", async ({ open, panel }) => {
    const page = await open({ path: "/anuncios?itemId=MLB1" });
    await page.getByText("Anúncio MLB1 não encontrado nesta conta").waitFor();
    await page.getByText("Ele pode ter sido excluído, ou pertencer a outra conta.").waitFor();
    await page.getByRole("button", { name: "Ver o catálogo inteiro" }).click();
    await page.getByText("1–50 de 120").waitFor();
    expect(new URL(page.url()).search).toBe("");
    expect(await page.getByLabel("Buscar por MLB, SKU ou título").inputValue()).toBe("");
    expect(gets(panel, `${ACC}/listings`).map((r) => r.query.search ?? null)).toEqual(["MLB1", null]);
  });

  it("the fee warm-up: the answer, the refreshed coverage; a refusal in the card and a toast", async ({ open, panel }) => {
    const page = await open();
    const card = page.locator("[data-fee-warm-up]");
    await card.getByRole("button", { name: "Buscar tarifas que faltam" }).click();
    await card.getByText("Consulta concluída: 2 categoria(s) nova(s), 5 já estavam atualizadas, 1 não puderam ser consultadas.").waitFor();
    await expect.poll(() => gets(panel, `${ACC}/pricing/category-fees`).length).toBe(2);
    expect(panel.requests.filter((r) => r.method === "POST" && r.path === `${ACC}/pricing/warm-category-fees`)).toHaveLength(1);

    panel.failOn("POST", `${ACC}/pricing/warm-category-fees`, { status: 429, body: { message: "Muitas consultas ao Mercado Livre; tente em um minuto.", code: "rate_limited" } });
    await card.getByRole("button", { name: "Buscar tarifas que faltam" }).click();
    await card.getByText("Muitas consultas ao Mercado Livre; tente em um minuto.").waitFor();
    await page.locator("[data-toast]").getByText("Aquecimento de tarifas: Muitas consultas ao Mercado Livre; tente em um minuto.").waitFor();
  });

  it("an account without listings", async ({ open, panel }) => {
    const state = panel.state as unknown as { accounts: { id: string }[] };
    state.accounts = state.accounts.filter((a) => a.id === "acc-2");
    const page = await open();
    await page.getByText("Esta conta ainda não tem anúncios sincronizados.").waitFor();
    await page.getByText("Nenhum anúncio sincronizado ainda.").waitFor();
    await page.getByText("Margem calculada em 0 de 0 anúncios da conta").waitFor();
    // No page, no pending-proposal request.
    expect(gets(panel, "/api/admin/accounts/acc-2/listings/pending-proposals")).toHaveLength(0);
  });

  it.for([
    ["listings", `${ACC}/listings`],
    ["product costs", `${ACC}/product-costs`],
  ] as const)("a failure of the %s shows its error block", async ([, path], { open, panel }) => {
    panel.failOn("GET", path, { status: 500, body: { message: "Banco indisponível.", code: "db_down" } });
    const page = await open({ failing: true });
    await catalogue(page).getByRole("alert").getByText("Banco indisponível.").waitFor();
    await catalogue(page).getByText("500 · db_down").waitFor();
  });

  it("a failed fee read is said, not shown as fees that are missing", async ({ open, panel }) => {
    panel.failOn("GET", `${ACC}/pricing/category-fees`, { status: 500, body: { message: "Tarifas indisponíveis.", code: "fees_down" } });
    // The catalogue waits for the fees too.
    const page = await open({ failing: true });
    await page.getByRole("alert").getByText("Tarifas indisponíveis.").waitFor();
    expect(await page.locator("[data-fee-warm-up]").count()).toBe(0);
    await row(page, "MLB1000001").waitFor();
  });
});

describe("catalogue answers the screen cannot fully read", () => {
  const INVALID = "A API retornou uma resposta inválida.";
  type Body = Record<string, any>;

  it("a fee answer that is not a record fails alone; mistyped fields read as absent; a listing without its id is left out", async ({ open, panel }) => {
    panel.malformOn("GET", `${ACC}/listings`, (body: Body) => {
      const byId = (id: string) => body.listings.find((l: Body) => l.itemId === id);
      byId("MLB1000002").price = "99,90";
      byId("MLB1000005").title = { text: "Título" };
      delete byId("MLB1000003").itemId;
      body.totals.byLogisticGroup.groups.full.count = "20";
      return body;
    });
    panel.malformOn("GET", `${ACC}/pricing/category-fees`, (body: Body) => [body]);
    panel.malformOn("GET", `${ACC}/listings/pending-proposals`, () => ({ byItem: [] }));
    const page = await open();

    await page.getByRole("alert").getByText(INVALID).waitFor();
    expect(await page.locator("[data-fee-warm-up]").count()).toBe(0);
    expect(await row(page, "MLB1000002").locator("td").nth(5).textContent()).toBe("—");
    expect(await row(page, "MLB1000005").locator("[data-listing]").innerText()).toContain("MLB1000005");
    expect(await row(page, "MLB1000003").count()).toBe(0);
    await catalogue(page).getByText("1 registro ficou de fora porque veio incompleto do servidor.").waitFor();
    await page.locator("[data-occupancy]").getByText("100 anúncios da conta").waitFor();
    expect(await catalogue(page).locator("[data-pending]").count()).toBe(0);

    await page.getByRole("navigation", { name: "Navegação principal" }).waitFor();
    expect(await page.locator("[data-render-error]").count()).toBe(0);
    expect(await page.locator('[data-screen="anuncios"]').innerText()).not.toMatch(/NaN|undefined|\[object Object\]/);
  });
});
