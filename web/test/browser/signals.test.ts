// The signal queue of the built page in Chromium against the stand-in panel: the merged queue and
// its cards, the five filters and their counts, one list or both failing, the empty states, each
// triage action, and the archive banner shown once per browser.
import type { Page } from "playwright-core";
import type { PanelServer } from "../../../tests/fakes/panel/server.mjs";
import { describe, expect, it as base, throughRetries } from "../support/fixture";

const it = base.extend("open", async ({ openScreen }) => (path = "/sinais") => openScreen(path));

// The parts of the state this screen's tests set up.
type QueueState = { signals: Record<string, unknown>[]; decisionCases: Record<string, unknown>[]; accounts: Record<string, unknown>[] };
const stateOf = (panel: PanelServer) => panel.state as unknown as QueueState;

const screen = (page: Page) => page.locator('[data-screen="sinais"]');
const card = (page: Page, id: string) => page.locator(`[data-signal-card="${id}"]`);
const queueKeys = (page: Page) =>
  page.locator("[data-queue] > article").evaluateAll((nodes) => nodes.map((n) => n.getAttribute("data-signal-card") ?? `case:${n.getAttribute("data-case-card")}`));
const sent = (panel: PanelServer, method: string, path: string) => panel.requests.filter((r) => r.method === method && r.path.split("?")[0] === path);
const filter = (page: Page, label: string) => screen(page).getByLabel(label, { exact: true });

describe("the signal queue", () => {
  it("merges signals and cases by stage and urgency and draws each card from its facts", async ({ open, panel }) => {
    const page = await open();
    await screen(page).locator("[data-queue]").waitFor();
    // New first, then what is being handled, then the closed; by urgency, then the latest activity.
    expect(await queueKeys(page)).toEqual([
      "case:case-open",
      "sig-positive",
      "sig-unknown-rule",
      "sig-stale",
      "sig-unreliable",
      "case:case-waiting",
      "case:case-monitoring",
      "case:case-executing",
      "case:case-dismissed",
      "case:case-resolved",
    ]);
    const stale = card(page, "sig-stale");
    for (const badge of ["3ª ocorrência", "Medição parada", "Crítico", "Novo"]) await stale.getByText(badge, { exact: true }).first().waitFor();
    await stale.getByText(/^Medido pela última vez em \d{2}\/\d{2}\/\d{4} \d{2}:\d{2} e não reobservado desde então \(há 30 horas\)\./).waitFor();
    await stale.getByText("2026-11-01 a 2026-11-28").waitFor();
    expect(await stale.locator("[data-delta]").textContent()).toBe("-18,46%");
    await stale.getByText("1 item fora de época, não incluído nesta queda").waitFor();
    await stale.getByText("Kit 3 panos de microfibra · dezembro").waitFor();
    // The entry with a numeric id is no item.
    await stale.getByText("2 anúncios que mais pesaram neste sinal").waitFor();
    await stale.getByRole("button", { name: "Ver evidência" }).click();
    await stale.getByText("Regra que disparou: valor menor que -15 (métrica avaliada: Revenue 28d).").waitFor();
    await stale.getByText("Amostra usada na avaliação: 413.").waitFor();
    const box = stale.locator("[data-case-box]");
    await box.getByText("Responsável: Carla Dias").waitFor();
    expect(await box.locator("[data-due]").textContent()).toMatch(/^Prazo: \d{2}\/\d{2}\/\d{4} \d{2}:\d{2} \(atrasado\)$/);
    expect(await box.getByRole("link", { name: "Abrir a tratativa →" }).getAttribute("href")).toBe("/decisoes/case-loaded");

    // A case beyond the loaded window still puts its signal in progress.
    const far = card(page, "sig-unreliable");
    expect(await far.getAttribute("data-stage")).toBe("tratativa");
    await far.getByText("Esta ocorrência já tem uma tratativa, fora da janela carregada nesta lista. Abra para ver a situação atual.").waitFor();
    await far.getByText(/^Este sinal foi calculado sobre dado sincronizado pela última vez em .+ — pode estar defasado\.$/).waitFor();
    expect(await card(page, "sig-positive").locator("[data-delta]").textContent()).toBe("+3,46%");

    // A rule without a title is humanised; the engine's text stays text.
    const unknown = card(page, "sig-unknown-rule");
    await unknown.getByRole("heading", { name: "Custom Metric drop rate" }).waitFor();
    expect(await unknown.locator("[data-signal-message]").textContent()).toBe("<b>Métrica</b> personalizada fora do intervalo.");
    expect(await unknown.locator("[data-signal-message] b").count()).toBe(0);
    expect(sent(panel, "GET", "/api/admin/signals").map((r) => r.query)).toEqual([{ limit: "200" }]);
    expect(sent(panel, "GET", "/api/admin/decision-cases").map((r) => r.query)).toEqual([{ status: "all", limit: "250" }]);
  });

  it("filters five ways with counted stage options, and asks for one account's lists", async ({ open, panel }) => {
    const page = await open();
    await screen(page).locator("[data-queue]").waitFor();
    const stageLabels = () => filter(page, "Estágio").locator("option").allTextContents();
    expect((await stageLabels()).slice(0, 4)).toEqual(["Tudo (10)", "Novos (3)", "Em tratativa (5)", "Resolvidos (2)"]);

    // A case status keeps only the cases in it: the signals without a case go.
    await filter(page, "Estágio").selectOption("investigating");
    expect(await queueKeys(page)).toEqual(["sig-stale"]);
    await screen(page).getByText("Mostrando 1 de 10 ocorrência(s) — os demais filtros escondem o restante da fila carregada.").waitFor();
    await filter(page, "Estágio").selectOption("all");

    await filter(page, "Grupo do sinal").selectOption("positivo");
    expect(await queueKeys(page)).toEqual(["sig-positive"]);
    await filter(page, "Grupo do sinal").selectOption("all");

    await filter(page, "Responsável da tratativa").selectOption("unassigned");
    expect(await queueKeys(page)).toEqual(["case:case-open", "case:case-dismissed", "case:case-resolved"]);
    expect(await filter(page, "Responsável da tratativa").locator('optgroup[label="Pessoas"] option').allTextContents()).toEqual([
      "Ana Lima",
      "Bruno Reis",
      "Carla Dias",
    ]);
    // The stage counts follow the other filters.
    expect((await stageLabels()).slice(0, 4)).toEqual(["Tudo (3)", "Novos (1)", "Em tratativa (0)", "Resolvidos (2)"]);
    await filter(page, "Prioridade da tratativa").selectOption("high");
    expect(await queueKeys(page)).toEqual(["case:case-open", "case:case-dismissed"]);
    await filter(page, "Estágio").selectOption("tratativa");
    await screen(page).getByText("Nada para este filtro").waitFor();
    await filter(page, "Estágio").selectOption("all");
    await filter(page, "Prioridade da tratativa").selectOption("all");
    await filter(page, "Responsável da tratativa").selectOption("all");

    expect(await filter(page, "Conta").locator("option").allTextContents()).toEqual(["Todas as contas", "Loja Centro (LOJACENTRO)", "Casa & Jardim (CASAJARDIM)"]);
    await filter(page, "Conta").selectOption("acc-2");
    await expect.poll(() => queueKeys(page)).toEqual(["sig-unknown-rule", "sig-unreliable", "case:case-monitoring", "case:case-executing", "case:case-dismissed"]);
    expect(sent(panel, "GET", "/api/admin/signals").at(-1)?.query).toEqual({ accountId: "acc-2", limit: "200" });
    expect(sent(panel, "GET", "/api/admin/decision-cases").at(-1)?.query).toEqual({ status: "all", accountId: "acc-2", limit: "250" });
  });

  it("starts on the account of the address", async ({ open, panel }) => {
    const page = await open("/sinais?accountId=acc-1");
    await screen(page).locator("[data-queue]").waitFor();
    expect(await filter(page, "Conta").inputValue()).toBe("acc-1");
    expect(sent(panel, "GET", "/api/admin/signals").map((r) => r.query)).toEqual([{ accountId: "acc-1", limit: "200" }]);
  });

  it("draws each list as it arrives; with one failing shows what the other has and says what is missing; with both, the error panel", async ({ open, panel }) => {
    const OUT_OF_WINDOW = "Esta ocorrência já tem uma tratativa, fora da janela carregada nesta lista. Abra para ver a situação atual.";
    const releaseCases = panel.holdOn("GET", "/api/admin/decision-cases");
    let page = await open();
    await card(page, "sig-unreliable").waitFor();
    expect(await screen(page).locator("[data-case-card]").count()).toBe(0);
    // Its case is not known to be outside the window before the cases came.
    expect(await card(page, "sig-unreliable").getByText(OUT_OF_WINDOW).count()).toBe(0);
    releaseCases();
    await screen(page).locator('[data-case-card="case-open"]').waitFor();
    await card(page, "sig-unreliable").getByText(OUT_OF_WINDOW).waitFor();

    panel.failOn("GET", "/api/admin/signals", { status: 404, body: { message: "Sinais indisponíveis.", code: "signals_unavailable" } });
    page = await open();
    await screen(page).getByText("Não foi possível carregar os alertas automáticos agora. A fila abaixo mostra apenas o que já está em tratativa.").waitFor();
    expect(await queueKeys(page)).toContain("case:case-loaded");
    expect(await screen(page).locator("[data-signal-card]").count()).toBe(0);

    panel.reset();
    panel.failOn("GET", "/api/admin/decision-cases", { status: 500, body: { message: "Falha nas tratativas.", code: "cases_failed" } });
    page = await open();
    // The failing list is asked again a few times before it counts as failed.
    await throughRetries(
      page,
      screen(page).getByText("Não foi possível carregar as tratativas agora. A fila abaixo mostra apenas os alertas automáticos, sem a situação de cada um."),
    );
    expect(await card(page, "sig-stale").getAttribute("data-stage")).toBe("tratativa");
    await card(page, "sig-stale").getByText("Esta ocorrência já tem uma tratativa, fora da janela carregada nesta lista. Abra para ver a situação atual.").waitFor();

    panel.failOn("GET", "/api/admin/signals", { status: 404, body: { message: "Sinais indisponíveis.", code: "signals_unavailable" } });
    page = await open();
    await throughRetries(page, screen(page).getByText("Sinais indisponíveis."));
    await screen(page).getByText("404 · signals_unavailable").waitFor();
    expect(await screen(page).locator("[data-list-failed]").count()).toBe(0);
  });

  it("says the queue is empty, the account is empty, in their own words", async ({ open, panel }) => {
    stateOf(panel).accounts.push({ id: "acc-3", label: "Loja Nova", nickname: "LOJANOVA", status: "active", syncState: "ok" });
    let page = await open("/sinais?accountId=acc-3");
    await screen(page).getByText("Nada nesta conta").waitFor();
    await screen(page).getByText(/Escolha "Todas as contas" para ver a fila inteira\.$/).waitFor();

    stateOf(panel).signals.length = 0;
    stateOf(panel).decisionCases.length = 0;
    page = await open();
    await screen(page).getByText("Nada na fila").waitFor();
    await screen(page).getByText(/^Nenhum alerta aberto e nenhuma tratativa em andamento em conta nenhuma\./).waitFor();
  });
});

describe("triage", () => {
  it("marks as read and acknowledges, each with the list reloaded", async ({ open, panel }) => {
    const page = await open();
    const c = card(page, "sig-stale");
    await c.getByRole("button", { name: "Marcar como lido" }).click();
    await c.locator("[data-triage]").getByText("Lido").waitFor();
    expect(await c.getByRole("button", { name: "Marcar como lido" }).count()).toBe(0);
    await c.getByRole("button", { name: "Reconhecer" }).click();
    await c.locator("[data-triage]").getByText("Reconhecido").waitFor();
    expect(await c.getByRole("button", { name: "Reconhecer" }).count()).toBe(0);
    expect(sent(panel, "PATCH", "/api/admin/signals/sig-stale/state").map((r) => r.body)).toEqual([{ action: "read" }, { action: "acknowledge" }]);
    expect(sent(panel, "GET", "/api/admin/signals").length).toBe(3);
  });

  it("snoozes for the chosen time and shows until when, then hides it from the list", async ({ open, panel }) => {
    const page = await open();
    const c = card(page, "sig-positive");
    await c.getByRole("button", { name: "Adiar" }).click();
    await c.getByText("Adiar tira o sinal só da sua lista até o prazo — ele continua aberto para o resto da equipe.").waitFor();
    expect(await c.getByLabel("Adiar por").inputValue()).toBe("24");
    await c.getByLabel("Adiar por").selectOption({ label: "3 dias" });
    await c.getByRole("button", { name: "Confirmar" }).click();
    await c.getByText("Adiado", { exact: true }).waitFor();
    await c.getByText(/^Adiado até \d{2}\/\d{2}\/\d{4} \d{2}:\d{2} — só para você\./).waitFor();
    expect(sent(panel, "PATCH", "/api/admin/signals/sig-positive/state").map((r) => r.body)).toEqual([{ action: "snooze", snoozeHours: 72 }]);
    await c.getByRole("button", { name: "Ocultar da lista" }).click();
    await expect.poll(() => card(page, "sig-positive").count()).toBe(0);
  });

  it("archives for the user alone, keeps the case box, and explains it once per browser", async ({ open, panel }) => {
    const page = await open();
    const c = card(page, "sig-stale");
    await c.getByRole("button", { name: "Arquivar" }).click();
    await c.getByText(/^Arquivado só para você\. O sinal continua aberto para o resto da equipe/).waitFor();
    await c.getByRole("button", { name: "Cancelar" }).click();
    await c.getByRole("button", { name: "Arquivar" }).click();
    await c.getByRole("button", { name: "Arquivar para mim" }).click();
    await c.getByText("Arquivado", { exact: true }).waitFor();
    await c.locator("[data-case-box]").getByText("Responsável: Carla Dias").waitFor();
    const banner = screen(page).locator("[data-archive-banner]");
    await banner.getByText("Arquivar é pessoal").waitFor();
    expect(await page.evaluate(() => localStorage.getItem("quorvane.signals.archiveExplainerSeen"))).toBe("1");
    await banner.getByRole("button", { name: "Entendi" }).click();
    expect(await banner.count()).toBe(0);

    // Not again in this browser.
    await page.reload();
    const other = card(page, "sig-positive");
    await other.getByRole("button", { name: "Arquivar" }).click();
    await other.getByRole("button", { name: "Arquivar para mim" }).click();
    await other.getByText("Arquivado", { exact: true }).waitFor();
    expect(await screen(page).locator("[data-archive-banner]").count()).toBe(0);
    // Archived ones no longer come from the panel after a reload.
    expect(await card(page, "sig-stale").count()).toBe(0);
    expect(sent(panel, "PATCH", "/api/admin/signals/sig-stale/state").map((r) => r.body)).toEqual([{ action: "archive" }]);
  });

  it("keeps the card in place with the panel's message when an action fails", async ({ open, panel }) => {
    panel.failOn("PATCH", "/api/admin/signals/sig-stale/state", { status: 409, body: { message: "O sinal já foi fechado pelo motor.", code: "signal_closed" } });
    const page = await open();
    const c = card(page, "sig-stale");
    await c.getByRole("button", { name: "Reconhecer" }).click();
    await c.locator("[data-signal-error]").getByText("O sinal já foi fechado pelo motor.").waitFor();
    await c.getByRole("button", { name: "Reconhecer" }).waitFor();
  });
});

describe("addresses", () => {
  it("/decisoes lands on /sinais without a history entry of its own, and a case opens from its card", async ({ open }) => {
    const page = await open("/decisoes");
    await screen(page).locator("[data-queue]").waitFor();
    expect(await page.evaluate(() => [location.pathname, history.length])).toEqual(["/sinais", 2]);
    await card(page, "sig-stale").getByRole("link", { name: "Abrir a tratativa →" }).click();
    await page.locator('[data-screen="decisoes"]').getByRole("heading", { name: "Queda de vendas na Loja Centro" }).waitFor();
    await page.getByRole("link", { name: "← Sinais" }).click();
    await screen(page).locator("[data-queue]").waitFor();
  });
});

for (const [timezoneId, sync, due] of [
  ["America/Sao_Paulo", "08/12/2026 07:00", "01/12/2026 12:05"],
  ["UTC", "08/12/2026 10:00", "01/12/2026 15:05"],
] as const) {
  describe(`dates in ${timezoneId}`, () => {
    it.override({ timezoneId });
    it("are the local day and time, two digits each", async ({ open, panel }) => {
      stateOf(panel).signals.find((s) => s.id === "sig-unreliable")!.dataFreshness = { reliable: false, lastSyncAt: "2026-12-08T10:00:00Z" };
      stateOf(panel).decisionCases.find((c) => c.id === "case-loaded")!.dueAt = "2026-12-01T15:05:00Z";
      const page = await open();
      await card(page, "sig-unreliable").getByText(`Este sinal foi calculado sobre dado sincronizado pela última vez em ${sync} — pode estar defasado.`).waitFor();
      expect(await card(page, "sig-stale").locator("[data-case-box] [data-due]").textContent()).toBe(`Prazo: ${due} (atrasado)`);
    });
  });
}

describe("answers the queue cannot fully read", () => {
  const UNREADABLE = /NaN|undefined|\[object Object\]/;
  type Body = Record<string, any>;

  it("cases that are no list fail alone beside the signals; a signal without its id is left out and mistyped facts read as absent", async ({ open, panel }) => {
    panel.malformOn("GET", "/api/admin/signals", (body: Body) => {
      delete body.signals.find((s: Body) => s.id === "sig-positive").id;
      Object.assign(body.signals.find((s: Body) => s.id === "sig-stale"), { occurrenceCount: "3", deltaPercent: { v: 1 }, message: ["x"] });
      return body;
    });
    panel.malformOn("GET", "/api/admin/decision-cases", () => ({ cases: { id: "case-open" } }));
    const page = await open();
    await screen(page).getByText("Não foi possível carregar as tratativas agora.", { exact: false }).waitFor();
    await screen(page).getByText("1 registro ficou de fora porque veio incompleto do servidor.").waitFor();
    const keys = await queueKeys(page);
    expect(keys).toContain("sig-stale");
    expect(keys.filter((k) => k === "sig-positive" || k.startsWith("case:"))).toEqual([]);
    expect(await card(page, "sig-stale").getByText("3ª ocorrência").count()).toBe(0);
    expect(await screen(page).innerText()).not.toMatch(UNREADABLE);
    expect(await page.locator("[data-render-error]").count()).toBe(0);
    await filter(page, "Estágio").waitFor();
    await page.getByRole("navigation", { name: "Navegação principal" }).waitFor();
  });
});
