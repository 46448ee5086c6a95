// The promotions screen of the built page in Chromium against the stand-in panel: opportunities,
// available campaigns, the campaigns list with its impact and removal, management, the exclusion
// form and the new campaign dialog, each section's failure kept to its section. The start-date
// check near midnight runs in São Paulo and in UTC.
import type { Locator, Page } from "playwright-core";
import type { PanelServer } from "../../../tests/fakes/panel/server.mjs";
import { describe, expect, it as base, throughRetries } from "../support/fixture";

// 13:50 UTC on 5 December: 10:50 in São Paulo.
const CLOCK = "2026-12-05T13:50:00Z";
const WHY = "Campanha de fim de ano com margem boa.";

interface OpenOptions {
  timezoneId?: string;
  clock?: string;
  user?: "ana" | "bruno";
}

const it = base.extend("open", async ({ openPage, distServer }) => async (path = "/promotions", { timezoneId, clock = CLOCK, user = "ana" }: OpenOptions = {}): Promise<Page> => {
  const { page } = await openPage({
    server: distServer,
    user,
    timezoneId,
    clock,
    context: { serviceWorkers: "block", reducedMotion: "reduce", viewport: { width: 1600, height: 1000 }, acceptDownloads: true },
  });
  await page.goto(distServer.origin + path);
  return page;
});

const plain = (text: string | null) => (text ?? "").replace(/\u00a0/g, " ");
const texts = async (locator: Locator) => (await locator.allTextContents()).map(plain);
const text = async (locator: Locator) => plain(await locator.textContent());
const posts = (panel: PanelServer, path: string) => panel.requests.filter((r) => r.method === "POST" && r.path === path).map((r) => r.body as Record<string, unknown>);
const CAMPAIGN_PROPOSALS = "/api/admin/accounts/acc-1/promotion-campaign-proposals";
const ITEM_PROPOSALS = "/api/admin/accounts/acc-1/promotion-item-proposals";
const pendingCalls = (panel: PanelServer) => panel.requests.filter((r) => r.method === "GET" && r.path.startsWith("/api/admin/proposals/pending")).length;
const toast = (page: Page, words: string) => page.locator("[data-toast]", { hasText: words });

describe("the promotions screen", () => {
  it("shows the figures, the opportunities by kind, the available campaigns by deadline and the management", async ({ open }) => {
    const page = await open();
    const kpis = page.locator("[data-kpi-row]");
    await kpis.waitFor();
    expect(await texts(kpis.locator("[data-kpi] [data-metric]"))).toEqual(["4", "2", "20", "3"]);
    expect(await text(kpis.locator('[data-kpi="itemsInPromotion"]'))).toContain("11 pré-aprovados esperando seu aceite");
    // Out of policy first, then renewal, then eligible, whatever order the server sent.
    const cards = page.locator("[data-opportunity]");
    expect(await cards.evaluateAll((list) => list.map((c) => c.getAttribute("data-opportunity")))).toEqual(["discount_out_of_policy", "renewal_due", "eligible_item"]);
    await page.getByRole("button", { name: "Ocultar" }).click();
    expect(await cards.count()).toBe(0);
    await page.getByRole("button", { name: "Mostrar" }).click();
    expect(await cards.count()).toBe(3);

    const available = page.locator("[data-available-campaigns] tbody tr");
    expect(await texts(available.locator("td:first-child"))).toEqual(["Relâmpago de sexta", "Oferta do Mercado Livre", "Smart dezembro"]);
    expect(await texts(available.locator("td:nth-child(3)"))).toEqual(["Termina hoje", "Termina em 36 dias", "Sem prazo informado"]);
    expect(await available.nth(1).locator("a").getAttribute("href")).toBe("/promotions/available-campaigns/DEAL%2377");

    const management = page.locator("[data-management]");
    await management.locator("[data-suggestion]").getByText("Receita abaixo da janela anterior nos últimos 3 dias.").waitFor();
    expect(await text(management.locator('[data-management-total="revenue"]'))).toContain("+23,3% vs. janela anterior");
    expect(await text(management.locator('[data-management-total="units"]'))).toContain("-4,0% vs. janela anterior");
    expect(await texts(management.locator("tbody tr td:nth-child(4)"))).toEqual(["+23,3%", "sem base anterior"]);
  });

  it("lists the campaigns with periods, deadlines and the type filter", async ({ open }) => {
    const page = await open();
    const list = page.locator("[data-campaigns]");
    await list.locator("tbody tr").first().waitFor();
    const rows = list.locator("tbody tr");
    expect(await texts(rows.locator("td:nth-child(4)"))).toEqual([
      "1 de dezembro – 24 de dezembro",
      "20 de dezembro de 2026 – 10 de janeiro de 2027",
      "5 de dezembro – 5 de dezembro",
      "Até 31 de dezembro",
      "1 de novembro – 15 de novembro",
      "A partir de 10 de dezembro",
    ]);
    expect(await texts(rows.locator("td:nth-child(2)"))).toContain("DEAL · DOD_PLUS");
    expect(await rows.first().locator("a").getAttribute("href")).toBe("/promotions/campaigns/SELLER-1001");

    const filter = list.locator("[data-type-filter] button");
    expect(await texts(filter)).toEqual(["Todas", "Campanha própria", "Oferta do Mercado Livre", "Oferta relâmpago", "Smart (Mercado Livre)", "Desconto por volume", "Equalização de preço"]);
    await filter.filter({ hasText: "Oferta relâmpago" }).click();
    expect(await texts(rows.locator("td:first-child"))).toEqual(["Relâmpago de sexta"]);

    // The note shows on focus.
    await list.getByRole("button", { name: "Sobre esta lista" }).focus();
    await page.getByRole("tooltip").getByText("Campanhas lidas da MELI na última sincronização").waitFor();
  });

  it("shows no type filter for an account with a single type, and the empty sections", async ({ open }) => {
    const page = await open();
    await page.getByLabel("Conta", { exact: true }).selectOption("acc-2");
    const list = page.locator("[data-campaigns]");
    await list.getByText("Jardim de verão").waitFor();
    expect(await list.locator("[data-type-filter]").count()).toBe(0);
    await page.getByText("Nenhuma campanha disponível agora").waitFor();
    await page.getByText("Nenhuma oportunidade detectada agora.").waitFor();
    await page.getByText("Nenhuma campanha em curso hoje.").waitFor();
    await page.getByText("Nenhuma política de promoção cadastrada ainda.").waitFor();
  });

  it("opens a campaign's impact only when asked, measured and unmeasured", async ({ open, panel }) => {
    const page = await open();
    const list = page.locator("[data-campaigns]");
    await list.locator("tbody tr").first().waitFor();
    const impactCalls = () => panel.requests.filter((r) => r.path.includes("/promotion-impact/")).length;
    expect(impactCalls()).toBe(0);
    await list.locator("tbody tr", { hasText: "Natal Loja Centro" }).getByRole("button", { name: "Ver impacto" }).click();
    const impact = list.locator('[data-campaign-detail="SELLER-1001"] [data-impact="measured"]');
    await impact.waitFor();
    expect(await text(impact.locator("[data-impact-windows]"))).toBe("Antes: 2026-11-26 – 2026-11-30 · Durante: 2026-12-01 – 2026-12-05");
    expect(await texts(impact.locator("[data-impact-totals] tbody tr td:last-child"))).toEqual(["+45,0%", "+23,3%"]);
    expect(await text(impact.locator("[data-buybox-summary]"))).toBe(
      "2 de 3 itens medidos nas duas janelas mudaram de status de buybox. 1 item ficou sem medição em pelo menos um dos lados — não entram nessa conta.",
    );
    // Changed first, then kept, then unmeasured; an unknown status as it came.
    expect(await texts(impact.locator("[data-buybox]"))).toEqual([
      "em_disputa → Listado no catálogo",
      "Ganhando o buybox → Competindo",
      "Ganhando o buybox (sem mudança)",
      "não medido → Ganhando o buybox",
    ]);
    // No base before: no change, never an infinite one.
    expect(await text(impact.locator("tbody tr", { hasText: "MLB1003" }).locator("td:nth-child(4)"))).toBe("sem base anterior");
    await list.getByRole("button", { name: "Ocultar impacto" }).click();

    await list.locator("tbody tr", { hasText: "Volume novembro" }).getByRole("button", { name: "Ver impacto" }).click();
    await list.locator('[data-campaign-detail="VOL-3"]').getByText("Impacto ainda não medido").waitFor();
    expect(impactCalls()).toBe(2);
  });

  it("proposes a campaign's removal after the confirmation, and the result's reset closes the form", async ({ open, panel }) => {
    const page = await open();
    const list = page.locator("[data-campaigns]");
    await list.locator("tbody tr", { hasText: "Natal Loja Centro" }).getByRole("button", { name: "Excluir campanha" }).click();
    const form = list.locator('[data-proposal-form="Excluir campanha"]');
    await form.getByText("Excluir a campanha Natal Loja Centro (SELLER-1001).").waitFor();
    await form.getByRole("button", { name: "Excluir campanha" }).click();
    await form.getByRole("button", { name: "Confirmar exclusão" }).click();
    await form.getByText("Justifique a mudança com 10 a 1000 caracteres.").waitFor();
    expect(posts(panel, CAMPAIGN_PROPOSALS)).toEqual([]);
    await form.getByLabel("Por que excluir?").fill("Campanha duplicada por engano.");
    const before = pendingCalls(panel);
    await form.getByRole("button", { name: "Confirmar exclusão" }).click();
    await form.locator("[data-proposal-result]").waitFor();
    const [sent] = posts(panel, CAMPAIGN_PROPOSALS);
    expect(sent).toMatchObject({ operationType: "promotion.seller_campaign.delete", targetId: "SELLER-1001", change: {}, rationale: "Campanha duplicada por engano." });
    expect(sent.idempotencyKey).toMatch(/^promotion-campaign-delete:SELLER-1001:\d+$/);
    await expect.poll(() => pendingCalls(panel)).toBeGreaterThan(before);
    await form.getByRole("button", { name: "Criar outra proposta" }).click();
    expect(await list.locator('[data-proposal-form="Excluir campanha"]').count()).toBe(0);
    expect(await list.getByRole("button", { name: "Excluir campanha" }).first().isVisible()).toBe(true);
  });

  it("keeps the key of a proposal whose answer was lost when it is sent again", async ({ open, panel }) => {
    const page = await open();
    const form = page.locator('[data-proposal-form="Alternar exclusão de lista de promoções"]');
    await form.getByRole("button", { name: "Criar proposta" }).click();
    await form.getByText("Selecione o estado desejado (excluir ou remover exclusão).").waitFor();
    await form.getByRole("button", { name: "Item específico" }).click();
    await form.getByLabel("ID do anúncio (MLB)").fill(" mlb777 ");
    await form.getByRole("button", { name: "Excluir", exact: true }).click();
    await form.getByLabel("Por que essa mudança?").fill("Item com margem apertada demais.");
    panel.failOn("POST", CAMPAIGN_PROPOSALS, { status: 500, body: { message: "Falha temporária.", code: "internal" }, times: 1 });
    await form.getByRole("button", { name: "Criar proposta" }).click();
    await toast(page, "Falha temporária.").waitFor();
    await form.getByRole("button", { name: "Criar proposta" }).click();
    await form.locator("[data-proposal-result]").waitFor();
    const sent = posts(panel, CAMPAIGN_PROPOSALS);
    expect(sent).toHaveLength(2);
    expect(sent[0]).toMatchObject({ operationType: "promotion.exclusion.update", targetId: "MLB777", change: { excluded: true } });
    expect(sent[1].idempotencyKey).toBe(sent[0].idempotencyKey);
    expect(sent[0].idempotencyKey).toMatch(/^promotion-exclusion-update:MLB777:\d+$/);
  });

  it("fails each section alone, in the server's words", async ({ open, panel }) => {
    panel.failOn("GET", "/api/admin/accounts/acc-1/promotion-campaigns-overview", { status: 500, body: { message: "Campanhas indisponíveis.", code: "internal" } });
    panel.failOn("GET", "/api/admin/accounts/acc-1/promotion-opportunities", { status: 403, body: { message: "Sem acesso às oportunidades.", code: "forbidden" } });
    const page = await open();
    await throughRetries(page, page.getByText("Campanhas indisponíveis."));
    await page.getByText("Sem acesso às oportunidades.").waitFor();
    // The rest of the screen still stands.
    await page.locator("[data-management] [data-suggestion]").waitFor();
    await page.locator("[data-policy]").first().waitFor();
  });

  it("refuses a write the panel refuses, keeping the form", async ({ open, panel }) => {
    panel.failOn("POST", ITEM_PROPOSALS, { status: 429, body: { message: "Muitas propostas seguidas. Espere um minuto.", code: "rate_limited" } });
    const page = await open();
    const card = page.locator('[data-opportunity="eligible_item"]');
    await card.getByRole("button", { name: "Criar proposta" }).click();
    await toast(page, "Proposta de promoção para MLB2001: Muitas propostas seguidas. Espere um minuto.").waitFor();
    expect(await card.getByRole("button", { name: "Criar proposta" }).isEnabled()).toBe(true);
  });

  it("acts on the opportunities: an indication and a renewal", async ({ open, panel }) => {
    const page = await open();
    const eligible = page.locator('[data-opportunity="eligible_item"]');
    await eligible.getByRole("button", { name: "Criar proposta" }).click();
    await eligible.getByText(/^Proposta prop-promo-\d+ criada — A proposta está na fila de Aprovações/).waitFor();
    const [sent] = posts(panel, ITEM_PROPOSALS);
    expect(sent).toMatchObject({ operationType: "promotion.item.indicate", itemId: "MLB2001", promotionId: "DEAL#77", dealPrice: 170, rationale: "Item elegível pela política Giro de dezembro." });
    expect(sent.idempotencyKey).toMatch(/^promotion-opportunity-indicate:MLB2001:pol-1:\d+$/);

    const renewal = page.locator('[data-opportunity="renewal_due"]');
    await renewal.getByRole("button", { name: "Propor renovação" }).click();
    await renewal.getByText(/^Execução run-\d+ registrada\. Proposta prop-promo-\d+ aguardando aprovação\.$/).waitFor();
    expect(panel.requests.filter((r) => r.method === "POST" && r.path === "/api/admin/promotion-policies/pol-1/renew-now")).toHaveLength(1);
  });
});

describe("the new campaign dialog", () => {
  it("takes the focus, locks the page and closes by Escape and by Cancelar", async ({ open }) => {
    const page = await open();
    await page.getByRole("button", { name: "Nova campanha" }).click();
    const dialog = page.getByRole("dialog", { name: "Nova campanha" });
    await dialog.waitFor();
    await expect.poll(() => dialog.evaluate((d) => d.contains(document.activeElement))).toBe(true);
    expect(await page.evaluate(() => document.body.hasAttribute("data-scroll-locked") || getComputedStyle(document.body).overflow === "hidden")).toBe(true);
    await page.keyboard.press("Escape");
    await dialog.waitFor({ state: "detached" });
    await page.getByRole("button", { name: "Nova campanha" }).click();
    await page.getByRole("dialog").getByRole("button", { name: "Cancelar" }).click();
    await page.getByRole("dialog").waitFor({ state: "detached" });
  });

  // 23:30 on 5 December in São Paulo is already the 6th in UTC: today is still the 5th there.
  it.for([
    ["America/Sao_Paulo", "2026-12-06T02:30:00Z", "2026-12-05", true],
    ["America/Sao_Paulo", "2026-12-06T02:30:00Z", "2026-12-04", false],
    ["UTC", "2026-12-06T02:30:00Z", "2026-12-05", false],
    ["UTC", "2026-12-06T02:30:00Z", "2026-12-06", true],
  ] as const)("in %s at %s a start on %s is accepted: %s", async ([timezoneId, clock, start, accepted], { open, panel }) => {
    const page = await open("/promotions", { timezoneId, clock });
    await page.getByRole("button", { name: "Nova campanha" }).click();
    const dialog = page.getByRole("dialog", { name: "Nova campanha" });
    await dialog.getByLabel("Nome").fill("Natal relâmpago");
    await dialog.getByLabel("Data início").fill(start);
    await dialog.getByLabel("Data fim").fill("2026-12-10");
    await dialog.getByLabel("Por que essa campanha?").fill(WHY);
    await dialog.getByRole("button", { name: "Criar proposta" }).click();
    if (accepted) {
      await dialog.locator("[data-proposal-result]").waitFor();
      expect(posts(panel, CAMPAIGN_PROPOSALS)).toHaveLength(1);
    } else {
      await dialog.getByText("A data inicial não pode ser anterior a hoje.").waitFor();
      expect(posts(panel, CAMPAIGN_PROPOSALS)).toEqual([]);
    }
  });

  it("sends the chosen listings in the rationale and reminds to indicate them", async ({ open, panel }) => {
    const page = await open();
    await page.getByRole("button", { name: "Nova campanha" }).click();
    const dialog = page.getByRole("dialog", { name: "Nova campanha" });
    await dialog.getByLabel("Nome").fill("Semana do escritório");
    await dialog.getByLabel("Data início").fill("2026-12-07");
    await dialog.getByLabel("Data fim").fill("2026-12-20");
    await dialog.getByLabel("Duração máxima em dias (opcional)").fill("5");
    await dialog.getByRole("button", { name: "Criar proposta" }).click();
    await dialog.getByText("O prazo máximo desta campanha é de 5 dia(s).").waitFor();
    await dialog.getByLabel("Duração máxima em dias (opcional)").fill("");
    const picker = dialog.getByLabel("Anúncios que devem entrar nesta campanha (opcional)");
    await picker.fill("cadeira");
    const row = dialog.locator("[data-picker-row]").first();
    await row.waitFor();
    const picked = await row.getAttribute("data-picker-row");
    await row.click();
    await dialog.locator("[data-chosen-listings] li").first().waitFor();
    await dialog.getByLabel("Por que essa campanha?").fill(WHY);
    await dialog.getByRole("button", { name: "Criar proposta" }).click();
    await dialog.locator("[data-new-campaign-reminder]").waitFor();
    const [sent] = posts(panel, CAMPAIGN_PROPOSALS);
    expect(sent).toMatchObject({ operationType: "promotion.seller_campaign.create", change: { name: "Semana do escritório", startDate: "2026-12-07", finishDate: "2026-12-20" } });
    expect(sent.change).not.toHaveProperty("maxDurationDays");
    expect(sent.rationale).toBe(
      `${WHY}\n\nAnúncios pretendidos para esta campanha (indicar cada um manualmente em "Editar promoção deste item" assim que a campanha existir, com o promotionId real): ${picked}.`,
    );
    expect(sent.idempotencyKey).toMatch(/^promotion-campaign-create:\d+$/);
    // Another proposal starts from an empty form.
    await dialog.getByRole("button", { name: "Criar outra proposta" }).click();
    expect(await dialog.getByLabel("Nome").inputValue()).toBe("");
  });
});

describe("answers the promotions screen cannot fully read", () => {
  const A = "/api/admin/accounts/acc-1";
  const LEFT_OUT_ONE = "1 registro ficou de fora porque veio incompleto do servidor.";
  // What the screen must never draw from a field it could not read.
  const UNREADABLE = /NaN|undefined|\[object Object\]/;
  type Body = Record<string, any>;

  it("mistyped figures are dashes, an action without its ids offers no button, rows without their id are counted, and each section keeps its own reading", async ({ open, panel }) => {
    panel.malformOn("GET", `${A}/promotion-opportunities`, (body: Body) => {
      body.counters = "4 campanhas";
      body.opportunities.find((o: Body) => o.kind === "eligible_item").action.itemId = 2001;
      body.opportunities.push("renovar já");
      return body;
    });
    panel.malformOn("GET", `${A}/promotion-campaigns-overview`, (body: Body) => {
      body.campaigns.find((c: Body) => c.promotionId === "SMART-9").candidateItemCount = "1";
      body.campaigns.push({ name: "Sem id", status: "started", candidateItemCount: 5 });
      return body;
    });
    panel.malformOn("GET", `${A}/promotion-management-overview`, () => ({ suggestions: null, ongoingCampaigns: "2 campanhas", totals: null, note: 3 }));
    panel.malformOn("GET", `${A}/promotion-policies`, (body: Body) => {
      body.policies[0].discountCapPercent = "25";
      body.policies.push({ name: "Sem id" });
      return body;
    });
    panel.malformOn("GET", `${A}/promotion-policies/renewal-auto-approve`, (body: Body) => ({ ...body, "pol-1": { status: "ligada" } }));
    const page = await open();

    // Opportunities: counters as dashes; the card whose item id is no text has no action.
    const kpis = page.locator("[data-kpi-row]");
    await kpis.waitFor();
    expect(await texts(kpis.locator("[data-kpi] [data-metric]"))).toEqual(["—", "—", "—", "—"]);
    expect(await text(kpis.locator('[data-kpi="itemsInPromotion"]'))).toContain("— pré-aprovados esperando seu aceite");
    expect(await page.locator('[data-opportunity="eligible_item"]').getByRole("button").count()).toBe(0);
    await page.locator('[data-opportunity="renewal_due"]').getByRole("button", { name: "Propor renovação" }).waitFor();
    await page.locator("[data-opportunities]").getByText(LEFT_OUT_ONE).waitFor();

    // Campaigns: one with a pre-approved count as text is not available; the one without an id is counted in both lists.
    const available = page.locator("[data-available-campaigns]");
    expect(await texts(available.locator("tbody tr td:first-child"))).toEqual(["Relâmpago de sexta", "Oferta do Mercado Livre"]);
    await available.getByText(LEFT_OUT_ONE).waitFor();
    expect(await page.locator("[data-campaigns] tbody tr").count()).toBe(6);
    await page.locator("[data-campaigns]").getByText(LEFT_OUT_ONE).waitFor();

    // Management whose lists are not lists reads as none.
    await page.locator("[data-management]").getByText("Nenhuma campanha em curso hoje.").waitFor();

    // Policies: a ceiling as text is a dash, a renewal state it does not know says it could not be read.
    const giro = page.locator('[data-policy="pol-1"]');
    expect(await text(giro.locator("[data-policy-summary]"))).toBe("Teto de desconto — · Piso de margem 12,5% · Criação de campanha permitida");
    await giro.locator("[data-auto-approve]").getByText("Não foi possível carregar a aprovação automática de renovação desta política. Tente novamente.").waitFor();
    await page.locator('[data-policy="pol-2"] [data-auto-approve]').getByText("Pausada no teto").waitFor();
    await page.locator("[data-policies]").getByText(LEFT_OUT_ONE).waitFor();

    await page.locator("[data-exclusion]").waitFor();
    await page.getByRole("navigation", { name: "Navegação principal" }).waitFor();
    expect(await page.locator('[data-screen="promotions"]').innerText()).not.toMatch(UNREADABLE);
  });
});
