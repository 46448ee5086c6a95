// The dispatch queue screen of the built page in Chromium against the stand-in panel: the figures
// and the freshness of the reading (in two time zones), the six columns with their unknown and
// missing values, the filters sent to the server, the truncation note, an account whose queue
// never received a notice, the failures, and answers the screen cannot fully read.
import type { Page } from "playwright-core";
import type { PanelServer } from "../../../tests/fakes/panel/server.mjs";
import { describe, expect, it as base, throughRetries } from "../support/fixture";

const CLOCK = "2026-12-05T15:00:00Z";
const QUEUE = "/api/admin/accounts/acc-1/dispatch-queue";

const it = base.extend("open", async ({ openScreen }) => (timezoneId?: string) =>
  openScreen("/expedicao", { clock: CLOCK, timezoneId, viewport: { width: 1500, height: 900 } }),
);

const screen = (page: Page) => page.locator('[data-screen="expedicao"]');
const queueGets = (panel: PanelServer) => panel.requests.filter((r) => r.method === "GET" && r.path.startsWith(`${QUEUE}?`));
const queues = (panel: PanelServer) => (panel.state as unknown as { dispatchQueues: Record<string, { summary: Record<string, unknown>; shipments: unknown[] }> }).dispatchQueues;

describe("shipping", () => {
  for (const [timezoneId, freshness] of [
    // The oldest reading falls on the day before in São Paulo, on the same day in UTC.
    ["America/Sao_Paulo", "envios lidos entre 04/12/2026, 22:00 e 05/12/2026, 10:00"],
    ["UTC", "envios lidos em 05/12/2026, 13:00"],
  ] as const) {
    it(`shows the figures with their captions and when the queue was read (${timezoneId})`, async ({ open, panel }) => {
      const page = await open(timezoneId);
      await screen(page).getByText(freshness, { exact: true }).waitFor();
      const figure = (id: string) => screen(page).locator(`[data-kpi="${id}"]`).innerText();
      expect(await figure("total")).toMatch(/Envios na fila\s+5\s+Tudo que o Mercado Livre já avisou sobre esta conta/i);
      expect(await figure("readyToShip")).toMatch(/1\s+Esperando sair hoje/);
      expect(await figure("awaitingInvoice")).toMatch(/1\s+Travados até a nota sair/);
      expect(await figure("withoutInvoice")).toMatch(/0\s+Todos com nota resolvida/);
      expect(await figure("invoiceUnknown")).toMatch(/2\s+A leitura falhou; o estado anterior foi preservado/);
      const cells = await screen(page).locator("tbody tr").first().locator("td").allInnerTexts();
      expect(cells[5]).toBe(timezoneId === "UTC" ? "05/12/2026, 13:00" : "05/12/2026, 10:00");
      expect(queueGets(panel).map((r) => r.query)).toEqual([{ limit: "500" }]);
      expect(await screen(page).locator("[data-truncation]").count()).toBe(0);
    });
  }

  it("reads each column, saying what is unknown or missing instead of guessing", async ({ open }) => {
    const page = await open();
    const rows = screen(page).locator("tbody tr");
    await rows.first().waitFor();
    const texts = await Promise.all([0, 1, 2, 3, 4].map((i) => rows.nth(i).locator("td").allInnerTexts()));

    const [ready, pending, shipped, odd, untold] = texts;
    expect(ready[0]).toContain("2 unidades neste envio");
    expect(ready[0]).toContain("Anúncio fora do catálogo sincronizado — o nome vem do próprio envio");
    expect(ready[1]).toMatch(/Pronto para despachar\s+etiqueta a imprimir/i);
    expect(ready[2]).toMatch(/Nota emitida\s+nº 1234 · série 1/i);
    expect(ready[3]).toBe("Full (estoque no Mercado Livre)\nMEL Distribution");
    expect(ready[4]).toBe("2000000001\n2000000009");
    // A synchronised listing links to the listings screen; one outside the catalogue does not.
    const first = rows.nth(0);
    expect(await first.getByRole("link").count()).toBe(1);
    expect(await first.getByRole("link").getAttribute("href")).toBe("/anuncios?itemId=MLB4012345678");

    expect(pending[0]).toContain("Anúncio não identificado");
    expect(await rows.nth(1).getByRole("link").count()).toBe(0);
    // An unknown sub-state leaves the badge alone.
    expect(pending[1].trim().toLowerCase()).toBe("ainda não liberado");
    expect(pending[3]).toBe("Fora da logística do Mercado Livre");
    expect(pending[4]).toBe("pedido não identificado");

    expect(shipped[0]).toBe("Itens deste envio não foram lidos");
    expect(shipped[2]).toBe("Nota ainda não conferida");
    expect(await rows.nth(2).locator('[data-invoice="unchecked"]').getAttribute("title")).toBe(
      "A última leitura da nota deste envio não foi concluída, então o sistema preservou o que já sabia em vez de afirmar algo. Não quer dizer que a nota não exista.",
    );
    expect(shipped[3]).toBe("Forma de envio não reconhecida");
    expect(shipped[5]).toBe("data ilegível");

    expect(odd[1].trim().toLowerCase()).toBe("situação não reconhecida");
    expect(odd[2].trim().toLowerCase()).toBe("sem nota");
    expect(odd[3]).toBe("Forma de envio não informada");
    expect(untold[1].trim().toLowerCase()).toBe("situação não informada");
    expect(untold[3]).toBe("Flex (entrega própria)");
  });

  it("sends the filters to the server and says when a cut is empty", async ({ open, panel }) => {
    const page = await open();
    await screen(page).locator("tbody tr").first().waitFor();
    await screen(page).getByLabel("Filtrar por situação do envio").selectOption("ready_to_ship");
    await screen(page).getByLabel("Filtrar por situação da nota fiscal").selectOption("emitida");
    await expect.poll(() => queueGets(panel).at(-1)?.query).toEqual({ status: "ready_to_ship", invoiceStatus: "emitida", limit: "500" });
    await expect.poll(() => screen(page).locator("tbody tr").count()).toBe(1);
    await screen(page).getByLabel("Filtrar por situação da nota fiscal").selectOption("sem_nota");
    await screen(page).getByText("Nenhum envio com este filtro").waitFor();
    await screen(page).getByText("A conta tem envios na fila, mas nenhum neste recorte. Limpe o filtro para ver a fila inteira.").waitFor();
  });

  it("a queue cut at its ceiling says how many it shows and that the ceiling is 500", async ({ open, panel }) => {
    const many = Array.from({ length: 600 }, (_, i) => ({ shipmentId: `s-${i}`, items: [], status: "pending", invoiceStatus: "sem_nota", orderIds: [], fetchedAt: "2026-12-05T13:00:00Z" }));
    queues(panel)["acc-1"] = { summary: { ...queues(panel)["acc-1"].summary, total: 600 }, shipments: many };
    const page = await open();
    await screen(page)
      .locator("[data-truncation]")
      .getByText("Mostrando 500 de 600 envios. O teto por consulta é 500 — use os filtros para chegar ao resto.", { exact: true })
      .waitFor();
  });

  it("an account whose queue never got a notice shows the unmeasured block, without figures or table", async ({ open, panel }) => {
    queues(panel)["acc-1"] = queues(panel)["acc-2"];
    const page = await open();
    await screen(page).locator('[data-state="unmeasured"]').getByText("Nenhum envio sincronizado nesta conta").waitFor();
    expect(await screen(page).locator("[data-kpi-row], table").count()).toBe(0);
  });

  it("a failed queue shows the server's message; without accounts it asks for one", async ({ open, panel }) => {
    panel.failOn("GET", QUEUE, { status: 500, body: { message: "Fila de expedição indisponível.", code: "queue_unavailable" } });
    const page = await open();
    await throughRetries(page, screen(page).getByText("Fila de expedição indisponível."));
    await screen(page).getByRole("heading", { name: "Expedição" }).waitFor();

    panel.reset();
    panel.failOn("GET", "/api/admin/accounts", { status: 200, body: { accounts: [] } });
    const empty = await open();
    await screen(empty).getByText("Conecte uma conta do Mercado Livre para ver a fila de expedição.").waitFor();
    await screen(empty).getByRole("heading", { name: "Expedição" }).waitFor();
  });
});

describe("shipping: answers the screen cannot fully read", () => {
  type Body = Record<string, any>;

  it("mistyped fields read as absent and a shipment that is no record is left out; a cut whose answer is unreadable keeps its filters", async ({ open, panel }) => {
    panel.malformOn(
      "GET",
      QUEUE,
      (body: Body) => {
        body.summary.readyToShip = "1";
        const [ready, pending, , ...rest] = body.shipments;
        Object.assign(ready, { orderIds: ["2000000001", { id: "2000000009" }], trackingMethod: {}, invoiceNumber: 1234 });
        ready.items[0].quantity = "2";
        pending.items = "Garrafa térmica";
        return { ...body, shipments: [ready, pending, "44003", ...rest] };
      },
      { times: 1 },
    );
    const page = await open();
    const rows = screen(page).locator("tbody tr");
    await rows.first().waitFor();
    await screen(page).getByText("1 registro ficou de fora porque veio incompleto do servidor.").waitFor();
    expect(await rows.count()).toBe(4);
    expect(await screen(page).locator('[data-kpi="readyToShip"]').innerText()).toMatch(/Prontos para despachar\s+—$/i);
    const ready = await rows.nth(0).locator("td").allInnerTexts();
    expect(ready[0]).not.toContain("unidades neste envio");
    expect(ready[2].toLowerCase()).toBe("nota emitida");
    expect([ready[3], ready[4]]).toEqual(["Full (estoque no Mercado Livre)", "2000000001"]);
    expect((await rows.nth(1).locator("td").allInnerTexts())[0]).toBe("Itens deste envio não foram lidos");
    expect(await screen(page).innerText()).not.toMatch(/NaN|undefined|\[object Object\]/);

    // The next cut's answer has no list of shipments: its failure, with the filters to undo it.
    panel.malformOn("GET", QUEUE, (body: Body) => ({ ...body, shipments: { total: 0 } }), { times: 4 });
    await screen(page).getByLabel("Filtrar por situação do envio").selectOption("delivered");
    await throughRetries(page, screen(page).getByText("A API retornou uma resposta inválida."));
    await screen(page).getByRole("heading", { name: "Expedição" }).waitFor();
    await page.getByRole("navigation", { name: "Navegação principal" }).waitFor();
    await screen(page).getByLabel("Filtrar por situação da nota fiscal").waitFor();
    await screen(page).getByLabel("Filtrar por situação do envio").selectOption("");
    await expect.poll(() => rows.count()).toBe(4);
    expect(await screen(page).getByText("A API retornou uma resposta inválida.").count()).toBe(0);
  });
});
