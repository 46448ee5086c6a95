// The orders screen of the built page in Chromium against the stand-in panel: the 13 columns with
// their coverage notes, paging and controls sent to the server, the favourite star before and after
// its answer, the row detail and its hand-over to the chat, the empty, failed and no-account
// states, and answers the screen cannot fully read.
import type { Page } from "playwright-core";
import type { PanelServer } from "../../../tests/fakes/panel/server.mjs";
import { describe, expect, it as base, throughRetries } from "../support/fixture";

const CLOCK = "2026-12-05T15:00:00Z";
const ORDERS = "/api/admin/accounts/acc-1/orders";

const it = base.extend("open", async ({ openScreen }) => (timezoneId?: string) =>
  openScreen("/vendas/pedidos", { clock: CLOCK, timezoneId, viewport: { width: 1500, height: 900 } }),
);

const screen = (page: Page) => page.locator('[data-screen="vendas-pedidos"]');
const row = (page: Page, orderId: string) => screen(page).locator("tr", { has: page.getByText(`#${orderId}`, { exact: true }) });
const orderGets = (panel: PanelServer) => panel.requests.filter((r) => r.method === "GET" && r.path.startsWith(`${ORDERS}?`));
const lastQuery = (panel: PanelServer) => orderGets(panel).at(-1)?.query;
const cells = (page: Page, orderId: string) => row(page, orderId).locator("td").allInnerTexts();

describe("orders", () => {
  for (const [timezoneId, when] of [
    ["America/Sao_Paulo", "04/12/2026, 14:45"],
    ["UTC", "04/12/2026, 17:45"],
  ] as const) {
    it(`shows each order's columns, with the moment in the local time (${timezoneId})`, async ({ open, panel }) => {
      const page = await open(timezoneId);
      await row(page, "2000000001").waitFor();
      const first = await cells(page, "2000000001");
      expect(first[1]).toContain("Fone de ouvido Bluetooth sem fio (+2)");
      expect(first[2]).toMatch(/#2000000001\s+Pago/i);
      expect(first[3]).toBe(when);
      expect(first[4]).toBe("Cartão de crédito · 3x");
      expect(first[5]).toMatch(/Full \(estoque no Mercado Livre\)\s+Full · Premium/);
      expect(first[10]).toBe("22,4%");
      // Installments of 1 show the payment type alone; a moment that is not a date shows as sent.
      expect((await cells(page, "2000000002"))[4]).toBe("Pix");
      expect((await cells(page, "2000000004"))[3]).toBe("ontem à tarde");
      expect((await cells(page, "2000000004"))[2]).toMatch(/em_disputa/i);
      expect(lastQuery(panel)).toEqual({ dateFrom: "2026-11-06", dateTo: "2026-12-05", limit: "25", offset: "0" });
    });
  }

  it("marks what is not covered: a dash with its note, and the incomplete cost under both profits", async ({ open }) => {
    const page = await open();
    const partial = row(page, "2000000002");
    await partial.waitFor();
    const freight = partial.locator("td").nth(6).getByRole("button");
    expect(await freight.innerText()).toBe("—");
    await freight.hover();
    const tip = page.getByRole("tooltip");
    await tip.getByText("Cobertura").waitFor();
    await tip.getByText("Nota").waitFor();
    await tip.getByText("Frete do vendedor ainda não conciliado para este pedido", { exact: false }).waitFor();
    expect(await partial.locator("td").nth(8).getByRole("button").getAttribute("data-note")).toBe("Alíquota incompleta para este pedido.");
    expect(await partial.locator("td").nth(9).getByRole("button").getAttribute("data-note")).toBe("Custo do MLB4012345712 não cadastrado.");
    expect(await partial.locator("td").nth(10).getByRole("button").getAttribute("data-note")).toBe("Sem Ads sincronizado para este pedido.");
    expect(await partial.locator("td").nth(11).getByRole("button").getAttribute("data-note")).toBe("Custo do MLB4012345712 não cadastrado.");
    expect(await partial.locator("[data-cost-incomplete]").allInnerTexts()).toEqual(["custo incompleto", "custo incompleto"]);
    // Fully covered figures carry neither note nor mark; missing economics leave dashes and the note.
    expect(await row(page, "2000000001").locator("[data-note], [data-cost-incomplete]").count()).toBe(0);
    const bare = await cells(page, "2000000003");
    expect(bare.slice(6, 12)).toEqual(["—", "—", "—", "—", "—", "—"]);
    expect(await row(page, "2000000003").locator("td").nth(9).getByRole("button").getAttribute("data-note")).toBe("Pedido ainda sem conciliação financeira.");
  });

  it("pages through the server and returns to the first page when a control changes", async ({ open, panel }) => {
    const page = await open();
    const nav = screen(page).getByRole("navigation", { name: "Paginação" }).first();
    await nav.getByText("Página 1 de 3").waitFor();
    await nav.getByRole("button", { name: "Próxima página" }).click();
    await nav.getByText("Página 2 de 3").waitFor();
    await nav.getByRole("button", { name: "Próxima página" }).click();
    await nav.getByText("Página 3 de 3").waitFor();
    expect(lastQuery(panel)?.offset).toBe("50");
    await screen(page).getByLabel("Só favoritas").check();
    await nav.getByText("Página 1 de 1").waitFor();
    expect(lastQuery(panel)).toMatchObject({ favoritesOnly: "true", offset: "0" });
    await screen(page).getByLabel("Filtrar por status").selectOption("cancelled");
    await screen(page).getByLabel("Filtrar por forma de envio").selectOption("drop_off");
    await screen(page).getByLabel("Filtrar por modalidade").selectOption("tradicional");
    await expect.poll(() => lastQuery(panel)).toEqual({
      dateFrom: "2026-11-06",
      dateTo: "2026-12-05",
      status: "cancelled",
      shippingMethod: "drop_off",
      modality: "tradicional",
      favoritesOnly: "true",
      limit: "25",
      offset: "0",
    });
    await row(page, "2000000002").waitFor();
    await screen(page).getByLabel("Filtrar por status").selectOption("confirmed");
    await screen(page).getByText("Nenhuma venda do período casa com os filtros ativos.").waitFor();
    await screen(page).getByText("Nenhum pedido encontrado").waitFor();
  });

  it("an account without sales in the period says so, not that the filters hide them", async ({ open, panel }) => {
    (panel.state as unknown as { orders: Record<string, unknown[]> }).orders["acc-1"] = [];
    const page = await open();
    await screen(page).getByText("Nenhuma venda registrada no período selecionado.").waitFor();
  });

  it("the star shows its new state while the request runs, and the list is fetched again after it", async ({ open, panel }) => {
    const page = await open();
    const star = screen(page).getByRole("button", { name: "Favoritar pedido 2000000001" });
    await star.waitFor();
    const release = panel.holdOn("PUT", `${ORDERS}/2000000001/favorite`);
    const before = orderGets(panel).length;
    await star.click();
    const pressed = screen(page).getByRole("button", { name: "Remover pedido 2000000001 dos favoritos" });
    expect(await pressed.getAttribute("aria-pressed")).toBe("true");
    release();
    await expect.poll(() => orderGets(panel).length).toBeGreaterThan(before);
    expect(await pressed.getAttribute("aria-pressed")).toBe("true");
    expect(panel.requests.filter((r) => r.method === "PUT").map((r) => r.body)).toEqual([{ favorited: true }]);
  });

  it("a refused star says which order, and the refetch puts it back to the server's state", async ({ open, panel }) => {
    const page = await open();
    const star = screen(page).getByRole("button", { name: "Remover pedido 2000000002 dos favoritos" });
    await star.waitFor();
    panel.failOn("PUT", `${ORDERS}/2000000002/favorite`, { status: 403, body: { message: "Sem permissão para esta conta.", code: "forbidden" } });
    const before = orderGets(panel).length;
    await star.click();
    await page.getByText("Favorito do pedido 2000000002: Sem permissão para esta conta.").waitFor();
    await expect.poll(() => orderGets(panel).length).toBeGreaterThan(before);
    expect(await screen(page).getByRole("button", { name: "Remover pedido 2000000002 dos favoritos" }).getAttribute("aria-pressed")).toBe("true");
    expect(panel.requests.filter((r) => r.method === "PUT").map((r) => r.body)).toEqual([{ favorited: false }]);
  });

  it("opens one row's detail at a time and hands the sale to the chat", async ({ open }) => {
    const page = await open();
    await row(page, "2000000003").getByRole("button", { name: "Detalhe" }).click();
    const empty = page.locator('[data-order-detail="2000000003"]');
    await empty.getByText("Pedido sem item registrado em order_items.").waitFor();
    await empty.getByText("Pedido ainda sem conciliação financeira.").waitFor();
    await empty.getByText("Este pedido ainda não passou pela fila de expedição — sem forma de envio real registrada aqui.").waitFor();

    await row(page, "2000000001").getByRole("button", { name: "Detalhe" }).click();
    await expect.poll(() => empty.count()).toBe(0);
    expect(await row(page, "2000000001").getByRole("button", { name: "Fechar" }).count()).toBe(1);
    const detail = page.locator('[data-order-detail="2000000001"]');
    await detail.getByText("Comprador recorrente: terceira compra na loja.").waitFor();
    await detail.getByText("Full (estoque no Mercado Livre) · rastreio BR123456789").waitFor();
    const items = detail.locator("[data-order-item]");
    expect(await items.count()).toBe(3);
    expect(await items.nth(0).innerText()).toContain("Quantidade: 1 · sem variação · Modalidade: Full · Tipo de anúncio: Premium");
    expect(await items.nth(0).innerText()).toContain("Altura: 12 cm · Largura: 8 cm");
    expect(await items.nth(1).innerText()).toContain("Quantidade: 2 · Variação: 180044");
    expect(await items.nth(1).innerText()).toContain("Medidas não disponíveis (só existem para pedidos já processados na fila de expedição).");
    expect(await items.nth(2).innerText()).toContain("Medidas não disponíveis.");
    expect(await detail.locator("dl").innerText()).toMatch(/Receita\s+R\$\s?459,70/);
    expect(await items.nth(1).getByRole("link", { name: "Abrir este anúncio" }).getAttribute("href")).toBe("/anuncios?itemId=MLB4012345690");

    await detail.getByRole("button", { name: "Analisar esta venda no chat" }).click();
    await expect.poll(() => page.evaluate(() => location.pathname)).toBe("/chat");
    expect(await page.evaluate(() => localStorage.getItem("quorvane-chat-draft-new-conversation-text"))).toBe(
      "Analisar o pedido 2000000001 (3 itens, produto principal MLB4012345678) da conta Loja Centro (LOJACENTRO) (tela: Vendas · Pedidos).",
    );
  });

  it("a failed list shows the server's message and keeps the controls", async ({ open, panel }) => {
    panel.failOn("GET", ORDERS, { status: 500, body: { message: "Pedidos indisponíveis agora.", code: "orders_unavailable" } });
    const page = await open();
    await throughRetries(page, screen(page).getByText("Pedidos indisponíveis agora."));
    await screen(page).getByText("500 · orders_unavailable").waitFor();
    await screen(page).getByLabel("Só favoritas").waitFor();
    await screen(page).getByLabel("Filtrar por status").waitFor();
  });

  it("without accounts asks for one to be connected", async ({ open, panel }) => {
    panel.failOn("GET", "/api/admin/accounts", { status: 200, body: { accounts: [] } });
    const page = await open();
    await screen(page).getByText("Nenhuma conta conectada ainda").waitFor();
    await screen(page).getByText("Conecte uma conta do Mercado Livre para ver os pedidos.").waitFor();
    expect(orderGets(panel)).toHaveLength(0);
  });
});

describe("orders: answers the screen cannot fully read", () => {
  type Body = Record<string, any>;

  it("mistyped fields read as absent and rows without an order number are left out; an unreadable page keeps the controls", async ({ open, panel }) => {
    panel.malformOn(
      "GET",
      ORDERS,
      (body: Body) => {
        const [first, second, ...rest] = body.rows;
        Object.assign(first, { status: { code: "paid" }, dateTime: 20261204 });
        first.payment.installments = "3";
        first.primaryItem.title = 5;
        first.items[1].quantity = { n: 2 };
        first.economics.commission = "31,5";
        return { ...body, rows: [first, { ...second, orderId: null }, "2000000099", ...rest] };
      },
      { times: 1 },
    );
    const page = await open();
    await row(page, "2000000001").waitFor();
    await screen(page).getByText("2 registros ficaram de fora porque vieram incompletos do servidor.").waitFor();
    expect(await row(page, "2000000002").count()).toBe(0);
    const first = await cells(page, "2000000001");
    expect(first[1]).toContain("(+2)");
    expect(first[2]).toMatch(/^#2000000001\s+—$/);
    expect([first[3], first[4], first[7]]).toEqual(["—", "Cartão de crédito", "—"]);
    await row(page, "2000000001").getByRole("button", { name: "Detalhe" }).click();
    const items = page.locator('[data-order-detail="2000000001"] [data-order-item]');
    expect(await items.nth(1).innerText()).toContain("Quantidade: — · Variação: 180044");
    expect(await screen(page).innerText()).not.toMatch(/NaN|undefined|\[object Object\]/);

    // The next page's answer is a bare list: its failure, with the controls to undo the filter.
    panel.malformOn("GET", ORDERS, (body: Body) => body.rows, { times: 4 });
    await screen(page).getByLabel("Filtrar por status").selectOption("cancelled");
    await throughRetries(page, screen(page).getByText("A API retornou uma resposta inválida."));
    await page.getByRole("navigation", { name: "Navegação principal" }).waitFor();
    await screen(page).getByLabel("Só favoritas").waitFor();
    await screen(page).getByLabel("Filtrar por status").selectOption("");
    await row(page, "2000000001").waitFor();
  });
});
