// The notifications screen of the built page in Chromium against the stand-in panel: the filter
// and the count line, cards with their destinations, reading and dismissing (the bell follows),
// a failed action, a failed list and the empty states.
import type { Page } from "playwright-core";
import type { PanelServer } from "../../../tests/fakes/panel/server.mjs";
import { describe, expect, it as base } from "../support/fixture";

const it = base.extend("open", async ({ openPage, distServer }) => async (path = "/notificacoes", timezoneId?: string): Promise<Page> => {
  const { page } = await openPage({
    server: distServer,
    user: "ana",
    timezoneId,
    context: { serviceWorkers: "block", reducedMotion: "reduce", viewport: { width: 1400, height: 900 } },
  });
  await page.goto(distServer.origin + path);
  return page;
});

const screen = (page: Page) => page.locator('[data-screen="notificacoes"]');
const card = (page: Page, id: string) => page.locator(`[data-notification="${id}"]`);
const bell = (page: Page) => page.locator("a[data-bell]");
const state = (panel: PanelServer) => (panel.state as unknown as { appNotifications: Record<string, unknown>[] }).appNotifications;
const LIST = "/api/admin/app-notifications";

describe("notifications", () => {
  it("opens from the bell and shows each card with its type, badges and destination", async ({ open }) => {
    const page = await open("/");
    await page.locator('a[data-bell="count"]').waitFor();
    expect(await bell(page).getAttribute("aria-label")).toBe("4 notificações pedem sua atenção");
    await bell(page).click();
    await screen(page).locator("[data-count-line]").getByText("4 não lida(s) de 5").waitFor();
    expect(await screen(page).getByRole("link", { name: "Automações e regras dos sinais →" }).getAttribute("href")).toBe("/automacoes");

    const approvals = card(page, "not-approvals");
    await approvals.getByText("Loja Centro", { exact: true }).waitFor();
    for (const text of ["3ª ocorrência", "Crítico", "Nova", "Renovação de promoção pausada"]) await approvals.getByText(text, { exact: true }).waitFor();
    await card(page, "not-service").getByText("Prazo de reclamação (Atendimento)").waitFor();
    await card(page, "not-read").getByText("Lida", { exact: true }).waitFor();
    expect(await card(page, "not-read").getByRole("button", { name: "Marcar como lida" }).count()).toBe(0);

    // Only a path of this page is a button; an empty one and another host show the reason.
    await card(page, "not-empty-path").locator('[data-destination="none"]').getByText("A sincronização volta sozinha; não há tela para resolver isto.").waitFor();
    await card(page, "not-other-origin").locator('[data-destination="none"]').getByText("Este tipo de notificação não tem destino de navegação.").waitFor();
    await card(page, "not-read").locator('[data-destination="none"]').waitFor();
    await card(page, "not-service").getByRole("button", { name: "Ir para o atendimento →" }).waitFor();
    await approvals.getByRole("button", { name: "Ir para a aprovação →" }).click();
    await page.waitForURL(/\/propostas$/);
  });

  it("marks as read and dismisses, refreshing the list and the bell; with the filter on the last one empties it", async ({ open, panel }) => {
    for (const n of state(panel)) if (n.id !== "not-approvals" && n.id !== "not-read") n.dismissedAt = "2026-12-01T00:00:00Z";
    const page = await open();
    await screen(page).locator("[data-count-line]").getByText("1 não lida(s) de 2").waitFor();
    await expect.poll(() => bell(page).getAttribute("aria-label"), { timeout: 10_000 }).toBe("1 notificação pede sua atenção");

    await screen(page).getByRole("button", { name: "Mostrar só não lidas" }).click();
    await screen(page).getByRole("button", { name: "Mostrando só não lidas" }).waitFor();
    expect(await card(page, "not-read").count()).toBe(0);
    expect(await screen(page).locator("[data-count-line]").count()).toBe(0);
    await card(page, "not-approvals").getByRole("button", { name: "Marcar como lida" }).click();
    await screen(page).getByText("Nenhuma notificação não lida").waitFor();
    await screen(page).getByText("Tudo que o sistema tinha para avisar já foi lido.").waitFor();
    await expect.poll(() => bell(page).getAttribute("aria-label"), { timeout: 10_000 }).toBe("Nenhuma notificação pede sua atenção");

    await screen(page).getByRole("button", { name: "Mostrando só não lidas" }).click();
    await screen(page).locator("[data-count-line]").getByText("2 notificação(ões), todas lidas").waitFor();
    await card(page, "not-read").getByRole("button", { name: "Dispensar" }).click();
    await expect.poll(() => card(page, "not-read").count()).toBe(0);
    const patches = panel.requests.filter((r) => r.method === "PATCH").map((r) => [r.path, r.body]);
    expect(patches).toEqual([
      ["/api/admin/app-notifications/not-approvals/state", { action: "read" }],
      ["/api/admin/app-notifications/not-read/state", { action: "dismiss" }],
    ]);
    expect(panel.requests.filter((r) => r.method === "GET" && r.path.startsWith(LIST)).map((r) => r.path)).toContain(`${LIST}?limit=100`);
  });

  it.for([
    [403, "forbidden", "Você não tem permissão para isso."],
    [429, "rate_limited", "Muitas requisições. Tente de novo em instantes."],
    [500, "internal", "Falha interna."],
  ] as const)("keeps the card as it was when an action fails with %i", async ([status, code, message], { open, panel }) => {
    panel.failOn("PATCH", "/api/admin/app-notifications/not-service/state", { status, body: { message, code }, times: 1 });
    const page = await open();
    const c = card(page, "not-service");
    await c.getByRole("button", { name: "Marcar como lida" }).click();
    await c.locator("[data-notification-error]").getByText(message).waitFor();
    await c.getByText("Nova", { exact: true }).waitFor();
    expect(state(panel).find((n) => n.id === "not-service")?.readAt).toBeNull();
    // The next try goes through and clears the failure.
    await c.getByRole("button", { name: "Marcar como lida" }).click();
    await c.getByText("Lida", { exact: true }).waitFor();
    expect(await c.locator("[data-notification-error]").count()).toBe(0);
  });

  it.for([
    ["America/Sao_Paulo", "15/12/2026, 22:30"],
    ["UTC", "16/12/2026, 01:30"],
  ] as const)("in %s shows the last observation on the local clock, and none when it is missing", async ([timezoneId, shown], { open, panel }) => {
    state(panel).find((n) => n.id === "not-service")!.lastObservedAt = "2026-12-16T01:30:00Z";
    const page = await open("/notificacoes", timezoneId);
    await card(page, "not-service").getByText("Última observação").waitFor();
    await card(page, "not-service").getByText(shown).waitFor();
    expect(await card(page, "not-other-origin").getByText("Última observação").count()).toBe(0);
  });

  it("shows the failure of the list, and the empty list without a filter", async ({ open, panel }) => {
    panel.failOn("GET", LIST, { status: 500, body: { message: "Notificações fora do ar.", code: "internal" } });
    const page = await open();
    await screen(page).getByText("Notificações fora do ar.").waitFor();
    await screen(page).getByText("500 · internal").waitFor();

    panel.reset();
    state(panel).splice(0);
    const empty = await open();
    await screen(empty).getByText("Nenhuma notificação", { exact: true }).waitFor();
    await screen(empty).getByText("Quando o Quorvane precisar da sua atenção sobre algo que ele mesmo fez ou deixou de fazer, aparece aqui.").waitFor();
  });
});

describe("an answer the screen cannot fully read", () => {
  const UNREADABLE = /NaN|undefined|\[object Object\]/;
  type Body = Record<string, any>;

  it("leaves out a notification without its id and reads mistyped fields as absent; a list that is no list fails the screen and the bell alone", async ({ open, panel }) => {
    panel.malformOn(
      "GET",
      LIST,
      (body: Body) => {
        const approvals = body.notifications.find((n: Body) => n.id === "not-approvals");
        Object.assign(approvals, { occurrenceCount: "3", accountName: { name: "Loja" }, title: ["x"] });
        delete body.notifications.find((n: Body) => n.id === "not-service").id;
        return body;
      },
      { times: 2 },
    );
    panel.malformOn("GET", LIST, () => ({ notifications: { id: "not-read" } }));
    const page = await open("/");
    await page.locator('a[data-bell="count"]').waitFor();
    expect(await bell(page).getAttribute("aria-label")).toBe("3 notificações pedem sua atenção");
    await bell(page).click();
    await screen(page).getByText("1 registro ficou de fora porque veio incompleto do servidor.").waitFor();
    expect(await card(page, "not-service").count()).toBe(0);
    const approvals = card(page, "not-approvals");
    await approvals.getByRole("button", { name: "Ir para a aprovação →" }).waitFor();
    expect(await approvals.getByText("3ª ocorrência").count()).toBe(0);
    expect(await screen(page).innerText()).not.toMatch(UNREADABLE);

    // The next answers hold no list: the refreshed screen and bell say so, the rest stays.
    await card(page, "not-read").getByRole("button", { name: "Dispensar" }).click();
    await screen(page).getByText("A API retornou uma resposta inválida.").waitFor();
    await page.locator('a[data-bell="unmeasured"]').waitFor();
    await screen(page).getByRole("heading", { name: "Notificações", level: 1 }).waitFor();
    await page.getByRole("navigation", { name: "Navegação principal" }).waitFor();
  });
});
