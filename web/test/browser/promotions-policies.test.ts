// The promotion policies of the promotions screen against the stand-in panel: the cards and their
// status actions, renewal now, the two renewal switches (the auto-approval only for someone who
// signs in with a verification code), the history in São Paulo and UTC time, and the form with its
// checks and preview.
import type { Locator, Page } from "playwright-core";
import type { PanelServer } from "../../../tests/fakes/panel/server.mjs";
import { describe, expect, it as base, throughRetries } from "../support/fixture";

const CLOCK = "2026-12-05T13:50:00Z";

const it = base.extend(
  "open",
  async ({ openPage, distServer }) =>
    async ({ user = "ana", timezoneId }: { user?: "ana" | "bruno"; timezoneId?: string } = {}): Promise<Page> => {
      const { page } = await openPage({
        server: distServer,
        user,
        timezoneId,
        clock: CLOCK,
        context: { serviceWorkers: "block", reducedMotion: "reduce", viewport: { width: 1600, height: 1000 } },
      });
      await page.goto(`${distServer.origin}/promotions`);
      await page.locator("[data-policy]").first().waitFor();
      return page;
    },
);

const plain = (text: string | null) => (text ?? "").replace(/\u00a0/g, " ");
const texts = async (locator: Locator) => (await locator.allTextContents()).map(plain);
const text = async (locator: Locator) => plain(await locator.textContent());
const card = (page: Page, id: string) => page.locator(`[data-policy="${id}"]`);
const sent = (panel: PanelServer, method: string, path: string) => panel.requests.filter((r) => r.method === method && r.path === path);

describe("the promotion policies", () => {
  it("reads each policy: status, ceiling, floor, rules and the actions its status allows", async ({ open }) => {
    const page = await open();
    expect(await texts(page.locator("[data-policy] h3"))).toEqual(["Giro de dezembro", "Liquidação C", "Rascunho de verão"]);
    expect(await texts(page.locator("[data-policy-summary]"))).toEqual([
      "Teto de desconto 25% · Piso de margem 12,5% · Criação de campanha permitida",
      "Teto de desconto 40% · Piso de margem sem piso definido · Criação de campanha bloqueada",
      "Teto de desconto 10% · Piso de margem sem piso definido · Criação de campanha permitida",
    ]);
    expect(await text(card(page, "pol-1").locator("[data-policy-rules]"))).toBe("Curva A — maior giro: 15% · Curva B — giro intermediário: 10,25%");
    const buttons = async (id: string) => texts(card(page, id).locator("[data-policy-summary] ~ div").first().getByRole("button"));
    expect(await buttons("pol-1")).toEqual(["Editar", "Pausar", "Renovar agora", "Ver histórico", "Arquivar"]);
    expect(await buttons("pol-2")).toEqual(["Editar", "Ativar", "Ver histórico", "Arquivar"]);
  });

  it("shows each auto-approval state, and the sentence that it does nothing while auto-renewal is off", async ({ open }) => {
    const page = await open();
    const block = (id: string) => card(page, id).locator("[data-auto-approve]");
    await block("pol-1").getByText("Renovando sozinha").waitFor();
    await block("pol-1").getByText("Ativa — 2 de 3 renovações seguidas aprovadas e executadas sem revisão humana.", { exact: false }).waitFor();
    await block("pol-2").getByText("Pausada no teto").waitFor();
    await block("pol-2").getByText("Pausada após 3 renovação(ões) seguida(s) sem revisão humana (teto: 3)", { exact: false }).waitFor();
    await block("pol-3").getByText("Desligada", { exact: true }).waitFor();
    expect(await block("pol-1").getByText("Sem efeito enquanto", { exact: false }).count()).toBe(0);
    await block("pol-2").getByText('Sem efeito enquanto "Auto-renovação" estiver desligada acima', { exact: false }).waitFor();
    // The current choice is the disabled one.
    expect(await card(page, "pol-2").locator("[data-auto-renew]").getByRole("button", { name: "Não" }).isDisabled()).toBe(true);
  });

  it("keeps the renewal auto-approval off without a verification code, saying why", async ({ open, panel }) => {
    const page = await open({ user: "ana" });
    const block = card(page, "pol-3").locator("[data-auto-approve]");
    expect(await block.getByRole("button", { name: "Sim" }).isDisabled()).toBe(true);
    await block.locator("[data-totp-required]").waitFor();
    expect(sent(panel, "POST", "/api/admin/promotion-policies/pol-3/renewal-auto-approve")).toEqual([]);
  });

  it("turns the renewal auto-approval on for someone with a verification code", async ({ open, panel }) => {
    const page = await open({ user: "bruno" });
    const block = card(page, "pol-3").locator("[data-auto-approve]");
    expect(await block.locator("[data-totp-required]").count()).toBe(0);
    await block.getByRole("button", { name: "Sim" }).click();
    await block.getByText("Renovando sozinha").waitFor();
    expect(sent(panel, "POST", "/api/admin/promotion-policies/pol-3/renewal-auto-approve").map((r) => r.body)).toEqual([{ enabled: true }]);
  });

  it("switches auto-renewal, pauses, activates and archives after the confirmation", async ({ open, panel }) => {
    const page = await open();
    await card(page, "pol-2").locator("[data-auto-renew]").getByRole("button", { name: "Sim" }).click();
    await expect.poll(() => card(page, "pol-2").getByText("Sem efeito enquanto", { exact: false }).count()).toBe(0);
    expect(sent(panel, "POST", "/api/admin/promotion-policies/pol-2/auto-renew").map((r) => r.body)).toEqual([{ enabled: true }]);

    await card(page, "pol-1").getByRole("button", { name: "Pausar" }).click();
    await card(page, "pol-1").getByText("Pausada", { exact: true }).waitFor();
    await card(page, "pol-1").getByRole("button", { name: "Ativar" }).click();
    await card(page, "pol-1").getByText("Ativa", { exact: true }).waitFor();

    await card(page, "pol-3").getByRole("button", { name: "Arquivar" }).click();
    await card(page, "pol-3").getByText(/^Tem certeza\? Arquivar é uma mudança de status sem volta/).waitFor();
    expect(sent(panel, "POST", "/api/admin/promotion-policies/pol-3/retire")).toEqual([]);
    await card(page, "pol-3").getByRole("button", { name: "Confirmar arquivamento" }).click();
    await card(page, "pol-3").waitFor({ state: "detached" });
  });

  it.for([
    ["America/Sao_Paulo", "01/12/2026, 09:00 → 01/12/2026, 09:05", "15/11/2026, 00:00 → —"],
    ["UTC", "01/12/2026, 12:00 → 01/12/2026, 12:05", "15/11/2026, 03:00 → —"],
  ] as const)("in %s: renews now and shows the new run at the head of the history", async ([timezoneId, completed, failed], { open, panel }) => {
    const page = await open({ timezoneId });
    const pol = card(page, "pol-1");
    await pol.getByRole("button", { name: "Ver histórico" }).click();
    const runs = pol.locator("[data-history] [data-run]");
    await runs.first().waitFor();
    expect(await texts(runs.locator("p.font-mono"))).toEqual([completed, failed]);
    await runs.nth(1).getByText("A MELI recusou a campanha nova.").waitFor();
    expect(await texts(runs.first().locator("[data-tone]"))).toEqual(["Concluída"]);

    await pol.getByRole("button", { name: "Renovar agora" }).click();
    const renewed = pol.locator("[data-renewed]");
    await renewed.getByText("Execução registrada").waitFor();
    await renewed.getByText(/^Execução run-\d+ registrada\. Proposta prop-promo-\d+ aguardando aprovação\.$/).waitFor();
    await expect.poll(() => runs.count()).toBe(3);
    expect(await texts(runs.first().locator("[data-tone]"))).toEqual(["Pendente de aprovação"]);
    expect((panel.state as unknown as { proposals: { operationType: string; status: string }[] }).proposals.at(-1)).toMatchObject({ status: "pending" });
    await renewed.getByRole("button", { name: "Fechar" }).click();
    // The cleared result reaches the card through the cache's notification, a task later.
    await expect.poll(() => pol.locator("[data-renewed]").count()).toBe(0);
  });

  it("checks the form, previews with unknown discounts as a dash and creates the policy", async ({ open, panel }) => {
    const page = await open();
    await page.getByRole("button", { name: "Nova política" }).click();
    const form = page.locator('[data-policy-form="new"]');
    expect(await page.getByRole("button", { name: "Nova política" }).count()).toBe(0);
    await form.getByRole("button", { name: "Criar política" }).click();
    expect(await texts(form.locator("[data-form-errors] li"))).toEqual([
      "Nome deve ter entre 3 e 100 caracteres.",
      "Teto de desconto deve ser maior que 0 e no máximo 70%.",
      "Ative ao menos uma regra de curva (A, B ou C).",
    ]);
    await form.getByLabel("Nome").fill("Giro de verão");
    await form.getByLabel("Teto de desconto (%)").fill("20");
    await form.getByLabel("Piso de margem (%, opcional)").fill("8,5");
    expect(await form.getByLabel("Desconto da curva A").isDisabled()).toBe(true);
    await form.locator('[data-curve="a"] input[type=checkbox]').check();
    await form.getByLabel("Desconto da curva A").fill("25");
    await form.getByRole("button", { name: "Ver prévia" }).click();
    expect(await texts(form.locator("[data-form-errors] li"))).toEqual(["Desconto da curva A não pode passar do teto de desconto."]);
    await form.getByLabel("Desconto da curva A").fill("12,5");
    await form.getByRole("button", { name: "Ver prévia" }).click();
    const preview = form.locator("[data-preview]");
    await preview.getByText("3 de 9 anúncios entrariam").waitFor();
    expect(await texts(preview.locator("[data-preview-discount]"))).toEqual(["15%", "—", "10%"]);
    expect(await texts(preview.locator("tbody tr td:nth-child(2)"))).toEqual(["Curva A — maior giro", "Desconhecida — sem dado de visita", "Curva E — sem venda no período"]);
    expect(await text(preview.locator("tbody tr").nth(1).locator("td:last-child"))).toBe("sem custo");
    // Reasons with a count, the largest first.
    expect(await texts(preview.locator("[data-preview-exclusions] li span:first-child"))).toEqual([
      "Nenhum desconto respeitaria o piso de margem",
      "Sem regra cadastrada para a curva deste item",
      "Excluído manualmente nesta política",
    ]);
    // What decides the discounts changed: the preview is gone.
    await form.getByLabel("Teto de desconto (%)").fill("22");
    expect(await form.locator("[data-preview]").count()).toBe(0);

    await form.getByRole("button", { name: "Criar política" }).click();
    await page.locator("[data-policy] h3", { hasText: "Giro de verão" }).waitFor();
    expect(sent(panel, "POST", "/api/admin/accounts/acc-1/promotion-policies").map((r) => r.body)).toEqual([
      { name: "Giro de verão", discountCapPercent: 22, marginFloorPercent: 8.5, rules: [{ curve: "a", discountPercent: 12.5 }], allowCampaignCreation: true },
    ]);
    // The form closes once both lists it changed have been read again, after the new policy shows.
    await page.locator('[data-policy-form="new"]').waitFor({ state: "detached" });
  });

  it("shows an empty preview without an exclusion list, and saves an edit", async ({ open, panel }) => {
    const page = await open();
    await card(page, "pol-2").getByRole("button", { name: "Editar" }).click();
    const form = page.locator('[data-policy-form="pol-2"]');
    await form.getByText("Editar política — Liquidação C").waitFor();
    expect(await form.getByLabel("Teto de desconto (%)").inputValue()).toBe("40");
    expect(await form.getByLabel("Desconto da curva C").inputValue()).toBe("30");
    await form.getByRole("button", { name: "Ver prévia" }).click();
    const preview = form.locator("[data-preview]");
    await preview.getByText("Nenhum anúncio entraria com esta política hoje.").waitFor();
    await preview.getByText("0 de 4 anúncios entrariam").waitFor();
    expect(await preview.locator("[data-preview-exclusions]").count()).toBe(0);
    await form.getByRole("group", { name: "Permitir criação de campanha" }).getByRole("button", { name: "Sim" }).click();
    await form.getByRole("button", { name: "Salvar alterações" }).click();
    await card(page, "pol-2").getByText("Criação de campanha permitida", { exact: false }).waitFor();
    expect(sent(panel, "PUT", "/api/admin/promotion-policies/pol-2").map((r) => r.body)).toEqual([
      { name: "Liquidação C", discountCapPercent: 40, marginFloorPercent: null, rules: [{ curve: "c", discountPercent: 30 }], allowCampaignCreation: true },
    ]);
  });

  it("fails the renewal state and the history alone, and a refused status change in the toast", async ({ open, panel }) => {
    panel.failOn("POST", "/api/admin/promotion-policies/pol-1/pause", { status: 409, body: { message: "A política mudou de estado.", code: "conflict" } });
    panel.failOn("GET", "/api/admin/accounts/acc-1/promotion-policies/renewal-auto-approve", { status: 500, body: { message: "Falhou.", code: "internal" } });
    panel.failOn("GET", "/api/admin/promotion-policies/pol-2", { status: 500, body: { message: "Falhou.", code: "internal" } });
    const page = await open();
    await card(page, "pol-1").getByRole("button", { name: "Pausar" }).click();
    await page.locator("[data-toast]", { hasText: "Pausar política Giro de dezembro: A política mudou de estado." }).waitFor();
    expect(await card(page, "pol-1").getByText("Ativa", { exact: true }).count()).toBe(1);
    await card(page, "pol-2").getByRole("button", { name: "Ver histórico" }).click();
    await throughRetries(page, card(page, "pol-2").getByText("Não foi possível carregar o histórico. Tente novamente."));
    // Failing since the screen opened, apart from the history.
    await throughRetries(page, card(page, "pol-1").getByText("Não foi possível carregar a aprovação automática de renovação desta política. Tente novamente."));
  });
});
