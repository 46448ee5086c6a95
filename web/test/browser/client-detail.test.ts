// The client detail ("Raio X da conta") of the built page in Chromium against the stand-in panel:
// each tab, an unknown account, the period that refetches, the leading products' export, the
// history by pages and by source, and revoking policies and resetting breakers with their failures.
import type { Page } from "playwright-core";
import type { PanelServer } from "../../../tests/fakes/panel/server.mjs";
import { describe, expect, it as base, throughRetries } from "../support/fixture";

const NOW = "2026-12-05T13:00:00Z";
const DAY = 86_400_000;

// The browser edition of the built page at a fixed time, signed in as ana.
const it = base.extend("open", async ({ openScreen }) => (path: string, timezoneId = "America/Sao_Paulo") =>
  openScreen(path, { clock: NOW, timezoneId }),
);

const screen = (page: Page) => page.locator('[data-screen="raiox"]');
const sent = (panel: PanelServer, method: string, path: string) => panel.requests.filter((r) => r.method === method && r.path.split("?")[0] === path);
const tab = (page: Page, name: string) => screen(page).getByRole("tab", { name, exact: true });

describe("overview", () => {
  for (const [zone, freshness] of [
    ["America/Sao_Paulo", "dado de 05/12 10:10"],
    ["UTC", "dado de 05/12 13:10"],
  ] as const) {
    it(`shows health, bottleneck, consumption, growth, goals and waves (${zone})`, async ({ open }) => {
      const page = await open("/clientes/acc-1", zone);
      const s = screen(page);
      await s.getByRole("heading", { name: "Loja Centro", level: 1 }).waitFor();
      await s.getByText("LOJACENTRO · MELI 123456789").waitFor();
      expect(await s.getByText(freshness).getAttribute("data-tone")).toBe("warning");
      await s.getByText("Dados podem estar defasados; sincronize a conta antes de decidir.").waitFor();

      const health = s.locator("[data-health]");
      expect(await health.locator("[data-score]").innerText()).toBe("75/100");
      await health.getByText("saudável").waitFor();
      await health.getByText("Atenção", { exact: true }).waitFor();
      await health.getByText("Score manual do consultor: 80 — Conta em recuperação depois da troca de transportadora").waitFor();
      expect(await health.locator('[data-component="revenueTrend"] dd').innerText()).toBe("21,3 / 25");
      await health.getByText("Nenhuma restrição ativa; a reputação segue verde nos últimos 60 dias.").waitFor();
      expect(await health.locator("[data-coverage] li").allInnerTexts()).toEqual([
        "Status dos anúncios: ainda não sincronizado com o Mercado Livre.",
        "Denúncias de proteção de marca: sem permissão concedida pela conta para este recurso.",
        "catalog quality scores: pending_review.",
      ]);
      await s.locator("[data-bottleneck]").getByText("Definido manualmente").waitFor();

      // Hours on Brasília's clock in every zone; the tie at 50 goes to the earlier hour.
      const usage = s.locator("[data-api-usage]");
      await usage.getByText("112 chamada(s) em 3 hora(s) com registro, entre 05/12 07:00 e 05/12 09:00.").waitFor();
      await usage.getByText("Pico em 05/12 07:00: 50 chamada(s).").waitFor();
      await usage.getByText(/^5 chamada\(s\) recusada\(s\) por limite de taxa \(429\)/).waitFor();
      expect(await usage.locator('[data-family="listings"]').innerText()).toContain("5 × 429 (7,1%)");

      const tiles = s.locator("[data-growth-tiles]");
      // Badges are drawn in capitals; their text is the system's.
      expect(await tiles.locator('[data-tile="revenue"]').textContent()).toContain("↑ +12,3%");
      expect(await tiles.locator('[data-tile="orders"]').textContent()).toContain("↓ -5,5%");
      expect(await tiles.locator('[data-tile="conversion"]').textContent()).toContain("→ -0,3%");
      const ticket = await tiles.locator('[data-tile="averageTicket"]').textContent();
      expect(ticket).toContain("anterior: —");
      expect(ticket).toContain("· sem base");
      await s.getByText("Receita subiu com menos pedidos.").waitFor();

      expect(await s.locator('[data-goal="goal-range"] [data-goal-percent]').innerText()).toBe("0%");
      expect(await s.locator('[data-goal="goal-flat"] [data-goal-values]').innerText()).toBe("60 / 50");
      expect(await s.locator('[data-goal="goal-flat"] [data-goal-percent]').count()).toBe(0);
      await s.locator('[data-goal="goal-range"]').getByText("Prazo: 31/12/2026").waitFor();
      await s.locator('[data-goal="goal-flat"]').getByText("Prazo: fim do trimestre").waitFor();
      await s.getByText("1 de 3 concluídas").waitFor();
      expect(await s.getByRole("link", { name: /^Sinais/ }).getAttribute("href")).toBe("/sinais?accountId=acc-1");
      await s.getByText("ROAS, ACOS e investimento. Product Ads exato limitado a 90 dias no Mercado Livre.").waitFor();
    });
  }

  it("an empty dashboard: signals instead of the note, no reading of consumption, empty lists; the account becomes the selected one", async ({ open }) => {
    const page = await open("/clientes/acc-2");
    const s = screen(page);
    await s.getByRole("heading", { name: "Casa & Jardim", level: 1 }).waitFor();
    await s.locator("[data-health-signals]").getByText("Taxa de reclamações acima do limite do Mercado Livre.").waitFor();
    await s.locator("[data-bottleneck]").getByText("Detectado automaticamente").waitFor();
    await s.locator("[data-usage-empty]").getByText(/^Sem leitura de consumo nesta janela\. Isto NÃO é "zero chamadas"/).waitFor();
    await s.getByText("Sem venda no período selecionado").waitFor();
    await s.getByText("Nenhum produto com receita no período selecionado.").waitFor();
    await s.getByText("Nenhuma meta registrada ainda para esta conta.").waitFor();
    await s.getByText("Nenhuma onda de trabalho registrada ainda para esta conta.").waitFor();
    expect(await s.locator("[data-stale-warning]").count()).toBe(0);
    expect(await s.getByText(/^dado de /).count()).toBe(0);
    expect(await page.evaluate(() => localStorage.getItem("quorvane.active-account"))).toBe("acc-2");
  });

  it("a period change is stored and asks for the dashboard of the new range", async ({ open, panel }) => {
    const page = await open("/clientes/acc-1");
    await screen(page).locator("[data-health]").waitFor();
    expect(sent(panel, "GET", "/api/admin/accounts/acc-1/management").map((r) => r.query)).toContainEqual({ dateFrom: "2026-11-06", dateTo: "2026-12-05" });
    await screen(page).getByRole("button", { name: "7 dias" }).click();
    await expect
      .poll(() => sent(panel, "GET", "/api/admin/accounts/acc-1/management").map((r) => r.query))
      .toContainEqual({ dateFrom: "2026-11-29", dateTo: "2026-12-05" });
    await screen(page).getByText("29/11/2026 — 05/12/2026 vs. 22/11/2026 — 28/11/2026").waitFor();
    expect(await page.evaluate(() => localStorage.getItem("quorvane.raiox.period"))).toBe('{"preset":"7"}');
    // The consumption window does not follow the period.
    expect(new Set(sent(panel, "GET", "/api/admin/accounts/acc-1/api-usage").map((r) => r.query.hours))).toEqual(new Set(["24"]));
  });

  it("exports the leading products under the account's and the period's name", async ({ open }) => {
    const page = await open("/clientes/acc-1");
    const table = screen(page).locator("[data-top-products]");
    await table.getByText("Cafeteira elétrica 30 xícaras").first().waitFor();
    const [download] = await Promise.all([page.waitForEvent("download"), table.getByRole("button", { name: "Exportar CSV" }).click()]);
    expect(download.suggestedFilename()).toBe("produtos-lideres-loja-centro-2026-11-06-a-2026-12-05.csv");
  });

  it("a dashboard that fails shows the error with its status and code", async ({ open, panel }) => {
    panel.failOn("GET", "/api/admin/accounts/acc-1/management", { status: 500, body: { message: "Falha simulada do painel.", code: "management_unavailable" } });
    const page = await open("/clientes/acc-1");
    await throughRetries(page, screen(page).getByText("Falha simulada do painel."));
    await screen(page).getByText("500 · management_unavailable").waitFor();
  });
});

describe("the account", () => {
  it("an address that names no account of the workspace says so", async ({ open }) => {
    const page = await open("/clientes/acc-removida");
    await screen(page).getByText("Conta não encontrada").waitFor();
    await screen(page).getByText(/^Nenhuma conta deste workspace corresponde a este endereço\./).waitFor();
    await screen(page).getByRole("heading", { name: "Raio X da conta", level: 1 }).waitFor();
    expect(await screen(page).getByRole("link", { name: "← Clientes" }).getAttribute("href")).toBe("/clientes");
  });

  it("a failed accounts list shows the error card", async ({ open, panel }) => {
    panel.failOn("GET", "/api/admin/accounts", { status: 404, body: { message: "Workspace indisponível.", code: "workspace_missing" } });
    const page = await open("/clientes/acc-1");
    await screen(page).getByText("Workspace indisponível.").waitFor();
    expect(await screen(page).getByRole("tab").count()).toBe(0);
  });
});

describe("history", () => {
  it("loads pages of 8 by cursor, filters by source and links cases and proposals", async ({ open, panel }) => {
    const page = await open("/clientes/acc-1");
    await tab(page, "Histórico").click();
    const events = screen(page).locator("[data-event]");
    await expect.poll(() => events.count()).toBe(8);
    const timeline = () => sent(panel, "GET", "/api/admin/accounts/123456789/timeline").map((r) => r.query);
    expect(timeline()).toEqual([{ dateFrom: "2026-11-06", dateTo: "2026-12-05", limit: "8" }]);
    // The sixth event's date could not be read and is shown as it came.
    await screen(page).locator('[data-event="evt-6"]').getByText("ontem à tarde · sistema").waitFor();
    expect(await screen(page).locator('[data-event="evt-3"]').getByRole("link", { name: "Ver tratativa →" }).getAttribute("href")).toBe("/decisoes/case-2");
    expect(await screen(page).locator('[data-event="evt-1"]').getByRole("link", { name: "Ver na fila de Aprovações →" }).getAttribute("href")).toBe("/propostas");

    await screen(page).getByRole("button", { name: "Carregar mais" }).click();
    await expect.poll(() => events.count()).toBe(16);
    expect(timeline()[1]).toEqual({ dateFrom: "2026-11-06", dateTo: "2026-12-05", cursor: "8", limit: "8" });
    await screen(page).getByRole("button", { name: "Carregar mais" }).click();
    await expect.poll(() => events.count()).toBe(20);
    expect(await screen(page).getByRole("button", { name: "Carregar mais" }).count()).toBe(0);

    await screen(page).getByRole("tablist", { name: "Filtrar histórico por fonte" }).getByRole("tab", { name: "Sinais" }).click();
    await expect.poll(() => events.count()).toBe(4);
    expect(timeline().at(-1)).toEqual({ dateFrom: "2026-11-06", dateTo: "2026-12-05", sources: "signal", limit: "8" });
  });

  it("nothing in the window and the sources says so", async ({ open, panel }) => {
    panel.script("GET", "/api/admin/accounts/123456789/timeline", [{ status: 200, body: { events: [], nextCursor: null } }]);
    const page = await open("/clientes/acc-1");
    await tab(page, "Histórico").click();
    await screen(page).getByText("Nenhum evento no período").waitFor();
  });

  it("an account without a MELI id has no history and never asks for one", async ({ open, panel }) => {
    panel.state.accounts.push({ id: "acc-nova", label: "Conta Nova", nickname: null, meliUserId: null, syncState: "never" });
    const page = await open("/clientes/acc-nova");
    await screen(page).getByText("sem apelido · MELI —").waitFor();
    await tab(page, "Histórico").click();
    await screen(page).getByText("Histórico indisponível").waitFor();
    expect(panel.requests.filter((r) => r.path.includes("/timeline"))).toHaveLength(0);
  });
});

// Active policies of both scopes (one that never ran though the server has a last date), and
// one revoked.
function seedPolicies(panel: PanelServer) {
  const now = Date.parse(NOW);
  const at = (ms: number) => new Date(now - ms).toISOString();
  panel.state.autonomyPolicies.push(
    { id: "pol-promo", accountId: "acc-1", operationType: "promotion.item.indicate", maxActionsPerHour: 20, allAccounts: false, status: "active", signedBy: "ana", signedAt: at(3 * DAY + 3600_000), executionCount: 12, lastExecutedAt: "2026-12-04T18:30:00Z", revokedAt: null, revokedBy: null },
    { id: "pol-content", accountId: "acc-2", operationType: "listing.content.update", maxActionsPerHour: 5, allAccounts: true, status: "active", signedBy: "bruno", signedAt: at(DAY), executionCount: 0, lastExecutedAt: "2026-12-01T10:00:00Z", revokedAt: null, revokedBy: null },
    { id: "pol-stock", accountId: "acc-1", operationType: "inventory.stock.update", maxActionsPerHour: 1, allAccounts: false, status: "active", signedBy: "ana", signedAt: at(60_000), executionCount: 1, lastExecutedAt: "2026-12-05T12:00:00Z", revokedAt: null, revokedBy: null },
    { id: "pol-old", accountId: "acc-1", operationType: "listing.publish", maxActionsPerHour: 3, allAccounts: false, status: "revoked", signedBy: "ana", signedAt: at(40 * DAY), executionCount: 2, lastExecutedAt: null, revokedAt: at(20 * DAY), revokedBy: "carla" },
  );
}

describe("automation", () => {
  it("lists the policies with their breakers; a tripped one is reset and revoking takes a policy off", async ({ open, panel }) => {
    seedPolicies(panel);
    panel.failOn("GET", "/api/admin/accounts/acc-1/automation-circuit-breakers/policy%3Ainventory.stock.update", { status: 503 });
    const page = await open("/clientes/acc-1");
    await tab(page, "Automação").click();
    const s = screen(page);
    await s.getByText(/^O que Loja Centro executa sozinha, sem aprovação individual/).waitFor();

    const promo = s.locator('[data-policy="pol-promo"]');
    await promo.getByText("Indicar item em promoção").waitFor();
    await promo.getByText("Esta conta", { exact: true }).waitFor();
    await promo.getByText("até 20 ação(ões)/hora").waitFor();
    expect(await promo.locator("[data-policy-line]").innerText()).toBe("assinada há 3 dias por ana · 12 execuções — última em 04/12/2026 15:30");
    await promo.getByText("Disjuntor acionado — caiu para aprovação manual").waitFor();
    await promo.getByText("3 execuções seguidas falharam com erro da MELI na última hora.").waitFor();

    const content = s.locator('[data-policy="pol-content"]');
    await content.getByText("Todas as contas", { exact: true }).waitFor();
    expect(await content.locator("[data-policy-line]").innerText()).toBe("assinada há 1 dia por bruno · nunca executou");
    await s.locator('[data-policy="pol-stock"]').getByText("Não foi possível verificar o disjuntor agora.").waitFor();
    expect(await s.locator('[data-policy="pol-stock"] [data-policy-line]').innerText()).toMatch(/^assinada hoje por ana · 1 execução — /);

    await promo.getByRole("button", { name: "Destravar" }).click();
    await page.getByText("Disjuntor destravado — a política volta a executar sozinha.").waitFor();
    await expect.poll(() => promo.locator('[data-breaker="tripped"]').count()).toBe(0);
    expect(sent(panel, "POST", "/api/admin/accounts/acc-1/automation-circuit-breakers/policy%3Apromotion.item.indicate/reset")).toHaveLength(1);

    await s.getByRole("button", { name: "1 política(s) revogada(s) — ver histórico" }).click();
    await s.getByText("Publicar anúncio — Esta conta, revogada por carla").waitFor();
    await s.getByRole("button", { name: "Ocultar revogadas" }).click();

    await promo.getByRole("button", { name: "Revogar" }).click();
    await page.getByText('Política de "Indicar item em promoção" revogada.').waitFor();
    await expect.poll(() => promo.count()).toBe(0);
    await s.getByRole("button", { name: "2 política(s) revogada(s) — ver histórico" }).waitFor();
    expect(sent(panel, "POST", "/api/admin/autonomy-policies/pol-promo/revoke")).toHaveLength(1);
  });

  it("a revoke that fails keeps the policy with its own toast; a reset that fails names the breaker", async ({ open, panel }) => {
    seedPolicies(panel);
    panel.failOn("POST", "/api/admin/autonomy-policies/pol-promo/revoke", { status: 500, body: { message: "Banco indisponível." } });
    panel.failOn("POST", "/api/admin/accounts/acc-1/automation-circuit-breakers/policy%3Apromotion.item.indicate/reset", {
      status: 409,
      body: { message: "O disjuntor já foi destravado por outra pessoa.", code: "breaker_not_tripped" },
    });
    const page = await open("/clientes/acc-1");
    await tab(page, "Automação").click();
    const promo = screen(page).locator('[data-policy="pol-promo"]');
    await promo.getByRole("button", { name: "Revogar" }).click();
    const revokeToast = page.locator("[data-toast]", { hasText: "Não foi possível revogar esta política." });
    await revokeToast.getByText("Banco indisponível.").waitFor();
    await promo.getByRole("button", { name: "Revogar" }).waitFor();
    await promo.getByRole("button", { name: "Destravar" }).click();
    await page.getByText("Disjuntor de Indicar item em promoção: O disjuntor já foi destravado por outra pessoa.").waitFor();
    await promo.getByText("Disjuntor acionado — caiu para aprovação manual").waitFor();
  });

  it("without active policies says nothing runs by itself", async ({ open }) => {
    const page = await open("/clientes/acc-1");
    await tab(page, "Automação").click();
    await screen(page).getByText("Nenhuma política ativa nesta conta").waitFor();
  });
});

describe("answers the screen cannot fully read", () => {
  const INVALID = "A API retornou uma resposta inválida.";
  const LEFT_OUT_ONE = "1 registro ficou de fora porque veio incompleto do servidor.";
  // What the screen must never draw from a field it could not read.
  const UNREADABLE = /NaN|undefined|\[object Object\]/;
  const A = "/api/admin/accounts/acc-1";
  type Body = Record<string, any>;

  it("a consumption that is not a list fails alone; mistyped fields read as absent and rows without an id are left out, on every tab", async ({ open, panel }) => {
    seedPolicies(panel);
    panel.malformOn("GET", `${A}/management`, (body: Body) => {
      body.success.score = "74.6";
      body.bottleneck = null;
      delete body.growth.summary;
      body.growth.metrics.orders.current = "310";
      body.topProducts[1].revenue = { valor: 15360 };
      delete body.goals[0].id;
      body.waves = null;
      return body;
    });
    panel.malformOn("GET", `${A}/api-usage`, (body: Body) => ({ points: { ...body.points } }));
    panel.malformOn("GET", "/api/admin/accounts/123456789/timeline", (body: Body) => {
      delete body.events[0].id;
      body.events[1].summary = ["Evento"];
      return body;
    });
    panel.malformOn("GET", `${A}/autonomy-policies`, (body: Body) => ({
      policies: body.policies.map((p: Body) => (p.id === "pol-stock" ? { ...p, id: null } : p.id === "pol-promo" ? { ...p, maxActionsPerHour: "20" } : p)),
    }));
    panel.malformOn("GET", `${A}/automation-circuit-breakers/policy%3Apromotion.item.indicate`, () => [{ tripped: true }]);
    const page = await open("/clientes/acc-1");
    const s = screen(page);

    // The consumption fails as its request; the cards and sections around it are drawn.
    await throughRetries(page, s.locator("[data-api-usage]").getByText(INVALID));
    expect(await s.locator("[data-health] [data-score]").innerText()).toBe("—/100");
    expect(await s.locator("[data-health]").getByText("saudável").count()).toBe(0);
    const bottleneck = s.locator("[data-bottleneck]");
    expect(await bottleneck.getByText("Detectado automaticamente").count()).toBe(0);
    expect(await bottleneck.textContent()).toContain("Evidência—Próximo passo recomendado—");
    expect(await s.locator('[data-tile="orders"]').textContent()).toContain("—anterior: 328");
    expect(await s.locator("[data-growth-summary]").count()).toBe(0);
    const products = s.locator("[data-top-products]");
    expect(await products.locator("tbody tr", { hasText: "Jogo de panelas" }).locator("td").nth(2).innerText()).toBe("—");
    expect(await s.locator("[data-goal]").evaluateAll((els) => els.map((el) => el.getAttribute("data-goal")))).toEqual(["goal-flat", "goal-half", "goal-open"]);
    await s.locator("[data-card]", { has: page.getByRole("heading", { name: "Metas da conta" }) }).getByText(LEFT_OUT_ONE).waitFor();
    await s.getByText("Nenhuma onda de trabalho registrada ainda para esta conta.").waitFor();
    expect(await s.innerText()).not.toMatch(UNREADABLE);

    // History: the event without an id is left out, a summary that is not a text is a dash.
    await tab(page, "Histórico").click();
    await expect.poll(() => s.locator("[data-event]").count()).toBe(7);
    await s.locator("[data-history]").getByText(LEFT_OUT_ONE).waitFor();
    expect(await s.locator('[data-event="evt-2"] p').innerText()).toBe("—");

    // Automation: the policy without an id is left out, a cap as text is a dash, an unreadable
    // breaker cannot be checked.
    await tab(page, "Automação").click();
    const promo = s.locator('[data-policy="pol-promo"]');
    await promo.getByText("até — ação(ões)/hora").waitFor();
    await promo.getByText("Não foi possível verificar o disjuntor agora.").waitFor();
    expect(await s.locator("[data-policy]").count()).toBe(2);
    await s.locator("[data-automation]").getByText(LEFT_OUT_ONE).waitFor();
    expect(await s.innerText()).not.toMatch(UNREADABLE);

    expect(await page.locator("[data-render-error]").count()).toBe(0);
    await s.getByRole("heading", { name: "Loja Centro", level: 1 }).waitFor();
    await page.getByRole("navigation", { name: "Navegação principal" }).waitFor();
  });
});
