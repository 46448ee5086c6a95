// The advertising screens of the built page in Chromium against the stand-in panel: the dashboard
// with its campaigns and analyses, the campaign detail with its proposal forms, the listing
// picker, and each section's failure kept to its section. Clocks and dates are checked in São
// Paulo and in UTC.
import type { Locator, Page } from "playwright-core";
import type { PanelServer } from "../../../tests/fakes/panel/server.mjs";
import { PICKER_QUIET_MS } from "@/domain/proposal-kit/listing-picker-rules";
import { describe, expect, it as base, throughRetries } from "../support/fixture";

// 13:50 UTC on 5 December: 10:50 in São Paulo.
const CLOCK = "2026-12-05T13:50:00Z";
const RANGE = { dateFrom: "2026-11-06", dateTo: "2026-12-05" };
const WHY = "Margem boa nas últimas semanas.";

interface OpenOptions {
  timezoneId?: string;
  storage?: Record<string, string>;
  // A moving clock, where two moments must differ.
  clock?: null;
}

const it = base.extend("open", async ({ openPage, distServer }) => async (path = "/ads", { timezoneId, storage, clock }: OpenOptions = {}): Promise<Page> => {
  const { page, context } = await openPage({
    server: distServer,
    user: "ana",
    timezoneId,
    clock: clock === null ? null : CLOCK,
    context: { serviceWorkers: "block", reducedMotion: "reduce", viewport: { width: 1600, height: 1000 }, acceptDownloads: true },
  });
  if (storage) {
    await context.addInitScript((entries) => {
      for (const [key, value] of Object.entries(entries)) if (localStorage.getItem(key) === null) localStorage.setItem(key, value);
    }, storage);
  }
  await page.goto(distServer.origin + path);
  return page;
});

// The stand-in's advertising state, as the tests change it.
interface AdsState {
  adsDashboards: Record<string, { consolidated: { daily: unknown[] } }>;
  adsChecklists: { id: string; proposalStatus: string }[];
}
const adsState = (panel: PanelServer) => panel.state as unknown as AdsState;

const dashboard = (page: Page) => page.locator("[data-ads-dashboard]");
const sent = (panel: PanelServer, method: string, path: string) => panel.requests.filter((r) => r.method === method && r.path.split("?")[0] === path);
const proposals = (panel: PanelServer) => sent(panel, "POST", "/api/admin/accounts/acc-1/ads-proposals").map((r) => r.body as Record<string, unknown>);
const form = (page: Page, title: string) => page.locator(`[data-proposal-form="${title}"]`);
const toast = (page: Page, text: string) => page.locator("[data-toast]", { hasText: text });

async function download(page: Page, button: Locator): Promise<string> {
  const [file] = await Promise.all([page.waitForEvent("download"), button.click()]);
  return file.suggestedFilename();
}

// Line segments of a drawn series: a gap starts a new one.
async function segments(chart: Locator): Promise<number[]> {
  const curves = chart.locator("path.recharts-line-curve");
  await expect.poll(() => curves.count(), { timeout: 10_000 }).toBeGreaterThan(0);
  return curves.evaluateAll((list) => list.map((p) => (p.getAttribute("d")?.match(/M/g) ?? []).length));
}

// Texts with the no-break spaces of the money format read as plain spaces.
const plain = (text: string | null) => (text ?? "").replace(/\u00a0/g, " ");
const texts = async (locator: Locator) => (await locator.allTextContents()).map(plain);
const text = async (locator: Locator) => plain(await locator.textContent());
const firstColumn = (table: Locator) => texts(table.locator("tbody tr td:first-child"));

describe("the advertising dashboard", () => {
  it.for([
    ["America/Sao_Paulo", "Ads sincronizado 05/12, 06:30", "sincronizado 08:00"],
    ["UTC", "Ads sincronizado 05/12, 09:30", "sincronizado 11:00"],
  ] as const)("in %s: freshness, quality, figures and today's capture in São Paulo time", async ([timezoneId, synced, fresh], { open, panel }) => {
    const page = await open("/ads", { timezoneId });
    await dashboard(page).waitFor();
    const header = page.locator("header").filter({ hasText: "Central de Ads" });
    expect(await text(header.locator("[data-tone]", { hasText: "Ads sincronizado" }))).toBe(synced);
    expect(await header.locator("[data-tone]", { hasText: "Ads sincronizado" }).getAttribute("data-tone")).toBe("neutral");
    // 11:00 UTC is 2 h 50 before the clock: the ROAS figure's line warns.
    const freshness = dashboard(page).locator('[data-kpi="roas"] [data-freshness]');
    expect(await text(freshness)).toBe(fresh);
    expect(await freshness.getAttribute("class")).toContain("text-warning");
    expect(await texts(dashboard(page).locator("[data-quality]"))).toEqual([
      "Período maior que o dado disponívelO período pede 30 dias, mas a conta só tem 14 dias de Ads sincronizados.",
      "Lacuna no meio do períodoFaltam os dias 20/11 e 21/11 no meio do período.",
    ]);
    expect(await texts(dashboard(page).locator("[data-kpi] [data-metric]"))).toEqual(["R$ 3.105,50", "R$ 14.225,00", "4,58x", "21,8%", "7,2%"]);

    const today = page.locator('[data-today-panel="captured"]');
    await today.getByText("Hoje até agora (2026-12-05)").waitFor();
    await today.getByText("Parcial · dia aberto").waitFor();
    await today.getByText("Acumulado até a leitura das 10:40 (há 2h05) — 9 captura(s) hoje.").waitFor();
    expect(await texts(today.locator("[data-last-window] p"))).toEqual([
      "09:25 → 10:41 (76 min) — R$ 12,50 investidos, R$ 60,00 atribuídos, 14 clique(s).",
      "Janela de 76 min: houve ciclo de captura perdido, então ela não é comparável às demais.",
      "A MELI revisou atribuição para trás nesta janela (variação negativa) — o número não é gasto negativo.",
    ]);
    // Five of six, by investment; a tie by name.
    expect(await texts(today.locator("[data-today-top] a"))).toEqual(["Linha Cadeiras", "Hubs USB-C", "Teclados", "Headsets", "Webcams"]);
    expect(await today.locator("[data-today-top] a", { hasText: "Hubs USB-C" }).getAttribute("href")).toBe("/ads/campaigns/camp%238");
    expect(sent(panel, "GET", "/api/admin/accounts/acc-1/ads-dashboard")[0].query).toEqual(RANGE);
  });

  it("reads a day without a capture as no reading, never as zero", async ({ open, panel }) => {
    panel.failOn("GET", "/api/admin/accounts/acc-1/ads-today", { status: 200, body: { date: "2026-12-05", latest: null, captureCount: 0, dataQuality: { status: "no_capture_today", note: "A primeira captura ainda não rodou." } } });
    const page = await open();
    const today = page.locator('[data-today-panel="none"]');
    await today.getByText("Sem leitura hoje").waitFor();
    await today.getByText("A primeira captura ainda não rodou.").waitFor();
    expect(await today.getByText("R$ 0,00").count()).toBe(0);
  });

  it("pages, sorts across pages, filters and exports the campaigns", async ({ open }) => {
    const page = await open();
    const table = page.locator("[data-campaigns-table]");
    await table.locator("tbody tr").first().waitFor();
    expect(await table.locator("tbody tr").count()).toBe(10);
    await table.getByText("Página 1 de 2").first().waitFor();
    // Statuses offered: present ones, never null.
    expect(await texts(table.getByLabel("Filtrar por status").locator("option"))).toEqual(["Todos os status", "Ativa", "Pausada", "Em revisão"]);
    const row = (name: string) => table.locator("tbody tr", { hasText: name });
    expect(await text(row("Linha Cadeiras").locator("td").nth(8))).toBe("+12,3%");
    expect(await row("Linha Cadeiras").locator("td [data-tone]").last().getAttribute("data-tone")).toBe("positive");
    expect(await text(row("Teclados").locator("td").nth(8))).toBe("-8,5%");
    expect(await text(row("Acessórios em revisão").locator("td").nth(8))).toBe("sem investimento no período");
    expect(await text(row("Acessórios em revisão").locator("td").nth(2))).toBe("—");
    expect(await text(row("camp-4").locator("td").nth(1))).toBe("—");
    expect(await text(row("camp-4").locator("td").nth(8))).toBe("novo");
    // Mouses: down without a delta.
    expect(await text(row("Mouses").locator("td [data-tone]").last())).toBe("—");
    expect(await row("Mouses").locator("td [data-tone]").last().getAttribute("data-tone")).toBe("negative");

    // ROAS descending over all eleven: the first page starts with the two 7x campaigns.
    await table.getByRole("button", { name: "ROAS", exact: true }).click();
    await table.getByRole("button", { name: "ROAS", exact: true }).click();
    await expect.poll(async () => (await firstColumn(table)).slice(0, 3)).toEqual(["Hubs USB-C", "Cabos", "Linha Cadeiras"]);
    await table.getByRole("button", { name: "Próxima página" }).first().click();
    await expect.poll(() => firstColumn(table)).toEqual(["Acessórios em revisão"]);
    // A new search takes the table back to its first page.
    await table.getByLabel("Buscar campanha por nome").fill(" cADEIRAS ");
    await expect.poll(() => firstColumn(table)).toEqual(["Linha Cadeiras"]);
    await table.getByText("Página 1 de 1").first().waitFor();
    await table.getByLabel("Filtrar por status").selectOption("paused");
    await table.getByText("Nenhuma campanha corresponde à busca ou ao filtro de status selecionado.").waitFor();
    await table.getByLabel("Buscar campanha por nome").fill("");
    await expect.poll(() => firstColumn(table)).toEqual(["Teclados", "Monitores"]);
    expect(await download(page, table.getByRole("button", { name: "Exportar página" }))).toBe(`campanhas-${RANGE.dateFrom}-a-${RANGE.dateTo}.csv`);
  });

  it("draws a campaign's series on choice, with ROAS gaps on days without investment", async ({ open }) => {
    const page = await open();
    const roas = dashboard(page).locator('[data-ads-chart="roas"]');
    // Two days in a row without investment in the overview: the server's ROAS of 0 is not drawn.
    expect(await segments(roas)).toEqual([2]);
    await dashboard(page).locator('[data-ads-chart="tacos"] path.recharts-line-curve').waitFor();
    await page.getByLabel("Série do gráfico").selectOption({ label: "Linha Cadeiras" });
    await dashboard(page).getByText("série diária — Linha Cadeiras").waitFor();
    await roas.getByText("Linha Cadeiras — mesmo período").waitFor();
    // Eight scattered days without investment.
    expect(await segments(roas)).toEqual([6]);
    await dashboard(page).locator('[data-ads-chart="tacos"]').getByText(/não pode ser rateado entre campanhas/).waitFor();
    await page.getByLabel("Série do gráfico").selectOption({ label: "Acessórios em revisão" });
    await dashboard(page).locator('[data-ads-chart="flow"]').getByText("Esta campanha não tem investimento registrado no período selecionado.").waitFor();
  });

  it("remembers a chosen period and asks for it", async ({ open, panel }) => {
    const page = await open();
    await dashboard(page).waitFor();
    await page.getByRole("button", { name: "7 dias" }).click();
    await expect.poll(() => sent(panel, "GET", "/api/admin/accounts/acc-1/ads-dashboard").map((r) => r.query.dateFrom)).toContain("2026-11-29");
    expect(await page.evaluate(() => localStorage.getItem("quorvane.ads.period"))).toBe('{"preset":"7"}');
    await expect.poll(() => sent(panel, "GET", "/api/admin/accounts/acc-1/ads-catalog-coverage").at(-1)?.query.dateFrom).toBe("2026-11-29");
  });

  it("says when the period has no data, and keeps today's panel when the dashboard fails", async ({ open, panel }) => {
    adsState(panel).adsDashboards["acc-1"].consolidated.daily = [];
    let page = await open();
    await page.getByText("Sem dados de Ads no período").waitFor();
    await page.getByText("Esta conta ainda não tem campanhas sincronizadas nesse intervalo.").waitFor();
    await page.context().close();

    panel.failOn("GET", "/api/admin/accounts/acc-1/ads-dashboard", { status: 500, body: { message: "Dashboard indisponível.", code: "ads_dashboard_failed" } });
    page = await open();
    const failure = page.locator('[data-screen="ads"] [data-state="error"]');
    await throughRetries(page, failure.getByText("Dashboard indisponível."));
    await failure.getByText("500 · ads_dashboard_failed").waitFor();
    await page.locator('[data-today-panel="captured"]').waitFor();
  });
});

describe("the dashboard's analyses", () => {
  it("accepts a recommendation into a proposal, refuses the blocked one and discards with a reason", async ({ open, panel }) => {
    const page = await open();
    const section = page.locator("[data-recommendations]");
    const blocked = section.locator('[data-recommendation="rec-2"]');
    await blocked.getByText("A campanha está em revisão no Mercado Livre.").waitFor();
    expect(await blocked.getByRole("button", { name: "Aceitar" }).isDisabled()).toBe(true);
    // It can still be discarded; a short reason sends nothing.
    await blocked.getByRole("button", { name: "Descartar" }).click();
    await blocked.getByPlaceholder("Por que descartar essa recomendação? (3–500 caracteres)").fill(" a ");
    await blocked.getByRole("button", { name: "Confirmar descarte" }).click();
    await blocked.getByText("Justifique o descarte com 3 a 500 caracteres.").waitFor();
    expect(sent(panel, "POST", "/api/admin/ads-recommendations/rec-2/discard")).toHaveLength(0);
    await blocked.getByPlaceholder("Por que descartar essa recomendação? (3–500 caracteres)").fill("Já tratamos fora do painel.");
    await blocked.getByRole("button", { name: "Confirmar descarte" }).click();
    await blocked.waitFor({ state: "detached" });
    expect(sent(panel, "POST", "/api/admin/ads-recommendations/rec-2/discard").map((r) => r.body)).toEqual([{ reason: "Já tratamos fora do painel." }]);

    const first = section.locator('[data-recommendation="rec-1"]');
    expect(await text(first.locator("dl"))).toBe("cliques:120vendas:0");
    await first.getByText("A campanha voltou de pausa há 3 dias.").waitFor();
    await first.getByRole("button", { name: "Aceitar" }).click();
    const notice = section.locator("[data-accepted-notice]");
    await notice.getByText(/^Proposta prop-ads-\d+ criada — aguardando aprovação humana\.$/).waitFor();
    await notice.getByText("Pausar Teclados: 120 cliques sem venda").waitFor();
    expect(await first.count()).toBe(0);
    await notice.getByRole("button", { name: "Ok, entendi" }).click();
    expect(await notice.count()).toBe(0);

    await section.getByRole("button", { name: "Atualizar recomendações" }).click();
    await section.getByText("1 recomendação(ões) nova(s) — 4 candidata(s) avaliada(s) nesta atualização.").waitFor();
    await section.getByText("Subir orçamento — esgotando").waitFor();
  });

  it("pages the coverage lists on the server, and does nothing before the first page", async ({ open, panel }) => {
    const page = await open();
    const coverage = page.locator("[data-coverage]");
    await coverage.locator("[data-coverage-figures]").getByText("240").waitFor();
    const without = coverage.locator('[data-coverage-list="without-ads"]');
    await without.getByText("Página 1 de 3").first().waitFor();
    expect(await without.getByRole("button", { name: "Página anterior" }).first().isDisabled()).toBe(true);
    await without.getByRole("button", { name: "Próxima página" }).first().click();
    await without.getByText("Página 2 de 3").first().waitFor();
    await without.getByText("Produto orgânico 21").waitFor();
    const asked = sent(panel, "GET", "/api/admin/accounts/acc-1/ads-catalog-coverage").map((r) => r.query);
    expect(asked.at(-1)).toEqual({ ...RANGE, withoutAdsLimit: "20", withoutAdsOffset: "20", underperformingLimit: "20", underperformingOffset: "0" });
    await without.getByRole("button", { name: "Próxima página" }).first().click();
    await without.getByText("Página 3 de 3").first().waitFor();
    expect(await without.getByRole("button", { name: "Próxima página" }).first().isDisabled()).toBe(true);

    const under = coverage.locator('[data-coverage-list="underperforming"]');
    expect(await text(under.locator("tbody tr").nth(0).locator("td").last())).toBe("ROAS abaixo de 1x");
    expect(await text(under.locator("tbody tr").nth(1).locator("td").last())).toBe("Puxa campanha p/ baixo");
    expect(await text(under.locator("tbody tr").nth(2).locator("td").last())).toBe("Performance");
    expect(await download(page, under.getByRole("button", { name: "Exportar página" }))).toBe(`performando-mal-acc-1-${RANGE.dateFrom}-a-${RANGE.dateTo}.csv`);
  });

  it("opens the campaign form from a suggestion and registers its checklist with the proposal", async ({ open, panel }) => {
    const page = await open();
    const suggestion = page.locator('[data-suggestion="MLB1"]');
    await suggestion.getByText("3 produtos · R$ 5.400,00 em vendas orgânicas").waitFor();
    expect(await texts(suggestion.locator("li"))).toEqual(["Produto orgânico 2", "MLB3002", "Produto orgânico 4"]);
    await suggestion.getByRole("button", { name: "Criar campanha a partir desta sugestão" }).click();
    const create = page.locator('[data-suggestion-form="MLB1"]');
    expect(await create.getByLabel("Nome").inputValue()).toBe("Categoria MLB1 — sugestão de cobertura");
    await create.getByLabel("Budget").fill("1.500");
    await create.getByLabel("Estratégia").selectOption("profitability");
    await create.getByLabel("ROAS alvo (1–35)").fill("6");
    await create.getByLabel("Por que criar essa campanha?").fill(WHY);
    await create.getByRole("button", { name: "Criar proposta" }).click();
    await create.getByText("Proposta criada").waitFor();
    const [body] = proposals(panel);
    expect(body).toMatchObject({
      operationType: "ads.campaign.create",
      change: { name: "Categoria MLB1 — sugestão de cobertura", budget: 1500, strategy: "profitability", roas_target: 6 },
      rationale: WHY,
    });
    expect(body.targetId).toBeUndefined();
    expect(body.idempotencyKey).toMatch(/^ads-campaign-create:Categoria MLB1 — sugestão de cobertura:\d+$/);
    const proposalId = await create.locator("[data-proposal-result] p").first().textContent();
    await expect.poll(() => sent(panel, "POST", "/api/admin/accounts/acc-1/ads-campaign-group-checklists").map((r) => r.body)).toEqual([
      { proposalId, categoryId: "MLB1", itemIds: ["MLB3001", "MLB3002", "MLB3003"] },
    ]);
    await page.locator("[data-checklists]").getByText("Categoria MLB1", { exact: true }).waitFor();
  });

  it("keeps the proposal when its checklist cannot be registered", async ({ open, panel }) => {
    panel.failOn("POST", "/api/admin/accounts/acc-1/ads-campaign-group-checklists", { status: 500, body: { message: "Falhou.", code: "checklist_failed" } });
    const page = await open();
    await page.locator('[data-suggestion="MLB5672"]').getByRole("button", { name: "Criar campanha a partir desta sugestão" }).click();
    const create = page.locator('[data-suggestion-form="MLB5672"]');
    await create.getByLabel("Budget").fill("80");
    await create.getByLabel("Estratégia").selectOption("increase");
    await create.getByLabel("ROAS alvo (1–35)").fill("5");
    await create.getByLabel("Por que criar essa campanha?").fill(WHY);
    await create.getByRole("button", { name: "Criar proposta" }).click();
    await create
      .getByText("A proposta foi criada normalmente, mas não foi possível registrar o checklist desta sugestão — tente confirmar os itens manualmente depois de aprovada.")
      .waitFor();
    await create.getByText("Proposta criada").waitFor();
    expect(await page.locator("[data-toast]").count()).toBe(0);
  });

  it("shows each checklist's state and confirms the ready one", async ({ open, panel }) => {
    const page = await open();
    const list = page.locator("[data-checklists]");
    await list.locator("[data-checklist]").first().waitFor();
    const states = await list.locator("[data-checklist]").evaluateAll((cards) => cards.map((c) => `${c.getAttribute("data-checklist")}:${c.getAttribute("data-state")}`));
    expect(states).toEqual(["chk-1:awaiting_proposal", "chk-2:ready_to_confirm", "chk-3:confirmed", "chk-4:dismissed"]);
    const awaiting = list.locator('[data-checklist="chk-1"]');
    await awaiting.getByText("Aguardando aprovação", { exact: true }).waitFor();
    await awaiting.getByText("Aguardando aprovação da campanha — a confirmação libera assim que a proposta ligada for executada.").waitFor();
    expect(await awaiting.locator("li").count()).toBe(0);
    const ready = list.locator('[data-checklist="chk-2"]');
    await ready.getByText("Pendente de confirmação").waitFor();
    expect(await text(ready.locator("p").first())).toBe("1/3 produto(s) confirmado(s) no Mercado Livre — campanha camp-9");
    await ready.getByRole("button", { name: "Confirmar que adicionei os itens no Mercado Livre" }).click();
    await expect.poll(() => text(ready.locator("p").first())).toBe("2/3 produto(s) confirmado(s) no Mercado Livre — campanha camp-9");
    expect(await text(ready.locator("li", { hasText: "MLB5103" }))).toBe("MLB5103Pendente");
    expect(sent(panel, "POST", "/api/admin/ads-campaign-group-checklists/chk-2/confirm")).toHaveLength(1);
    await list.locator('[data-checklist="chk-4"]').getByText("Descartado").waitFor();
  });

  it("names the earlier weekday on a tie and the weekdays never observed; projects the month", async ({ open }) => {
    const page = await open();
    const temporal = page.locator("[data-temporal]");
    await temporal.getByText("Só 14 dias no período: cada dia da semana tem no máximo 2 observações.").waitFor();
    expect(await text(temporal.locator("[data-best-weekday]"))).toBe("Melhor dia por receita atribuída média: Terça-feira (R$ 450,00 em média, ROAS 4,74x).");
    await temporal.getByText("Sem nenhum dia observado no período: Domingo — não se aplica, e por isso não aparecem no gráfico.").waitFor();
    expect(await texts(temporal.locator("[data-best-days] tbody td:first-child"))).toEqual(["24/11/2026", "19/11/2026"]);
    const projection = page.locator("[data-projection]");
    await projection.getByText("Mês de referência 2026-12 — 4 dia(s) observado(s), 27 restante(s).").waitFor();
    await projection.locator('[data-projected="Investimento projetado"]').getByText("faixa aproximada: R$ 6.900,00 – R$ 8.600,00").waitFor();
    await projection.getByText("Metodologia").waitFor();
  });

  it("says when the month has too little data", async ({ open, panel }) => {
    panel.failOn("GET", "/api/admin/accounts/acc-1/ads-projection", {
      status: 200,
      body: { month: { reference: "2026-12", observedDays: 1, remainingDays: 30 }, investment: null, attributedRevenue: null, insufficientData: "Poucos dias no mês.", assumptions: "Média." },
    });
    const page = await open();
    const insufficient = page.locator("[data-projection-insufficient]");
    await insufficient.getByText("Dado insuficiente").waitFor();
    await insufficient.getByText("Poucos dias no mês.").waitFor();
    expect(await page.locator("[data-projected]").count()).toBe(0);
  });

  it.for([
    ["ads-today", "[data-today-panel]", "main"],
    ["ads-recommendations", "[data-recommendations]", "section"],
    ["ads-catalog-coverage", "[data-coverage]", "section"],
    ["ads-campaign-group-checklists", "[data-checklists]", "section"],
    ["ads-temporal-patterns", "[data-temporal]", "section"],
    ["ads-projection", "[data-projection]", "section"],
  ] as const)("a failed %s shows its error in its place, the rest keeps working", async ([route, selector, scope], { open, panel }) => {
    const code = `${route}_failed`;
    panel.failOn("GET", `/api/admin/accounts/acc-1/${route}`, { status: 500, body: { message: "Falha simulada do servidor.", code } });
    const page = await open();
    const place = scope === "main" ? page.locator('[data-screen="ads"]') : page.locator(selector);
    await throughRetries(page, place.getByText(`500 · ${code}`));
    await dashboard(page).locator('[data-kpi="roas"]').waitFor();
    expect(await page.getByText(`500 · ${code}`).count()).toBe(1);
  });
});

describe("the campaign detail", () => {
  it("reads the dashboard's period without writing it, and shows the campaign's figures, days, ads and history", async ({ open, panel }) => {
    const page = await open("/ads/campaigns/camp-1", { storage: { "quorvane.ads.period": '{"preset":"15"}' } });
    const detail = page.locator('[data-screen="ads-campaign"]');
    await detail.getByRole("heading", { name: "Linha Cadeiras" }).waitFor();
    await detail.getByText("LOJACENTRO · MELI 123456789 · camp-1").waitFor();
    expect(await texts(detail.locator("[data-kpi] [data-metric]"))).toEqual(["R$ 150,00", "R$ 1.200,50", "R$ 7.800,00", "6,5x", "15,4%"]);
    expect(await text(detail.locator('[data-secondary="CTR"] [data-metric]'))).toBe("1,3%");
    expect(await text(detail.locator('[data-secondary="CPC"] [data-metric]'))).toBe("R$ 0,82");
    expect(await text(detail.locator("[data-daily-summary]"))).toBe(
      "14 dias com dado entre 17/11 e 30/11. Sem investimento em 8 dias (17/11, 19/11, 21/11, 23/11, 25/11, 27/11 e mais 2): nesses dias o ROAS não existe — a linha fica interrompida, nunca em zero.",
    );
    expect(await segments(detail.locator('[data-ads-chart="roas"]'))).toEqual([6]);

    const products = detail.locator("[data-campaign-products]");
    await products.locator("tbody tr").first().waitFor();
    expect(await products.locator("tbody tr").count()).toBe(15);
    await products.getByRole("button", { name: "Próxima página" }).first().click();
    await expect.poll(() => firstColumn(products)).toEqual(["Cadeira modelo PMLB2015 · SKU CAD-115", "MLB2016"]);
    await products.getByLabel("Buscar anúncio por título, SKU ou MLB").fill("cad-103");
    await expect.poll(() => firstColumn(products)).toEqual(["Cadeira modelo DMLB2003 · SKU CAD-103"]);
    await products.getByLabel("Buscar anúncio por título, SKU ou MLB").fill("nada disso");
    await products.getByText("Nenhum anúncio corresponde à busca.").waitFor();

    const history = detail.locator("[data-change-history] tbody tr");
    expect((await history.evaluateAll((rows) => rows.map((r) => [...r.querySelectorAll("td")].map((td) => td.textContent)))).map((r) => r.map(plain))).toEqual([
      ["20/11/2026", "Orçamento", "R$ 100,00", "R$ 150,00"],
      ["25/11/2026", "Status", "Ativa", "Pausada"],
      ["26/11/2026", "Status", "Pausada", "—"],
    ]);
    expect(await download(page, detail.locator("[data-change-history]").getByRole("button", { name: "Exportar CSV" }))).toBe("historico-de-alteracoes-camp-1.csv");

    // 15 days of 5 December; the history goes without a period.
    expect(sent(panel, "GET", "/api/admin/accounts/acc-1/ads-campaigns/camp-1/items")[0].query).toEqual({ dateFrom: "2026-11-21", dateTo: "2026-12-05" });
    expect(sent(panel, "GET", "/api/admin/accounts/acc-1/ads-campaigns/camp-1/changes").map((r) => r.path)).toEqual([
      "/api/admin/accounts/acc-1/ads-campaigns/camp-1/changes",
    ]);
    expect(await page.evaluate(() => localStorage.getItem("quorvane.ads.period"))).toBe('{"preset":"15"}');
  });

  it("opens a campaign whose id needs encoding from the table", async ({ open, panel }) => {
    const page = await open();
    await page.locator("[data-campaigns-table]").getByRole("link", { name: "Hubs USB-C" }).click();
    await page.locator('[data-screen="ads-campaign"]').getByRole("heading", { name: "Hubs USB-C" }).waitFor();
    expect(await page.evaluate(() => location.pathname)).toBe("/ads/campaigns/camp%238");
    await expect.poll(() => sent(panel, "GET", "/api/admin/accounts/acc-1/ads-campaigns/camp%238/items").length).toBe(1);
    await page.locator('[data-screen="ads-campaign"]').getByRole("link", { name: "← Central de Ads" }).click();
    await dashboard(page).waitFor();
  });

  it("says when a campaign is missing or has no days", async ({ open }) => {
    let page = await open("/ads/campaigns/nao-existe");
    await page.getByText("Essa campanha não aparece nos dados da conta/período selecionados em Central de Ads.").waitFor();
    await page.context().close();
    page = await open("/ads/campaigns/camp-4");
    await page.getByRole("heading", { name: "camp-4", exact: true }).waitFor();
    await page.getByText("Sem série diária no período").waitFor();
  });
});

describe("the proposal forms", () => {
  it("lists every problem at once and sends only what changed", async ({ open, panel }) => {
    const page = await open("/ads/campaigns/camp-1");
    const edit = form(page, "Editar campanha");
    expect(await edit.getByLabel("Budget").inputValue()).toBe("150");
    expect(await edit.getByRole("button", { name: "Ativa" }).getAttribute("aria-pressed")).toBe("true");
    await edit.getByLabel("Por que essa mudança?").fill("curto");
    await edit.getByRole("button", { name: "Criar proposta" }).click();
    expect(await texts(edit.locator("[data-form-errors] li"))).toEqual([
      "Altere ao menos um campo para criar a proposta.",
      "Justifique a mudança com 10 a 1000 caracteres.",
    ]);
    await edit.getByLabel("Budget").fill("1.234,5");
    await edit.getByLabel("Por que essa mudança?").fill(WHY);
    await edit.getByRole("button", { name: "Criar proposta" }).click();
    const result = edit.locator("[data-proposal-result]");
    await result.getByText("Proposta criada").waitFor();
    await result.getByText("A proposta está na fila de Aprovações; depois de aprovada, execute-a em Execuções.").waitFor();
    expect(proposals(panel)).toMatchObject([{ operationType: "ads.campaign.update", targetId: "camp-1", change: { budget: 1234.5 }, rationale: WHY }]);
    expect(proposals(panel)[0].idempotencyKey).toMatch(/^ads-campaign-update:camp-1:\d+$/);
    await result.getByRole("button", { name: "Criar outra proposta" }).click();
    expect(await edit.getByLabel("Budget").inputValue()).toBe("150");
    expect(await edit.getByLabel("Por que essa mudança?").inputValue()).toBe("");
  });

  it("retries with the same key after a failure, and takes a new key once the content changes", async ({ open, panel }) => {
    panel.failOn("POST", "/api/admin/accounts/acc-1/ads-proposals", { status: 500, body: { message: "Falha simulada do servidor." }, times: 1 });
    const page = await open("/ads/campaigns/camp-1", { clock: null });
    const edit = form(page, "Editar campanha");
    await edit.getByRole("button", { name: "Pausada" }).click();
    await edit.getByLabel("Por que essa mudança?").fill(WHY);
    await edit.getByRole("button", { name: "Criar proposta" }).click();
    await toast(page, "Editar campanha Linha Cadeiras: Falha simulada do servidor.").waitFor();
    // The form stays filled; the retry is the same request.
    expect(await edit.getByLabel("Por que essa mudança?").inputValue()).toBe(WHY);
    await edit.getByRole("button", { name: "Criar proposta" }).click();
    await edit.getByText("Proposta criada").waitFor();
    await edit.getByRole("button", { name: "Criar outra proposta" }).click();
    await edit.getByRole("button", { name: "Pausada" }).click();
    await edit.getByLabel("Por que essa mudança?").fill(WHY);
    await edit.getByRole("button", { name: "Criar proposta" }).click();
    await edit.getByText("Proposta criada").waitFor();
    const keys = sent(panel, "POST", "/api/admin/accounts/acc-1/ads-proposals").map((r) => (r.body as { idempotencyKey: string }).idempotencyKey);
    expect(keys).toHaveLength(3);
    expect(keys[1]).toBe(keys[0]);
    expect(keys[2]).not.toBe(keys[0]);
    expect((sent(panel, "POST", "/api/admin/accounts/acc-1/ads-proposals")[0].body as { change: unknown }).change).toEqual({ status: "paused" });
  });

  it.for([
    [403, "Sem permissão para propor nesta conta."],
    [409, "Já existe uma proposta pendente para este anúncio."],
    [429, "Muitas propostas em sequência; tente em instantes."],
  ] as const)("a refusal %d shows the toast under the form's subject and keeps the form", async ([status, message], { open, panel }) => {
    panel.failOn("POST", "/api/admin/accounts/acc-1/ads-proposals", { status, body: { message, code: `refused_${status}` } });
    const page = await open("/ads/campaigns/camp-1");
    const move = form(page, "Mover anúncio de campanha");
    await move.getByLabel("ID do anúncio (MLB)").fill("mlb777");
    // Leaving the field closes the list of listings that covers the fields under it.
    await move.getByLabel("ID do anúncio (MLB)").press("Tab");
    await move.getByLabel("Campanha de destino").selectOption({ label: "Teclados" });
    await move.getByLabel("Por que essa mudança?").fill(WHY);
    await move.getByRole("button", { name: "Criar proposta" }).click();
    await toast(page, `Mover anúncio MLB777: ${message}`).waitFor();
    expect(await move.getByLabel("ID do anúncio (MLB)").inputValue()).toBe("mlb777");
    expect(proposals(panel)).toMatchObject([{ operationType: "ads.ad_group.move", targetId: "MLB777", change: { campaign_id: "camp-2" } }]);
  });

  it("pauses an ad and removes another after the confirmation", async ({ open, panel }) => {
    const page = await open("/ads/campaigns/camp-1");
    const status = form(page, "Pausar/ativar anúncio");
    await status.getByRole("button", { name: "Criar proposta" }).click();
    expect(await texts(status.locator("[data-form-errors] li"))).toEqual([
      "Informe o ID do anúncio (MLB).",
      "Selecione o novo status (ativar ou pausar).",
      "Justifique a mudança com 10 a 1000 caracteres.",
    ]);
    await status.getByLabel("ID do anúncio (MLB)").fill(" mlb2001 ");
    await status.getByLabel("ID do anúncio (MLB)").press("Tab");
    await status.getByRole("button", { name: "Pausar" }).click();
    await status.getByLabel("Por que essa mudança?").fill(WHY);
    await status.getByRole("button", { name: "Criar proposta" }).click();
    await status.getByText("Proposta criada").waitFor();

    const remove = form(page, "Remover anúncio");
    await remove.getByLabel("ID do anúncio (MLB)").fill("MLB2002");
    await remove.getByLabel("ID do anúncio (MLB)").press("Tab");
    await remove.getByLabel("Por que remover?").fill(WHY);
    await remove.getByRole("button", { name: "Remover anúncio" }).click();
    await remove.getByText("Tem certeza? A proposta ainda depende de aprovação humana, mas depois de aprovada a remoção não tem desfazer.").waitFor();
    expect(proposals(panel)).toHaveLength(1);
    await remove.getByRole("button", { name: "Confirmar remoção" }).click();
    await remove.getByText("Proposta criada").waitFor();
    expect(proposals(panel)).toMatchObject([
      { operationType: "ads.ad_group.status", targetId: "MLB2001", change: { status: "paused" } },
      { operationType: "ads.ad_group.remove", targetId: "MLB2002", change: {} },
    ]);
  });

  it("removes a product of the table from its row, after the rationale and the confirmation", async ({ open, panel }) => {
    const page = await open("/ads/campaigns/camp-1");
    const row = page.locator("[data-campaign-products] tbody tr").first();
    await row.getByRole("button", { name: "Remover" }).click();
    await row.getByLabel("Por que remover MLB2000?").fill("curto");
    await row.getByRole("button", { name: "Remover" }).click();
    await row.getByText("Justifique a mudança com 10 a 1000 caracteres.").waitFor();
    await row.getByLabel("Por que remover MLB2000?").fill(WHY);
    await row.getByRole("button", { name: "Remover" }).click();
    await row.getByText("Depois de aprovada, a remoção não tem desfazer.").waitFor();
    expect(proposals(panel)).toHaveLength(0);
    await row.getByRole("button", { name: "Confirmar remoção" }).click();
    await row.getByText("Proposta criada — aguardando aprovação").waitFor();
    expect(proposals(panel)).toMatchObject([{ operationType: "ads.ad_group.remove", targetId: "MLB2000", change: {}, rationale: WHY }]);
    expect(proposals(panel)[0].idempotencyKey).toMatch(/^ads-ad-group-remove:MLB2000:\d+$/);
  });

  it("blocks every form where the marketplace closes ad changes, with the reason under each", async ({ open, panel }) => {
    const page = await open("/ads/campaigns/jard-1", { storage: { "quorvane.active-account": "acc-2" } });
    const detail = page.locator('[data-screen="ads-campaign"]');
    await detail.getByRole("heading", { name: "Vasos" }).waitFor();
    const reason =
      "O Mercado Livre não libera esta alteração de anúncios para esta conta agora (motivo registrado: Conta sem Product Ads ativo · Gerenciador bloqueado pelo Mercado Livre). Enquanto isso, faça essa mudança pelo Gerenciador de Anúncios do próprio Mercado Livre.";
    await expect.poll(() => texts(detail.locator("[data-ads-write-block]"))).toEqual([reason, reason, reason, reason]);
    for (const [title, button] of [
      ["Editar campanha", "Criar proposta"],
      ["Pausar/ativar anúncio", "Criar proposta"],
      ["Mover anúncio de campanha", "Criar proposta"],
      ["Remover anúncio", "Remover anúncio"],
    ]) {
      expect(await form(page, title).getByRole("button", { name: button }).isDisabled()).toBe(true);
    }
    expect(await detail.locator("[data-campaign-products] tbody tr").first().getByRole("button", { name: "Remover" }).isDisabled()).toBe(true);
    expect(sent(panel, "GET", "/api/admin/capabilities").map((r) => r.query)).toEqual([{ account: "acc-2" }]);
  });
});

describe("the listing picker", () => {
  it("searches after a quiet moment from two characters, and a pick fills the id", async ({ open, panel }) => {
    const page = await open("/ads/campaigns/camp-1");
    const status = form(page, "Pausar/ativar anúncio");
    const field = status.getByLabel("ID do anúncio (MLB)");
    const searches = () => sent(panel, "GET", "/api/admin/accounts/acc-1/listings/search").map((r) => r.path);
    await field.pressSequentially("a");
    // Well past the quiet, one character has asked nothing; nor is it among the searches below.
    await page.clock.runFor(2 * PICKER_QUIET_MS);
    expect(searches()).toEqual([]);
    await field.pressSequentially("b");
    await page.clock.runFor(PICKER_QUIET_MS);
    await status.getByText("Teclado mecânico ABNT2").waitFor();
    expect(searches()).toEqual(["/api/admin/accounts/acc-1/listings/search?q=ab&limit=20"]);
    await field.fill("cad");
    await page.clock.runFor(PICKER_QUIET_MS);
    await status.getByText("Cadeira gamer reclinável").waitFor();
    expect(searches()).toHaveLength(2);
    const rows = status.locator("[data-picker-row]");
    expect(await texts(rows)).toEqual([
      "Cadeira gamer reclinávelMLB1001 · SKU CAD-1 · Ativo · 12 un. · R$ 320,50",
      "Cadeira de escritórioMLB1002 · sem SKU · Pausado · 0 un. · sem custo cadastrado",
      "MLB1003MLB1003 · SKU CAD-3 · Em revisão · 3 un. · R$ 99,00",
    ]);
    await rows.nth(1).click();
    expect(await field.inputValue()).toBe("MLB1002");
    await field.fill("zz");
    await page.clock.runFor(PICKER_QUIET_MS);
    await status.getByText("Nenhum anúncio encontrado.").waitFor();
  });

  it("sends a pasted listing address with its '&' as one search text", async ({ open, panel }) => {
    const page = await open("/ads/campaigns/camp-1");
    const field = form(page, "Mover anúncio de campanha").getByLabel("ID do anúncio (MLB)");
    await field.fill("https://produto.mercadolivre.com.br/MLB-1001?x=1&y=2");
    await page.clock.runFor(PICKER_QUIET_MS);
    await expect.poll(() => sent(panel, "GET", "/api/admin/accounts/acc-1/listings/search").length, { timeout: 5000 }).toBe(1);
    expect(sent(panel, "GET", "/api/admin/accounts/acc-1/listings/search")[0].query).toEqual({ q: "https://produto.mercadolivre.com.br/MLB-1001?x=1&y=2", limit: "20" });
  });

  it("shows the search failure in the list", async ({ open, panel }) => {
    panel.failOn("GET", "/api/admin/accounts/acc-1/listings/search", { status: 500, body: { message: "Busca indisponível.", code: "search_failed" } });
    const page = await open("/ads/campaigns/camp-1");
    const remove = form(page, "Remover anúncio");
    await remove.getByLabel("ID do anúncio (MLB)").fill("cadeira");
    await throughRetries(page, remove.locator("[data-picker-list]").getByText("Busca indisponível."));
  });
});

describe("answers the screens cannot fully read", () => {
  const INVALID = "A API retornou uma resposta inválida.";
  const LEFT_OUT_ONE = "1 registro ficou de fora porque veio incompleto do servidor.";
  // What a screen must never draw from a field it could not read.
  const UNREADABLE = /NaN|undefined|\[object Object\]/;
  type Body = Record<string, any>;

  it("on the dashboard: a section whose answer is not a list fails alone, mistyped fields read as absent, rows without an id are left out", async ({ open, panel }) => {
    const A = "/api/admin/accounts/acc-1";
    panel.malformOn("GET", `${A}/ads-dashboard`, (body: Body) => {
      body.campaigns[0].totals.roas = "6,5";
      body.campaigns[1].name = { text: "Teclados" };
      body.campaigns.push({ name: "Campanha sem id", totals: { investment: 10 } });
      return body;
    });
    panel.malformOn("GET", `${A}/ads-today`, (body: Body) => ({ ...body, campaigns: "camp-1", latest: { ...body.latest, capturedAt: { at: "13:40" } } }));
    panel.malformOn("GET", `${A}/ads-recommendations`, (body: Body) => ({ recommendations: body.recommendations[0] }));
    panel.malformOn("GET", `${A}/ads-catalog-coverage`, (body: Body) => {
      body.summary.activeListings = "240";
      body.withoutAds[0] = { ...body.withoutAds[0], itemId: null };
      body.underperforming[0].title = 42;
      return body;
    });
    panel.malformOn("GET", `${A}/ads-campaign-group-checklists`, () => ({ checklists: null }));
    panel.malformOn("GET", `${A}/ads-temporal-patterns`, (body: Body) => ({ ...body, byWeekday: null }));
    panel.malformOn("GET", `${A}/ads-projection`, (body: Body) => ({ ...body, investment: "7750" }));
    const page = await open();

    // The two sections without a readable list show their failure, each with its section around it.
    const recommendations = page.locator("[data-recommendations]");
    const checklists = page.locator("[data-checklists]");
    await throughRetries(page, recommendations.getByText(INVALID));
    await throughRetries(page, checklists.getByText(INVALID));
    await recommendations.getByRole("button", { name: "Atualizar recomendações" }).waitFor();
    await checklists.getByRole("heading", { name: "Checklists de campanha por sugestão" }).waitFor();
    expect(await page.getByText(INVALID).count()).toBe(2);

    // Today: no top campaigns from a list that is not one; an unreadable moment is a dash.
    const today = page.locator('[data-today-panel="captured"]');
    await today.getByText("Acumulado até a leitura das — (há 2h05) — 9 captura(s) hoje.").waitFor();
    expect(await today.locator("[data-today-top]").count()).toBe(0);
    await today.locator("[data-last-window]").waitFor();

    // The campaigns: a name that is not a text shows the id, a ROAS that is not a number a dash,
    // and the campaign without an id is left out and said so.
    const table = page.locator("[data-campaigns-table]");
    await table.getByRole("link", { name: "camp-2", exact: true }).waitFor();
    expect(await text(table.locator("tbody tr", { hasText: "Linha Cadeiras" }).locator("td").nth(7))).toBe("—");
    expect(await table.getByText("Campanha sem id").count()).toBe(0);
    await table.getByText(LEFT_OUT_ONE).waitFor();
    expect(await texts(dashboard(page).locator("[data-kpi] [data-metric]"))).toEqual(["R$ 3.105,50", "R$ 14.225,00", "4,58x", "21,8%", "7,2%"]);

    // Coverage: a figure that is not a number is a dash, a listing without its id is left out.
    const coverage = page.locator("[data-coverage]");
    expect(await text(coverage.locator("[data-coverage-figures] [data-metric]").first())).toBe("—");
    const without = coverage.locator('[data-coverage-list="without-ads"]');
    await without.getByText(LEFT_OUT_ONE).waitFor();
    expect(await without.locator("tbody tr").count()).toBe(19);
    // A title that is not a text: the listing goes by its id.
    const firstUnder = await text(coverage.locator('[data-coverage-list="underperforming"] tbody tr').first().locator("td").first());
    expect(firstUnder).toMatch(/^MLB4000/);
    expect(firstUnder).not.toContain("Anúncio fraco");

    // Temporal patterns without weekdays keep their best days; a projection metric that is not a
    // record makes the month insufficient.
    const temporal = page.locator("[data-temporal]");
    await temporal.getByText("Nenhum dia da semana com dado no período").waitFor();
    expect(await texts(temporal.locator("[data-best-days] tbody td:first-child"))).toEqual(["24/11/2026", "19/11/2026"]);
    await page.locator("[data-projection-insufficient]").getByText("Dado insuficiente").waitFor();

    await page.getByRole("navigation", { name: "Navegação principal" }).waitFor();
    expect(await page.locator("[data-render-error]").count()).toBe(0);
    expect(await page.locator('[data-screen="ads"]').innerText()).not.toMatch(UNREADABLE);
  });

  it("on the campaign detail: the products fail alone, unreadable figures and values are dashes, a day without a date is left out", async ({ open, panel }) => {
    const A = "/api/admin/accounts/acc-1";
    panel.malformOn("GET", `${A}/ads-dashboard`, (body: Body) => {
      const campaign = body.campaigns[0];
      campaign.budget = null;
      campaign.totals.ctrPercent = "1,25";
      campaign.daily[1] = { ...campaign.daily[1], date: 20261118 };
      return body;
    });
    panel.malformOn("GET", `${A}/ads-campaigns/camp-1/items`, () => ({ items: "MLB2000" }));
    panel.malformOn("GET", `${A}/ads-campaigns/camp-1/changes`, (body: Body) => {
      body.changes[0].previousValue = { value: 100 };
      body.changes.push("2026-11-27");
      return body;
    });
    const page = await open("/ads/campaigns/camp-1");
    const detail = page.locator('[data-screen="ads-campaign"]');

    const products = detail.locator("[data-campaign-products]");
    await throughRetries(page, products.getByText(INVALID));
    await products.getByRole("heading", { name: "Produtos desta campanha" }).waitFor();

    await detail.getByRole("heading", { name: "Linha Cadeiras" }).waitFor();
    expect(await texts(detail.locator("[data-kpi] [data-metric]"))).toEqual(["—", "R$ 1.200,50", "R$ 7.800,00", "6,5x", "15,4%"]);
    expect(await text(detail.locator('[data-secondary="CTR"] [data-metric]'))).toBe("—");
    // Thirteen days drawn and the unreadable one counted below them.
    expect(await text(detail.locator("[data-daily-summary]"))).toMatch(/^13 dias com dado entre 17\/11 e 30\/11\./);

    const history = detail.locator("[data-change-history]");
    await history.getByText(LEFT_OUT_ONE).waitFor();
    expect(await texts(history.locator("tbody tr").first().locator("td"))).toEqual(["20/11/2026", "Orçamento", "—", "R$ 150,00"]);
    expect(await history.locator("tbody tr").count()).toBe(3);
    // One note under the days, one under the history.
    expect(await detail.getByText(LEFT_OUT_ONE).count()).toBe(2);

    await form(page, "Editar campanha").getByRole("button", { name: "Criar proposta" }).waitFor();
    await detail.getByRole("link", { name: "← Central de Ads" }).waitFor();
    await page.getByRole("navigation", { name: "Navegação principal" }).waitFor();
    expect(await page.locator("[data-render-error]").count()).toBe(0);
    expect(await detail.innerText()).not.toMatch(UNREADABLE);
  });
});
