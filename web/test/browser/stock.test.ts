// The stock screens of the built page in Chromium against the stand-in panel: "Depósito" with its
// oversells, products, detail and rupture list; "Vínculos" with its groups, new and existing
// products and the initial catalogue; "Autopiloto" with its sentences, switch, breaker and batch;
// "Reposição Full" with its plan, generation and policy editor. Dates are checked in São Paulo and
// in UTC.
import { readFile } from "node:fs/promises";
import type { Page } from "playwright-core";
import type { PanelServer } from "../../../tests/fakes/panel/server.mjs";
import { COST_SAVED_NOTICE_MS } from "@/domain/sales/cost-rules";
import { describe, expect, it as base, throughRetries } from "../support/fixture";
import type { FakeBridgeScript } from "../support/fake-bridge";

// 01:30 UTC on 6 December is still the evening of 5 December in São Paulo.
const CLOCK = "2026-12-06T01:30:00Z";
// acc-1 was synchronised at 10:00 UTC on 5 December, 15 h 30 before the clock: not yet stale.
const ZONES = {
  "America/Sao_Paulo": { from: "2026-11-06", to: "2026-12-05", fresh: "conta sincronizada 05/12/2026, 07:00" },
  UTC: { from: "2026-11-07", to: "2026-12-06", fresh: "conta sincronizada 05/12/2026, 10:00" },
} as const;
type Zone = keyof typeof ZONES;

interface OpenOptions {
  user?: "ana" | "bruno";
  timezoneId?: Zone;
  account?: string;
  bridge?: FakeBridgeScript;
  // The autopilot's ages are relative to the stand-in's real clock.
  realClock?: boolean;
}

const it = base.extend("open", async ({ openPage, distServer }) => async (path: string, options: OpenOptions = {}): Promise<Page> => {
  const { page, context } = await openPage({
    server: distServer,
    user: options.user ?? "ana",
    timezoneId: options.timezoneId ?? "America/Sao_Paulo",
    clock: options.realClock ? null : CLOCK,
    bridge: options.bridge,
    context: { serviceWorkers: "block", reducedMotion: "reduce", viewport: { width: 1600, height: 1000 }, acceptDownloads: true },
  });
  if (options.account) {
    await context.addInitScript((id) => localStorage.setItem("quorvane.active-account", id), options.account);
  }
  await page.goto(distServer.origin + path);
  return page;
});

const sent = (panel: PanelServer, method: string, path: string) => panel.requests.filter((r) => r.method === method && r.path.split("?")[0] === path);
interface StockState {
  products: Record<string, unknown>[];
  links: Record<string, Record<string, unknown>[]>;
}

// 120 more products of acc-1 with the pilot off and one confirmed link each.
function seedManyProducts(state: unknown, n = 120) {
  const stock = (state as { stock: StockState }).stock;
  for (let i = 1; i <= n; i += 1) {
    const id = `prod-many-${i}`;
    stock.products.push({ id, accountId: "acc-1", sku: `LOTE-${String(i).padStart(3, "0")}`, name: `Produto em lote ${i}`, quantity_on_hand: i, autopilot_enabled: false });
    stock.links[id] = [{ linkId: `link-${id}`, itemId: `MLB5${String(i).padStart(6, "0")}`, title: `Produto em lote ${i}`, linkStatus: "confirmed", syncStatus: "in_sync", fulfillment: false }];
  }
}
const COSTS = { costs: [{ productId: "prod-1", status: "approved", unitCost: 19.9, currencyId: "BRL" }, { productId: "prod-2", status: "pending", unitCost: 5, currencyId: "BRL" }] };

async function download(page: Page, click: () => Promise<void>): Promise<{ name: string; text: string }> {
  const [file] = await Promise.all([page.waitForEvent("download"), click()]);
  return { name: file.suggestedFilename(), text: await readFile((await file.path())!, "utf8") };
}

describe("Depósito", () => {
  for (const zone of Object.keys(ZONES) as Zone[]) {
    it(`loads the oversells, products, cost coverage and the rupture list of the period (${zone})`, async ({ open, panel }) => {
      panel.script("GET", "/api/admin/accounts/acc-1/product-costs", [{ status: 200, body: COSTS }]);
      const page = await open("/inventory", { timezoneId: zone });
      const day = ZONES[zone];
      // The account's synchronisation, not the time the page read the products.
      const fresh = page.locator('[data-screen="inventory"] header [data-tone]', { hasText: day.fresh });
      await fresh.waitFor();
      expect(await fresh.getAttribute("data-tone")).toBe("neutral");
      const oversell = page.locator("[data-oversell]");
      await oversell.getByText("pedido 2000000123").waitFor();
      await oversell.getByText("2 unidades").waitFor();
      await page.locator("[data-cost-coverage]").getByText("1 de 5 produtos com custo cadastrado. É o que falta para calcular margem no resto do catálogo.").waitFor();
      expect(await page.locator("[data-cost-coverage] [data-metric]").innerText()).toBe("20%");
      const camisa = page.locator("tr", { hasText: "CAMISA-AZUL" });
      await camisa.getByText("venda sem lastro").waitFor();
      await camisa.getByText("R$ 19,90").waitFor();
      await page.locator("tr", { hasText: "TENIS-FULL" }).getByText("sem custo").waitFor();
      await page.locator("[data-assumptions]").getByText(
        `Premissas do cálculo: Janela de 30 dias (${day.from.split("-").reverse().join("/")} a ${day.to.split("-").reverse().join("/")}); prazo de reposição de 7 dias; estoque de segurança de 7 dias; entram na lista os itens com até 14 dias de cobertura. 1 item desta lista roda com política própria em vez do padrão.`,
      ).waitFor();
      await page.getByText("Mostrando os primeiros 3 de 4 itens em risco.").waitFor();
      await page.locator("[data-rupture] tr", { hasText: "Boné preto infantil" }).getByText("não dá para prever", { exact: true }).waitFor();
      // Units a day always with two fraction digits.
      await page.locator("[data-rupture] tr", { hasText: "Camisa azul M" }).getByText("0,30", { exact: true }).waitFor();
      expect(sent(panel, "GET", "/api/admin/accounts/acc-1/stock-rupture-risks").map((r) => r.query)).toContainEqual({ dateFrom: day.from, dateTo: day.to });

      await oversell.getByRole("button", { name: "Peças existiam" }).click();
      await oversell.waitFor({ state: "detached" });
      await expect.poll(() => camisa.getByText("venda sem lastro").count()).toBe(0);
      expect(sent(panel, "POST", "/api/admin/oversell-incidents/inc-1/resolve").map((r) => r.body)).toEqual([{ resolution: "stock_existed" }]);
    });
  }

  it("shows a product's links with what is not measured, and the pilot locked without 2FA", async ({ open }) => {
    const page = await open("/inventory");
    await page.getByRole("button", { name: "Detalhe de CAMISA-AZUL" }).click();
    const detail = page.locator('[data-product-detail="prod-1"]');
    const p = detail.locator('[data-link="MLB2000001"]');
    await p.getByText("indisponível").waitFor();
    await p.getByText("indeterminada").waitFor();
    await p.getByText("não coletado").waitFor();
    expect(await p.getByText("indisponível").getAttribute("title")).toBe("Sem snapshot local deste anúncio.");
    await detail.locator('[data-link="MLB2000002"]').getByText("needs_increase").waitFor();
    const unsynced = detail.locator('[data-link="MLB2000003"]');
    await unsynced.getByText("Anúncio ainda não sincronizado.").waitFor();
    await unsynced.getByText("sugerido").waitFor();
    expect(await detail.getByLabel("Piloto automático").isDisabled()).toBe(true);
    await detail.getByText("só dá para ligar numa sessão confirmada com verificação em duas etapas", { exact: false }).waitFor();
    await detail.getByText("Nenhum movimento registrado ainda.").count();
    await detail.getByText("Venda fora da MELI · -3 → saldo 12").waitFor();
    await detail.getByText("(sem lastro: 2)").waitFor();
  });

  it("offers no stock proposal for a product in Full, says a cost was saved, and offers no cost without a confirmed link", async ({ open, panel }) => {
    const page = await open("/inventory");
    await page.getByRole("button", { name: "Detalhe de TENIS-FULL" }).click();
    const tenis = page.locator('[data-product-detail="prod-2"]');
    await tenis.getByText("Este produto tem anúncio confirmado em Full — o Mercado Livre controla esse estoque; ajuste não é oferecido para Full.").waitFor();
    // A saved cost says so before the section goes back to what the refreshed costs hold.
    const costs = tenis.locator("[data-cost-section]");
    await costs.getByRole("button", { name: "Cadastrar custo" }).click();
    await costs.getByLabel("Custo unitário de MLB2000010").fill("12,5");
    await costs.getByRole("button", { name: "Salvar custo" }).click();
    await costs.getByRole("status").getByText("Custo salvo.").waitFor();
    await page.clock.runFor(COST_SAVED_NOTICE_MS);
    await costs.getByRole("button", { name: "Cadastrar custo" }).waitFor();
    expect(await costs.getByText("Custo salvo.").count()).toBe(0);
    expect(sent(panel, "PUT", "/api/admin/accounts/acc-1/product-costs").map((r) => r.body)).toEqual([
      { itemId: "MLB2000010", unitCost: 12.5, currencyId: "BRL", source: "manual", status: "approved" },
    ]);
    await page.getByRole("button", { name: "Fechar de TENIS-FULL" }).click();
    await page.getByRole("button", { name: "Detalhe de MEIA-AVULSA" }).click();
    const meia = page.locator('[data-product-detail="prod-4"]');
    await meia.getByText("Nenhum anúncio vinculado ainda.").waitFor();
    await meia.getByText("Nenhum anúncio confirmado vinculado a este produto — confirme um vínculo em Vínculos antes de cadastrar custo.").waitFor();
    await meia.getByText("Nenhum anúncio confirmado vinculado a este produto — confirme um vínculo em Vínculos antes de propor.").waitFor();
  });

  it("retries a failed stock proposal with the same key and makes one proposal; another gets a new key", async ({ open, panel }) => {
    // The key carries the time of the form's first sending: a clock that stands still would give two forms one key.
    const page = await open("/inventory", { realClock: true });
    await page.getByRole("button", { name: "Detalhe de CALCA-JEANS" }).click();
    const section = page.locator('[data-product-detail="prod-5"] [data-proposal-section]');
    await section.getByRole("button", { name: "Propor estoque no Mercado Livre" }).click();
    const pendingReads = sent(panel, "GET", "/api/admin/proposals/pending").length;
    await section.getByText("Propor 8 unidades no Mercado Livre, para todos os anúncios confirmados vinculados a este produto.").waitFor();
    await section.getByLabel("Por que essa mudança?").fill("  curto  ");
    await section.getByRole("button", { name: "Enviar proposta" }).click();
    await section.getByText("Justifique a mudança com 10 a 1000 caracteres.").waitFor();
    expect(sent(panel, "POST", "/api/admin/products/prod-5/replenish-proposal")).toHaveLength(0);

    panel.failOn("POST", "/api/admin/products/prod-5/replenish-proposal", { status: 500, body: { message: "Falha temporária.", code: "internal" }, times: 1 });
    await section.getByLabel("Por que essa mudança?").fill("  Recontagem confirmou 8 peças no depósito.  ");
    await section.getByRole("button", { name: "Enviar proposta" }).click();
    await section.locator("[data-proposal-error]").getByText("Falha temporária.", { exact: false }).waitFor();
    await section.getByRole("button", { name: "Enviar proposta" }).click();
    const created = section.locator("[data-proposal-created]");
    await created.getByText("Proposta criada").waitFor();
    // The pending queue learns of it.
    await expect.poll(() => sent(panel, "GET", "/api/admin/proposals/pending").length).toBeGreaterThan(pendingReads);
    await created.getByText("A proposta está na fila de Aprovações", { exact: false }).waitFor();
    const bodies = sent(panel, "POST", "/api/admin/products/prod-5/replenish-proposal").map((r) => r.body as { idempotencyKey: string });
    expect(bodies).toHaveLength(2);
    expect(bodies[0]).toMatchObject({ quantity: 8, rationale: "Recontagem confirmou 8 peças no depósito." });
    expect(bodies[1].idempotencyKey).toBe(bodies[0].idempotencyKey);
    expect(bodies[0].idempotencyKey).toMatch(/^product-replenish:prod-5:8:\d+$/);

    await created.getByRole("button", { name: "Criar outra proposta" }).click();
    await section.getByLabel("Por que essa mudança?").fill("Outra revisão do estoque físico.");
    await section.getByRole("button", { name: "Enviar proposta" }).click();
    await section.locator("[data-proposal-created]").waitFor();
    const keys = sent(panel, "POST", "/api/admin/products/prod-5/replenish-proposal").map((r) => (r.body as { idempotencyKey: string }).idempotencyKey);
    expect(new Set(keys).size).toBe(2);
    const proposals = (panel.state as unknown as { proposals: { id: string }[] }).proposals.filter((p) => p.id.startsWith("prop-replenish-"));
    expect(proposals).toHaveLength(2);
  });

  it("records a manual movement only with a quantity and a reason, and refreshes the balance", async ({ open, panel }) => {
    const page = await open("/inventory");
    await page.getByRole("button", { name: "Detalhe de CALCA-JEANS" }).click();
    const form = page.locator('[data-product-detail="prod-5"] [data-movement-form]');
    const button = form.getByRole("button", { name: "Registrar" });
    await form.getByLabel("Tipo").selectOption("purchase");
    await form.getByLabel("Quantidade (+/-)").fill("5");
    await form.getByLabel("Motivo").fill(" ab ");
    expect(await button.isDisabled()).toBe(true);
    await form.getByLabel("Motivo").fill("Nota 123");
    await button.click();
    await page.locator('[data-product-detail="prod-5"]').getByText("Compra de fornecedor · +5 → saldo 13 — Nota 123").waitFor();
    await page.locator("tr", { hasText: "CALCA-JEANS" }).first().getByText("13").waitFor();
    expect(sent(panel, "POST", "/api/admin/products/prod-5/movements").map((r) => r.body)).toEqual([{ kind: "purchase", delta: 5, reason: "Nota 123" }]);
  });

  it("draws 100 of more products without sorting and exports them all", async ({ open, panel }) => {
    seedManyProducts(panel.state);
    const page = await open("/inventory");
    await page.locator("[data-cap-notice]").getByText("Só os primeiros 100 de 125 produtos filtrados", { exact: false }).waitFor();
    expect(await page.locator("tbody tr").filter({ hasText: "Produto em lote" }).count()).toBeLessThanOrEqual(100);
    expect(await page.getByRole("button", { name: "SKU / Nome" }).count()).toBe(0);
    const file = await download(page, () => page.locator("[data-export]").first().getByRole("button", { name: "Exportar CSV" }).click());
    expect(file.name).toBe("deposito-acc-1-2026-12-05.csv");
    expect(file.text.trim().split(/\r?\n/)).toHaveLength(126);
    await page.getByLabel("Buscar por SKU ou nome").fill("lote-00");
    await page.getByText("Mostrando 9 de 125 produtos.").waitFor();
    await page.getByRole("button", { name: "SKU / Nome" }).waitFor();
  });

  it("keeps the listing's address on screen when the desktop refuses to open it", async ({ open }) => {
    const page = await open("/inventory", {
      bridge: { relayApi: true, answers: { companion_status: { ok: [] }, open_external_url: { err: { message: "Endereço não permitido." } } } },
    });
    await page.getByRole("button", { name: "Detalhe de CALCA-JEANS" }).click();
    await page.getByRole("button", { name: "Abrir no Mercado Livre — MLB2000030" }).click();
    const refused = page.locator("[data-refused-link]");
    await refused.getByText("https://produto.mercadolivre.com.br/MLB-2000030-item").waitFor();
    await refused.getByRole("button", { name: "Copiar endereço" }).waitFor();
  });

  it("without products offers the initial catalogue; a failed list shows its message", async ({ open, panel }) => {
    let page = await open("/inventory", { account: "acc-2" });
    await page.getByText("Nenhum produto cadastrado ainda").waitFor();
    await page.getByRole("link", { name: "Abrir assistente de cadastro" }).click();
    await page.locator('[data-screen="inventory-vinculos"]').waitFor();
    panel.failOn("GET", "/api/admin/accounts/acc-1/products", { status: 500, body: { message: "Catálogo indisponível.", code: "internal" } });
    page = await open("/inventory");
    await throughRetries(page, page.getByText("Catálogo indisponível."));
  });
});

describe("Vínculos", () => {
  it("orders the groups, filters them and creates a product from a whole SKU set", async ({ open, panel }) => {
    const page = await open("/inventory/vinculos");
    const groups = page.locator("[data-groups] > li");
    await groups.first().waitFor();
    expect(await groups.evaluateAll((items) => items.map((i) => i.getAttribute("data-group")))).toEqual(["sku:KIT-3", "sku:DUO-2", "sku:SOLO-1", "sem-sku:MLB3000090"]);
    await page.getByText("7 anúncios sem produto vinculado · 2 conjuntos de anúncios que dividem o mesmo SKU").waitFor();
    await page.locator('[data-summary="no-sku"]').click();
    await expect.poll(() => groups.count()).toBe(1);
    await page.locator('[data-summary="no-sku"]').getByText("Mostrando só estes na lista — clique para ver todos.").waitFor();
    await page.locator('[data-summary="no-sku"]').click();
    await page.getByLabel("Buscar por título, anúncio ou SKU").fill("luvas g");
    await expect.poll(() => groups.count()).toBe(1);
    await page.getByLabel("Buscar por título, anúncio ou SKU").fill("");

    await page.locator('[data-group="sku:KIT-3"]').getByRole("button", { name: "Cadastrar os 3 juntos" }).click();
    const form = page.locator("[data-new-product-form]");
    await form.getByText("o maior estoque entre eles é 7 unidades", { exact: false }).waitFor();
    expect(await form.getByLabel("SKU").inputValue()).toBe("KIT-3");
    expect(await form.getByLabel("Saldo inicial").inputValue()).toBe("");
    expect(await form.getByRole("button", { name: "Criar produto" }).isDisabled()).toBe(true);
    await page.locator("[data-footer]").getByText("3 anúncios selecionados · 1 conjunto inteiro").waitFor();
    for (const bad of ["1000000", "2.5"]) {
      await form.getByLabel("Saldo inicial").fill(bad);
      await form.getByRole("button", { name: "Criar produto" }).click();
      await form.getByText("Saldo inicial inválido. Informe um número inteiro de 0 a 999999 antes de criar o produto.").waitFor();
    }
    expect(sent(panel, "POST", "/api/admin/accounts/acc-1/products/from-listings")).toHaveLength(0);
    await form.getByLabel("Saldo inicial").fill("0");
    await form.getByRole("button", { name: "Criar produto" }).click();
    await page.locator('[data-group="sku:KIT-3"]').waitFor({ state: "detached" });
    expect(sent(panel, "POST", "/api/admin/accounts/acc-1/products/bootstrap-preview-selection").map((r) => r.body)).toContainEqual({
      itemIds: ["MLB3000011", "MLB3000012", "MLB3000013"],
    });
    expect(sent(panel, "POST", "/api/admin/accounts/acc-1/products/from-listings").map((r) => r.body)).toEqual([
      { sku: "KIT-3", name: "Kit três peças", quantityOnHand: 0, listings: [{ itemId: "MLB3000011" }, { itemId: "MLB3000012" }, { itemId: "MLB3000013" }] },
    ]);
  });

  it("fills nothing from two SKUs, and links a selection to an existing product", async ({ open, panel }) => {
    const page = await open("/inventory/vinculos");
    await page.getByLabel("Selecionar MLB3000001").check();
    await page.getByLabel("Selecionar SKU DUO-2").check();
    await page.getByRole("button", { name: "Criar novo produto (3)" }).click();
    const form = page.locator("[data-new-product-form]");
    await form.getByText("Os anúncios selecionados têm SKUs diferentes — informe manualmente qual é o produto correto.").waitFor();
    expect(await form.getByLabel("SKU").inputValue()).toBe("");
    await page.getByRole("button", { name: "Vincular a produto existente (3)" }).click();
    const existing = page.locator("[data-existing-form]");
    await existing.getByLabel("Produto").selectOption("prod-4");
    await existing.getByRole("button", { name: "Confirmar vínculo" }).click();
    await page.locator('[data-group="sku:DUO-2"]').waitFor({ state: "detached" });
    expect(sent(panel, "POST", "/api/admin/products/prod-4/links").map((r) => r.body)).toEqual([
      { listings: [{ itemId: "MLB3000001" }, { itemId: "MLB3000021" }, { itemId: "MLB3000022" }] },
    ]);
  });

  it("refuses a bad quantity in the initial catalogue, takes the proposed one for an emptied field, and lists what was created", async ({ open, panel }) => {
    const page = await open("/inventory/vinculos");
    await page.getByRole("button", { name: "Cadastro inicial do estoque mestre" }).click();
    const panelBox = page.locator("[data-bootstrap-panel]");
    expect(await panelBox.getByLabel("Saldo de KIT-3").inputValue()).toBe("7");
    await panelBox.getByLabel("Saldo de DUO-2").fill("2.5");
    await panelBox.getByRole("button", { name: "Confirmar cadastro" }).click();
    await panelBox.getByText("Quantidade inválida no grupo DUO-2. Informe um número inteiro de 0 a 999999 antes de confirmar.").waitFor();
    expect(sent(panel, "POST", "/api/admin/accounts/acc-1/products/bootstrap-commit")).toHaveLength(0);
    // Emptied, the field shows the quantity it will take.
    await panelBox.getByLabel("Saldo de KIT-3").fill("");
    expect(await panelBox.getByLabel("Saldo de KIT-3").getAttribute("placeholder")).toBe("7");
    await panelBox.getByLabel("Incluir DUO-2").uncheck();
    panel.script("POST", "/api/admin/accounts/acc-1/products/bootstrap-commit", [
      { status: 200, body: { results: [{ sku: "SOLO-1", status: "created", error: null }, { sku: "KIT-3", status: "failed", error: "SKU já cadastrado." }] } },
    ]);
    await panelBox.getByRole("button", { name: "Confirmar cadastro" }).click();
    await panelBox.getByText("SOLO-1: criado").waitFor();
    await panelBox.getByText("KIT-3: falhou — SKU já cadastrado.").waitFor();
    const [body] = sent(panel, "POST", "/api/admin/accounts/acc-1/products/bootstrap-commit").map((r) => r.body as { groups: { sku: string }[] });
    expect(body.groups.map((g) => g.sku).sort()).toEqual(["KIT-3", "SOLO-1"]);
    expect(body.groups.find((g) => g.sku === "KIT-3")).toEqual({ sku: "KIT-3", name: null, quantityOnHand: 7, listingItemIds: ["MLB3000011", "MLB3000012", "MLB3000013"] });
  });

  it("with nothing unlinked says so and hides the work list", async ({ open }) => {
    const page = await open("/inventory/vinculos", { account: "acc-2" });
    await page.getByText("Nenhum anúncio pendente de vínculo").waitFor();
    await page.getByText("Nenhum anúncio sem SKU nesta conta.").waitFor();
    expect(await page.locator("[data-groups]").count()).toBe(0);
  });
});

describe("Autopiloto", () => {
  it("tells the sale reaction and the last pass, and keeps the switch-on and unlock for 2FA", async ({ open }) => {
    const page = await open("/inventory/autopiloto", { realClock: true });
    await page
      .locator("[data-sale-reaction]")
      .getByText("Última redução disparada por venda: nunca. Todas as reduções aplicadas vieram de varredura periódica e edição no cadastro mestre.")
      .waitFor();
    const run = page.locator("[data-last-run]");
    await run.getByText("A última passada do piloto parou há 2 horas, antes de terminar.").waitFor();
    await run.getByText("A passada percorreu esta conta inteira.").waitFor();
    expect(await run.getAttribute("data-signal")).toBe("exigeAcaoAgora");
    await run.getByText("Na plataforma inteira: 12 contas entraram na passada, 10 sem interrupção, 1 com falha, 1 cortadas pelo disjuntor.").waitFor();
    const breaker = page.locator("[data-breaker]");
    await breaker.getByText("Disjuntor acionado: Muitas reduções em pouco tempo").waitFor();
    expect(await breaker.getByRole("button", { name: "Destravar" }).isDisabled()).toBe(true);
    // Even sent by hand, the unlock of a session without 2FA is refused.
    const refused = await page.evaluate(async () => {
      const response = await fetch("/api/admin/accounts/acc-1/stock-autopilot", {
        method: "PATCH",
        headers: { "Content-Type": "application/json", "X-Quorvane-Admin": "1" },
        body: JSON.stringify({ clearTrip: true }),
      });
      return { status: response.status, code: (await response.json()).code };
    });
    expect(refused).toEqual({ status: 403, code: "totp_required" });
    await page.locator('[data-activity="Histórico completo"] [data-trigger="sweep"]').getByText("5 · último há 3 dias").waitFor();
    await page.getByText("Atividade recente (últimos 7 dias)").waitFor();
    await page.locator("[data-account-failures]").getByText("2 falhas registradas", { exact: false }).waitFor();
    await page.locator("[data-account-failures]").getByText("invalid_grant: token revogado").waitFor();
    const blocked = page.locator('[data-blocked="MLB2000020"]');
    await blocked.getByText("Anúncio em oferta relâmpago", { exact: false }).waitFor();
    await blocked.getByText("SKU BONE-PRETO").waitFor();
    expect(await page.getByLabel("Ligar o piloto em CALCA-JEANS").isDisabled()).toBe(true);
  });

  it("unlocks the breaker in a 2FA session", async ({ open, panel }) => {
    const page = await open("/inventory/autopiloto", { user: "bruno", realClock: true });
    await page.locator("[data-breaker]").getByRole("button", { name: "Destravar" }).click();
    await page.locator("[data-breaker]").waitFor({ state: "detached" });
    expect(sent(panel, "PATCH", "/api/admin/accounts/acc-1/stock-autopilot").map((r) => r.body)).toEqual([{ clearTrip: true }]);
  });

  it("leaves out of the batch a product whose check fails and one in Full, and switches on the rest", async ({ open, panel }) => {
    const page = await open("/inventory/autopiloto", { user: "bruno", realClock: true });
    const camisa = page.locator('[data-batch-product="CAMISA-AZUL"]');
    await camisa.waitFor();
    await page.locator('[data-batch-product="MEIA-AVULSA"]').getByText("Fora do lote").waitFor();
    expect(await page.getByLabel("Ligar o piloto em MEIA-AVULSA").isDisabled()).toBe(true);
    panel.failOn("GET", "/api/admin/products/prod-1/link-listings", { status: 500, body: { message: "Sem resposta." } });
    for (const sku of ["CAMISA-AZUL", "TENIS-FULL", "CALCA-JEANS"]) await page.getByLabel(`Ligar o piloto em ${sku}`).check();
    await page.locator("[data-batch-footer]").getByText("3 de 4 produtos selecionados para ligar o piloto").waitFor();
    await page.getByRole("button", { name: "Ligar piloto em 3 produtos" }).click();
    const dialog = page.locator("[data-batch-dialog]");
    await dialog.getByText("O piloto será LIGADO em 1 de 3 produtos selecionados.", { exact: false }).waitFor();
    const excluded = dialog.locator("[data-batch-excluded]");
    await excluded.getByText("CAMISA-AZUL — Não deu para conferir", { exact: false }).waitFor();
    await excluded.getByText("TENIS-FULL — Anúncio confirmado em Full", { exact: false }).waitFor();
    await dialog.getByText("O disjuntor está acionado", { exact: false }).waitFor();
    expect(sent(panel, "GET", "/api/admin/products/prod-1/link-listings")).toHaveLength(1);
    await dialog.getByRole("button", { name: "Confirmar e ligar em 1 produto" }).click();
    await dialog.getByText("Piloto ligado em 1 de 1 produto.").waitFor();
    expect(panel.requests.filter((r) => r.method === "PATCH" && r.path.startsWith("/api/admin/products/")).map((r) => [r.path, r.body])).toEqual([
      ["/api/admin/products/prod-5", { autopilotEnabled: true }],
    ]);
    await dialog.getByRole("button", { name: "Fechar" }).first().click();
    await page.locator('[data-batch-product="CALCA-JEANS"]').waitFor({ state: "detached" });
    await page.locator("[data-batch-footer]").getByText("3 produtos com o piloto desligado · 2 já com o piloto ligado").waitFor();
  });

  it("ignores a 51st product in the batch", async ({ open, panel }) => {
    seedManyProducts(panel.state);
    const page = await open("/inventory/autopiloto", { user: "bruno", realClock: true });
    for (let i = 1; i <= 51; i += 1) await page.getByLabel(`Ligar o piloto em LOTE-${String(i).padStart(3, "0")}`).click();
    await page.getByText("O lote vai até 50 produtos por vez, porque a prévia confere anúncio por anúncio antes de aplicar.").waitFor();
    expect(await page.getByLabel("Ligar o piloto em LOTE-051").isChecked()).toBe(false);
    await page.getByRole("button", { name: "Ligar piloto em 50 produtos" }).waitFor();
  });

  it("with no pass on record says it is not measured, and with no actions that no failure is recorded", async ({ open }) => {
    const page = await open("/inventory/autopiloto", { account: "acc-2", realClock: true });
    await page.getByText("Não sabemos quando o piloto passou por aqui").waitFor();
    await page.getByText("Última redução disparada por venda: nunca. O piloto ainda não aplicou nenhuma redução, por nenhum motivo.").waitFor();
    await page.getByText("Cadastre produtos no estoque mestre em Depósito para poder ligar o piloto neles.").waitFor();
    // No actions on record is still a reading: the section's own sentence, not a generic block.
    await page.getByText("Nenhuma falha de conexão ou de permissão nos registros recentes.").waitFor();
    expect(await page.getByText("Sem registros").count()).toBe(0);
  });
});

describe("Reposição Full", () => {
  for (const zone of Object.keys(ZONES) as Zone[]) {
    it(`shows the plan and generates a new one for the period, leading to its document (${zone})`, async ({ open, panel }) => {
      const page = await open("/inventory/full", { timezoneId: zone });
      const day = ZONES[zone];
      await page.locator('[data-counter="analysed"]').getByText("7").waitFor();
      expect(await page.locator('[data-counter="rupture"] [data-metric]').getAttribute("class")).toContain("text-negative");
      await page.locator("tr", { hasText: "MLB4000001" }).getByText("Depósito: 7 un. em 2 anúncios fora do Full.").waitFor();
      expect(await page.locator("tr", { hasText: "MLB4000002" }).getByText("Depósito:", { exact: false }).count()).toBe(0);
      await page.locator("tr", { hasText: "MLB4000004" }).getByText("sem venda no período").waitFor();
      await page.locator("[data-default-policy-note]").getByText(
        '6 itens estão sem política própria cadastrada na última geração do plano — usando o padrão do sistema (lead time 7d, estoque de segurança 7d, cobertura-alvo 30d). Use "Editar" na linha para cadastrar uma política própria.',
      ).waitFor();
      await page.getByLabel("Risco").selectOption("rupture");
      await page.getByText("Mostrando 2 de 7 itens.").waitFor();
      const file = await download(page, () => page.locator("[data-export]").getByRole("button", { name: "Exportar CSV" }).click());
      expect(file.name).toBe(`recomendacoes-full-acc-1-${day.from}-a-${day.to}.csv`);
      expect(file.text.trim().split(/\r?\n/)).toHaveLength(3);

      await page.getByRole("button", { name: "Recalcular agora" }).click();
      const done = page.locator("[data-plan-generated]");
      await done.getByText("Plano gerado e salvo em Documentos. Nada foi executado no Mercado Livre.", { exact: false }).waitFor();
      expect(await done.getByRole("link", { name: "Abrir Plano de reposição Full" }).getAttribute("href")).toMatch(/^\/documentos\/art-full-\d+$/);
      expect(sent(panel, "POST", "/api/admin/accounts/acc-1/inventory-intelligence/generate").map((r) => r.body)).toEqual([{ dateFrom: day.from, dateTo: day.to }]);
      await expect.poll(() => sent(panel, "GET", "/api/admin/accounts/acc-1/inventory-intelligence").length).toBe(2);
    });
  }

  it("labels every bar of a full coverage chart with its SKU", async ({ open, panel }) => {
    const plan = (panel.state as unknown as { stock: { plans: Record<string, { recommendations: Record<string, unknown>[] }> } }).stock.plans["acc-1"];
    const [first] = plan.recommendations;
    for (let i = 1; i <= 10; i += 1) {
      plan.recommendations.push({ ...first, item_id: `MLB49000${String(i).padStart(2, "0")}`, seller_sku: `RISCO-${String(i).padStart(2, "0")}`, risk: "critical", coverage_days: String(5 + i) });
    }
    const page = await open("/inventory/full");
    const ticks = page.locator('[data-chart="bar"] .recharts-yAxis-tick-labels .recharts-cartesian-axis-tick-value');
    // Thirteen items at risk with a known coverage: the twelve shortest, each with its label.
    const expected = ["FULL-A", "FULL-B", "FULL-C", ...Array.from({ length: 9 }, (_, i) => `RISCO-${String(i + 1).padStart(2, "0")}`)];
    await expect.poll(() => ticks.allTextContents()).toEqual(expected);
  });

  it("checks the policy form, lists every problem and leaves an empty minimum out of the PUT", async ({ open, panel }) => {
    const page = await open("/inventory/full");
    await page.getByRole("button", { name: "Editar política de MLB4000003" }).click();
    const editor = page.locator('[data-policy-editor="MLB4000003"]');
    await editor.getByLabel("Lead time em dias (sugestão: 7)").fill("7.0");
    await editor.getByLabel("Cobertura-alvo em dias (sugestão: 30)").fill("0");
    await editor.getByRole("button", { name: "Salvar política" }).click();
    const errors = editor.locator("[data-policy-errors] li");
    expect(await errors.allInnerTexts()).toEqual([
      "Lead time deve ser um número inteiro entre 0 e 365 dias.",
      "Estoque de segurança deve ser um número inteiro entre 0 e 365 dias.",
      "Cobertura-alvo deve ser um número inteiro entre 1 e 730 dias.",
    ]);
    await editor.getByLabel("Lead time em dias (sugestão: 7)").fill("");
    await editor.getByRole("button", { name: "Salvar política" }).click();
    await editor.getByText("Lead time deve ser um número inteiro entre 0 e 365 dias.").waitFor();
    expect(sent(panel, "PUT", "/api/admin/accounts/acc-1/inventory-policies")).toHaveLength(0);
    await editor.getByLabel("Lead time em dias (sugestão: 7)").fill("10");
    await editor.getByLabel("Estoque de segurança em dias (sugestão: 7)").fill("3");
    await editor.getByLabel("Cobertura-alvo em dias (sugestão: 30)").fill("45");
    await editor.getByLabel("Permitir reposição Full").selectOption("yes");
    await editor.getByRole("button", { name: "Salvar política" }).click();
    await editor.getByText("Política salva. Vai valer a partir do próximo plano Full gerado — esta tabela não muda até lá.").waitFor();
    expect(sent(panel, "PUT", "/api/admin/accounts/acc-1/inventory-policies").map((r) => r.body)).toEqual([
      { itemId: "MLB4000003", leadTimeDays: 10, safetyStockDays: 3, targetCoverageDays: 45, fullReplenishment: true },
    ]);
  });

  it("without a plan offers to generate one; a failed generation shows its error", async ({ open, panel }) => {
    const page = await open("/inventory/full", { account: "acc-2" });
    await page.getByText("Nenhum item Full no plano mais recente.").waitFor();
    await page.getByText("A geração automática roda uma vez por dia", { exact: false }).waitFor();
    panel.failOn("POST", "/api/admin/accounts/acc-2/inventory-intelligence/generate", { status: 429, body: { message: "Muitas gerações seguidas.", code: "rate_limited" } });
    await page.getByRole("button", { name: "Gerar plano Full" }).click();
    await page.getByText("Muitas gerações seguidas.").waitFor();
    await page.getByText("429 · rate_limited").waitFor();
  });
});

describe("answers the stock screens cannot fully read", () => {
  const INVALID = "A API retornou uma resposta inválida.";
  const LEFT_OUT = (n: number) => (n === 1 ? "1 registro ficou de fora porque veio incompleto do servidor." : `${n} registros ficaram de fora porque vieram incompletos do servidor.`);
  // What a screen must never draw from a field it could not read.
  const UNREADABLE = /NaN|undefined|\[object Object\]/;
  type Body = Record<string, any>;
  const navigation = (page: Page) => page.getByRole("navigation", { name: "Navegação principal" });

  it("Depósito: oversells and movements that are not lists fail alone; mistyped figures are dashes and propose nothing; rows without their id are counted", async ({
    open,
    panel,
  }) => {
    panel.malformOn("GET", "/api/admin/accounts/acc-1/oversell-incidents", () => ({ incidents: "nenhuma" }));
    panel.malformOn("GET", "/api/admin/accounts/acc-1/products", (body: Body) => {
      Object.assign(body.products[0], { quantity_on_hand: "12", confirmed_links: "2" });
      body.products.push({ sku: "SEM-ID" }, null);
      return body;
    });
    panel.malformOn("GET", "/api/admin/accounts/acc-1/stock-rupture-risks", (body: Body) => {
      body.totals = "3 em risco";
      body.items[0].averageUnitsPerDay = "0,3";
      body.items.push({ title: "Sem anúncio" });
      return body;
    });
    panel.malformOn("GET", "/api/admin/products/prod-1/movements", () => ({ movements: null }));
    const page = await open("/inventory");
    const screen = page.locator('[data-screen="inventory"]');

    // The oversells fail as their request; the products and the rupture list are drawn beside them.
    await throughRetries(page, screen.getByText(INVALID));
    await navigation(page).waitFor();
    const product = (sku: string) => page.locator("tbody tr", { has: page.getByRole("button", { name: `Detalhe de ${sku}` }) });
    expect(await product("CAMISA-AZUL").locator("td").nth(1).innerText()).toBe("—");
    await product("CAMISA-AZUL").getByText("— confirmados").waitFor();
    await product("TENIS-FULL").getByText("1 confirmados").waitFor();
    await screen.getByText(LEFT_OUT(2)).waitFor();

    const rupture = page.locator("[data-rupture]");
    expect(await rupture.locator('[data-counter="rupture"] [data-metric]').innerText()).toBe("—");
    expect(await rupture.locator("tr", { hasText: "Camisa azul M" }).locator("td").nth(5).innerText()).toBe("—");
    await rupture.getByText(LEFT_OUT(1)).waitFor();
    await rupture.locator("[data-assumptions]").getByText("Premissas do cálculo: Janela de 30 dias", { exact: false }).waitFor();

    // Without a readable quantity there is no stock proposal; the movements fail in their own place.
    await page.getByRole("button", { name: "Detalhe de CAMISA-AZUL" }).click();
    const detail = page.locator('[data-product-detail="prod-1"]');
    await detail.locator('[data-link="MLB2000002"]').waitFor();
    await throughRetries(page, detail.locator("[data-movements]").getByText(INVALID));
    expect(await detail.locator("[data-proposal-section]").getByRole("button").count()).toBe(0);
    expect(await screen.innerText()).not.toMatch(UNREADABLE);
  });

  it("Vínculos: a SKU set with a listing it cannot read is left out whole, and the initial catalogue refuses an emptied field without a proposed quantity", async ({ open, panel }) => {
    panel.malformOn("GET", "/api/admin/accounts/acc-1/unlinked-listings", (body: Body) => {
      delete body.groupedBySku.find((g: Body) => g.sku === "KIT-3").listings[1].itemId;
      body.withoutSku.push({ title: "Sem id" });
      return body;
    });
    panel.malformOn("GET", "/api/admin/accounts/acc-1/products/bootstrap-preview", (body: Body) => {
      body.groups.find((g: Body) => g.sku === "DUO-2").proposedQuantity = "3";
      body.groups.push({ listings: [] });
      return body;
    });
    const page = await open("/inventory/vinculos");
    const groups = page.locator("[data-groups] > li");
    await groups.first().waitFor();
    expect(await groups.evaluateAll((items) => items.map((i) => i.getAttribute("data-group")))).toEqual(["sku:DUO-2", "sku:SOLO-1", "sem-sku:MLB3000090"]);
    await page.getByText("4 anúncios sem produto vinculado · 1 conjunto de anúncios que dividem o mesmo SKU").waitFor();
    await page.getByText(LEFT_OUT(2)).waitFor();
    await page.locator('[data-summary="no-sku"]').waitFor();
    await navigation(page).waitFor();

    await page.getByRole("button", { name: "Cadastro inicial do estoque mestre" }).click();
    const box = page.locator("[data-bootstrap-panel]");
    expect(await box.getByLabel("Saldo de KIT-3").inputValue()).toBe("7");
    expect(await box.getByLabel("Saldo de DUO-2").inputValue()).toBe("");
    expect(await box.getByLabel("Saldo de DUO-2").getAttribute("placeholder")).toBe("");
    await box.getByText(LEFT_OUT(1)).waitFor();
    await box.getByRole("button", { name: "Confirmar cadastro" }).click();
    await box.getByText("Quantidade inválida no grupo DUO-2. Informe um número inteiro de 0 a 999999 antes de confirmar.").waitFor();
    expect(sent(panel, "POST", "/api/admin/accounts/acc-1/products/bootstrap-commit")).toHaveLength(0);
  });

  it("Autopiloto: actions that are not a list fail alone; a switch it cannot read cannot be flipped; unreadable counts are dashes; rows without their key are counted", async ({
    open,
    panel,
  }) => {
    panel.malformOn("GET", "/api/admin/accounts/acc-1/stock-autopilot/summary", (body: Body) => ({
      ...body,
      windowDays: "7",
      groups: [...body.groups, { count: 3 }],
      lastRun: body.lastRun && { ...body.lastRun, totals: "12 contas" },
    }));
    panel.malformOn("GET", "/api/admin/accounts/acc-1/stock-autopilot", (body: Body) => ({ ...body, enabled: "sim" }));
    panel.malformOn("GET", "/api/admin/accounts/acc-1/stock-autopilot/actions", () => ({ actions: { id: "act-1" } }));
    panel.malformOn("GET", "/api/admin/accounts/acc-1/products", (body: Body) => ({ products: [...body.products, { id: "prod-sem-sku" }] }));
    panel.malformOn("GET", "/api/admin/products/prod-3/links", (body: Body) => ({ links: [...body.links, { sync_status: "blocked" }] }));
    const page = await open("/inventory/autopiloto", { user: "bruno" });

    // The account failures are the one section whose answer could not be read at all.
    await throughRetries(page, page.getByText(INVALID));
    expect(await page.getByText(INVALID).count()).toBe(1);
    await page.getByRole("heading", { name: "Falhas de conta registradas" }).waitFor();
    await navigation(page).waitFor();
    await page.locator("[data-sale-reaction]").getByText(LEFT_OUT(1)).waitFor();
    await page.getByText("Atividade recente (últimos — dias)").waitFor();
    await page.locator('[data-activity="Histórico completo"] [data-trigger="sweep"]').getByText("5 · último", { exact: false }).waitFor();
    await page.locator("[data-last-run]").getByText("A passada morreu antes de saber quantas contas havia: os números da plataforma não foram medidos.").waitFor();

    const account = page.locator("[data-account-switch]");
    await account.getByText("—", { exact: true }).waitFor();
    expect(await account.getByLabel("Piloto automático de estoque").isDisabled()).toBe(true);
    await account.locator("[data-breaker]").getByText("Disjuntor acionado: Muitas reduções em pouco tempo").waitFor();

    await page.locator('[data-batch-product="CAMISA-AZUL"]').waitFor();
    await page.locator("[data-batch]").locator("xpath=..").getByText(LEFT_OUT(1)).waitFor();
    await page.locator('[data-blocked="MLB2000020"]').waitFor();
    await page.locator("[data-blocked-items]").locator("xpath=..").getByText(LEFT_OUT(1)).waitFor();
    expect(await page.locator('[data-screen="inventory-autopiloto"]').innerText()).not.toMatch(UNREADABLE);
  });

  it("Reposição Full: mistyped plan figures are dashes, an item without its id is counted, and a generated plan it cannot read fails in its card", async ({ open, panel }) => {
    panel.malformOn("GET", "/api/admin/accounts/acc-1/inventory-intelligence", (body: Body) => {
      body.recommendations[0].daily_velocity = "1,25";
      body.recommendations[1].evidence = "sem evidência";
      body.recommendations.push({ title: "Sem anúncio", risk: "rupture" });
      return body;
    });
    panel.malformOn("POST", "/api/admin/accounts/acc-1/inventory-intelligence/generate", () => "gerado");
    const page = await open("/inventory/full");
    await page.locator('[data-counter="analysed"]').getByText("7").waitFor();
    await page.getByText(LEFT_OUT(1)).waitFor();
    expect(await page.locator("tr", { hasText: "MLB4000001" }).locator("td").nth(4).innerText()).toBe("—");
    await page.locator("[data-default-policy-note]").getByText("5 itens estão sem política própria", { exact: false }).waitFor();
    await navigation(page).waitFor();

    await page.getByRole("button", { name: "Recalcular agora" }).click();
    await page.getByText(INVALID).waitFor();
    expect(await page.locator("[data-plan-generated]").count()).toBe(0);
    await page.locator("tr", { hasText: "MLB4000002" }).waitFor();
    expect(await page.locator('[data-screen="inventory-full"]').innerText()).not.toMatch(UNREADABLE);
  });
});
