// The two campaign screens of promotions against the stand-in panel: a campaign's detail with its
// impact, items and item proposals, and an available campaign with its candidates and the batch
// proposal (one per candidate, a few at a time, each with a key of its own).
import type { Locator, Page } from "playwright-core";
import type { PanelServer } from "../../../tests/fakes/panel/server.mjs";
import { describe, expect, it as base } from "../support/fixture";

const CLOCK = "2026-12-05T13:50:00Z";
const WHY = "Desconto dentro da margem e prazo bom.";
const ITEM_PROPOSALS = "/api/admin/accounts/acc-1/promotion-item-proposals";

const it = base.extend("open", async ({ openPage, distServer }) => async (path: string, timezoneId?: string): Promise<Page> => {
  const { page } = await openPage({
    server: distServer,
    user: "ana",
    timezoneId,
    clock: CLOCK,
    context: { serviceWorkers: "block", reducedMotion: "reduce", viewport: { width: 1600, height: 1000 } },
  });
  await page.goto(distServer.origin + path);
  return page;
});

const plain = (text: string | null) => (text ?? "").replace(/\u00a0/g, " ");
const texts = async (locator: Locator) => (await locator.allTextContents()).map(plain);
const text = async (locator: Locator) => plain(await locator.textContent());
const itemPosts = (panel: PanelServer) => panel.requests.filter((r) => r.method === "POST" && r.path === ITEM_PROPOSALS).map((r) => r.body as Record<string, unknown>);
const toast = (page: Page, words: string) => page.locator("[data-toast]", { hasText: words });

describe("a campaign's detail", () => {
  it.for(["America/Sao_Paulo", "UTC"])("in %s: header, impact and items, with the id encoded on the way", async (timezoneId, { open, panel }) => {
    const page = await open("/promotions/campaigns/DEAL%2377", timezoneId);
    const header = page.locator("header").first();
    await header.locator("h1", { hasText: "DEAL#77" }).waitFor();
    // Dates read from their text, never moved by the time zone.
    expect(await text(header.locator("p.font-mono"))).toBe("LOJACENTRO · MELI 123456789 · DEAL#77 · DEAL · DOD_PLUS · 20 de dezembro de 2026 – 10 de janeiro de 2027");
    await header.getByText("Ativa").waitFor();
    expect(panel.requests.some((r) => r.path === "/api/admin/accounts/acc-1/promotion-campaigns/DEAL%2377/items")).toBe(true);
    await page.locator("[data-campaign-impact]").getByText("Impacto ainda não medido").waitFor();
    expect(panel.requests.some((r) => r.path === "/api/admin/accounts/acc-1/promotion-impact/DEAL%2377")).toBe(true);
  });

  it("shows discounts, costs and a missing title; edits an item's price with Brazilian numbers", async ({ open, panel }) => {
    const page = await open("/promotions/campaigns/SELLER-1001");
    const items = page.locator("[data-campaign-items]");
    await items.locator("tbody tr").first().waitFor();
    expect(await texts(items.locator("tbody tr td:nth-child(3)"))).toEqual(["15,0% (R$ 30,00)", "R$ 8,00", "10,0%"]);
    expect(await text(items.locator("tbody tr").nth(1).locator("td").first())).toContain("Sem título sincronizado");
    expect(await text(items.locator("tbody tr").first().locator("td:last-child"))).toBe("R$ 45,50");
    expect(await text(items.locator("tbody tr").nth(1).locator("td:last-child .text-warning"))).toBe("Sem custo cadastrado para este item.");
    // A row without an id opens nothing.
    expect(await items.locator("tbody tr").nth(2).getByRole("button").count()).toBe(0);
    await page.locator("[data-campaign-impact] [data-impact=measured]").waitFor();

    await items.locator('[data-item-row="MLB1001"]').press("Enter");
    const edit = page.locator('[data-item-actions="MLB1001"] [data-proposal-form="Editar promoção deste item"]');
    await edit.getByText("Editar o preço com desconto deste anúncio nesta promoção (SELLER-1001).").waitFor();
    await edit.getByLabel("Preço com desconto", { exact: true }).fill("1.500");
    await edit.getByLabel("Preço com desconto máximo (opcional)").fill("1.600,50");
    await edit.getByLabel("Por que essa mudança?").fill(WHY);
    await edit.getByRole("button", { name: "Criar proposta" }).click();
    await edit.getByText("Preço com desconto máximo não pode ser maior que o preço com desconto.").waitFor();
    await edit.getByLabel("Preço com desconto máximo (opcional)").fill("1.400,50");
    await edit.getByRole("button", { name: "Criar proposta" }).click();
    await edit.locator("[data-proposal-result]").waitFor();
    const [sent] = itemPosts(panel);
    expect(sent).toMatchObject({ operationType: "promotion.item.indicate", itemId: "MLB1001", promotionId: "SELLER-1001", dealPrice: 1500, topDealPrice: 1400.5, rationale: WHY });
    expect(sent.idempotencyKey).toMatch(/^promotion-item-indicate:MLB1001:SELLER-1001:\d+$/);
  });

  it("removes an item from every promotion only after the confirmation", async ({ open, panel }) => {
    const page = await open("/promotions/campaigns/SELLER-1001");
    await page.locator('[data-item-row="MLB1002"]').click();
    const form = page.locator('[data-item-actions="MLB1002"] [data-proposal-form="Remover de todas as promoções"]');
    await form.getByLabel("Por que remover?").fill("Margem negativa em todas as campanhas.");
    await form.getByRole("button", { name: "Remover de todas as promoções" }).click();
    await form.getByText(/^Tem certeza\? A proposta ainda depende de aprovação humana, mas depois de aprovada o item sai de TODAS/).waitFor();
    expect(itemPosts(panel)).toEqual([]);
    await form.getByRole("button", { name: "Confirmar remoção" }).click();
    await form.locator("[data-proposal-result]").waitFor();
    const [sent] = itemPosts(panel);
    expect(sent).toMatchObject({ operationType: "promotion.item.remove_all", itemId: "MLB1002" });
    expect(sent.idempotencyKey).toMatch(/^promotion-item-remove-all:MLB1002:\d+$/);
  });
});

describe("an available campaign", () => {
  it("shows which candidates can be chosen, their discount range, price and co-financing", async ({ open }) => {
    const page = await open("/promotions/available-campaigns/DEAL%2377");
    const header = page.locator("header").first();
    await header.locator("h1", { hasText: "Oferta do Mercado Livre" }).waitFor();
    expect(await text(header.locator("p.font-mono"))).toBe("LOJACENTRO · MELI 123456789 · 20 de dezembro de 2026 – 10 de janeiro de 2027");
    const rows = page.locator("[data-candidates] tbody tr");
    await rows.first().waitFor();
    // Only candidates: the item already in the campaign is not offered.
    expect(await rows.count()).toBe(8);
    expect(await texts(rows.locator("[data-discount-range]"))).toEqual([
      "10,00% a 25,00%",
      "10,00% (definido pelo Mercado Livre)",
      "A partir de 10,00%",
      "Até 25,00%",
      "—",
      "—",
      "—",
      "—",
    ]);
    expect(await text(rows.nth(1).locator("[data-suggested-price]"))).toBe("R$ 90,00já definido pela MELI");
    expect(await text(rows.first().locator("[data-cofinancing]"))).toBe("Mercado Livre paga parteO Mercado Livre paga 5,00% do desconto · você paga 10,00%");
    expect(await text(rows.nth(2).locator("[data-cofinancing]"))).toBe("Você paga 10,00% do desconto");
    const blocked = page.locator("[data-candidates] input[data-blocked]");
    expect(await blocked.count()).toBe(2);
    expect(await blocked.evaluateAll((list) => list.map((b) => (b as HTMLInputElement).disabled && b.getAttribute("title")))).toEqual([
      "Promoção de preço sem preço sugerido: aceite este item no Seller Center por enquanto.",
      "Sem ID do anúncio: não dá para propor este item por aqui.",
    ]);
    await page.locator("[data-blocked-note]").waitFor();
    expect(await text(page.locator("[data-selection-count]"))).toBe("0 de 6 disponíveis selecionados");
    expect(await page.locator("[data-batch-form]").getByRole("button", { name: "Propor entrada" }).isDisabled()).toBe(true);
  });

  it("proposes a batch of three where one fails, each with its own key, and clears the selection", async ({ open, panel }) => {
    const page = await open("/promotions/available-campaigns/DEAL%2377");
    const table = page.locator("[data-candidates]");
    for (const title of ["Cadeira gamer", "Mesa dobrável", "Luminária de mesa"]) await table.getByLabel(`Selecionar ${title}`).check();
    const form = page.locator("[data-batch-form]");
    await form.getByRole("button", { name: "Propor entrada para 3 itens" }).click();
    await form.getByText("Justifique a mudança com 10 a 1000 caracteres.").waitFor();
    expect(itemPosts(panel)).toEqual([]);
    await form.getByLabel("Por que entrar agora?").fill(WHY);
    const pendingBefore = panel.requests.filter((r) => r.path.startsWith("/api/admin/proposals/pending")).length;
    await form.getByRole("button", { name: "Propor entrada para 3 itens" }).click();
    await toast(page, "1 de 3 propostas não foram criadas.").waitFor();
    await toast(page, "Veja o detalhe de cada item abaixo.").waitFor();
    const outcomes = form.locator("[data-batch-outcomes]");
    expect(await texts(outcomes.locator("[data-batch-outcome] > [data-tone]"))).toEqual(["Proposta criada", "Proposta criada", "Erro"]);
    await outcomes.getByText("2 proposta(s) criada(s)").waitFor();
    await outcomes.getByText("1 com erro").waitFor();
    await outcomes.locator('[data-batch-outcome="MLB2003"]').getByText("O item não está mais elegível para esta promoção.").waitFor();
    expect(await text(page.locator("[data-selection-count]"))).toBe("0 de 6 disponíveis selecionados");
    await expect.poll(() => panel.requests.filter((r) => r.path.startsWith("/api/admin/proposals/pending")).length).toBeGreaterThan(pendingBefore);

    const sent = itemPosts(panel);
    expect(sent.map((b) => b.itemId).sort()).toEqual(["MLB2001", "MLB2002", "MLB2003"]);
    const byItem = Object.fromEntries(sent.map((b) => [b.itemId as string, b]));
    // A price only where the marketplace set none with an offer.
    expect(byItem.MLB2001).toMatchObject({ operationType: "promotion.item.indicate", promotionId: "DEAL#77", promotionType: "DEAL", dealPrice: 170, rationale: WHY });
    expect(byItem.MLB2002).not.toHaveProperty("dealPrice");
    for (const [itemId, body] of Object.entries(byItem)) {
      expect(body.idempotencyKey).toMatch(new RegExp(`^promotion\\.item\\.indicate:batch:DEAL#77:${itemId}:\\d+:[0-9a-z]{6}$`));
    }
    expect(new Set(sent.map((b) => b.idempotencyKey)).size).toBe(3);
  });

  it("sends the failed item again with the key it had", async ({ open, panel }) => {
    const page = await open("/promotions/available-campaigns/DEAL%2377");
    const table = page.locator("[data-candidates]");
    const form = page.locator("[data-batch-form]");
    await form.getByLabel("Por que entrar agora?").fill(WHY);
    await table.getByLabel("Selecionar Luminária de mesa").check();
    await form.getByRole("button", { name: "Propor entrada para 1 item" }).click();
    await toast(page, "1 de 1 propostas não foram criadas.").waitFor();
    (panel.state as unknown as { promotionFailingItems: string[] }).promotionFailingItems = [];
    await table.getByLabel("Selecionar Luminária de mesa").check();
    await form.getByRole("button", { name: "Propor entrada para 1 item" }).click();
    await toast(page, "1 proposta criada.").waitFor();
    const [first, second] = itemPosts(panel);
    expect(second.idempotencyKey).toBe(first.idempotencyKey);
  });

  it("sends at most four proposals at a time", async ({ open, panel }) => {
    const page = await open("/promotions/available-campaigns/DEAL%2377");
    const table = page.locator("[data-candidates]");
    await table.getByLabel("Selecionar todos os itens disponíveis para propor em lote").check();
    const form = page.locator("[data-batch-form]");
    expect(await text(page.locator("[data-selection-count]"))).toBe("6 de 6 disponíveis selecionados");
    await form.getByLabel("Por que entrar agora?").fill(WHY);
    const release = panel.holdOn("POST", ITEM_PROPOSALS);
    await form.getByRole("button", { name: "Propor entrada para 6 itens" }).click();
    await form.getByRole("button", { name: "Enviando…" }).waitFor();
    await expect.poll(() => itemPosts(panel).length).toBe(4);
    // Nothing more leaves while those four are on their way.
    await page.waitForTimeout(500);
    expect(itemPosts(panel)).toHaveLength(4);
    release();
    await toast(page, "1 de 6 propostas não foram criadas.").waitFor();
    expect(itemPosts(panel)).toHaveLength(6);
  });

  it("shows the empty candidates and the failure of the items", async ({ open, panel }) => {
    const page = await open("/promotions/available-campaigns/LIGHT-5");
    await page.getByText("Nenhum item pré-aprovado esperando decisão").waitFor();
    panel.failOn("GET", "/api/admin/accounts/acc-1/promotion-campaigns/SMART-9/items", { status: 403, body: { message: "Sem acesso a esta campanha.", code: "forbidden" } });
    await page.goto(new URL("/promotions/available-campaigns/SMART-9", page.url()).toString());
    await page.getByText("Sem acesso a esta campanha.").waitFor();
  });
});

describe("answers the campaign screens cannot fully read", () => {
  const A = "/api/admin/accounts/acc-1";
  const LEFT_OUT_ONE = "1 registro ficou de fora porque veio incompleto do servidor.";
  // What a screen must never draw from a field it could not read.
  const UNREADABLE = /NaN|undefined|\[object Object\]/;
  type Body = Record<string, any>;

  it("a campaign's detail: without a readable campaign the header is its id; mistyped prices and totals are dashes; items without a record are counted", async ({ open, panel }) => {
    panel.malformOn("GET", `${A}/promotion-campaigns/SELLER-1001/items`, (body: Body) => {
      body.campaign = "Natal Loja Centro";
      body.items[0].originalPrice = "200";
      body.items.push(7);
      return body;
    });
    panel.malformOn("GET", `${A}/promotion-impact/SELLER-1001`, (body: Body) => {
      body.totals = null;
      body.items[0].unitsDuring = "30";
      body.items.push({ unitsBefore: 1 });
      return body;
    });
    const page = await open("/promotions/campaigns/SELLER-1001");
    await page.locator("header").first().locator("h1", { hasText: "SELLER-1001" }).waitFor();
    const items = page.locator("[data-campaign-items]");
    await items.locator('[data-item-row="MLB1001"]').waitFor();
    expect(await text(items.locator("tbody tr").first().locator("td").nth(1))).toBe("—");
    await items.getByText(LEFT_OUT_ONE).waitFor();

    const impact = page.locator("[data-campaign-impact]");
    await impact.locator("[data-impact=measured]").waitFor();
    expect(await texts(impact.locator("[data-impact-totals] tbody td"))).toEqual(["—", "—", "sem base anterior", "—", "—", "sem base anterior"]);
    await impact.getByText(LEFT_OUT_ONE).waitFor();
    await page.getByRole("link", { name: "← Promoções" }).waitFor();
    await page.getByRole("navigation", { name: "Navegação principal" }).waitFor();
    expect(await page.locator('[data-screen="promotion-campaign"]').innerText()).not.toMatch(UNREADABLE);
  });

  it("an available campaign: a suggested price as text offers no box, and a candidate that is no record is counted", async ({ open, panel }) => {
    panel.malformOn("GET", `${A}/promotion-campaigns/DEAL%2377/items`, (body: Body) => {
      body.campaign.promotionType = 5;
      body.items.find((i: Body) => i.itemId === "MLB2001").suggestedDiscountedPrice = "170";
      body.items.push("MLB2999");
      return body;
    });
    const page = await open("/promotions/available-campaigns/DEAL%2377");
    await page.locator("header").first().locator("h1", { hasText: "Tipo não informado" }).waitFor();
    const candidates = page.locator("[data-candidates]");
    await candidates.locator("tbody tr").first().waitFor();
    expect(await candidates.getByLabel("Selecionar Cadeira gamer").isDisabled()).toBe(true);
    expect(await candidates.getByLabel("Selecionar Mesa dobrável").isDisabled()).toBe(false);
    expect(await text(candidates.locator("tbody tr").first().locator("[data-suggested-price]"))).toBe("—");
    await candidates.getByText(LEFT_OUT_ONE).waitFor();
    expect(await text(page.locator("[data-selection-count]"))).toBe("0 de 5 disponíveis selecionados");
    await page.getByRole("navigation", { name: "Navegação principal" }).waitFor();
    expect(await page.locator('[data-screen="available-campaign"]').innerText()).not.toMatch(UNREADABLE);
  });
});
