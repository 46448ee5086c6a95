// Plan, billing and operation health of the built page in Chromium against the stand-in panel:
// consumption, plan change, invoices opened outside the window, cancellation and the digest, under
// both time zones the issues ask for.
import type { Page } from "playwright-core";
import type { PanelServer } from "../../../tests/fakes/panel/server.mjs";
import type { FakeBridgeScript } from "../support/fake-bridge";
import { describe, expect, it as base, throughRetries } from "../support/fixture";

const it = base.extend("open", async ({ openPage, distServer }) => async (path: string, user: "ana" | "carla" = "ana", bridge?: FakeBridgeScript): Promise<Page> => {
  const { page } = await openPage({
    server: distServer,
    user,
    bridge,
    context: { serviceWorkers: "block", reducedMotion: "reduce", permissions: ["clipboard-read", "clipboard-write"] },
  });
  await page.goto(distServer.origin + path);
  return page;
});

type Overview = Record<string, unknown> & { aiSpend: Record<string, unknown> };
type BillingState = { billingOverview: Overview; billingInvoices: unknown };
const state = (panel: PanelServer) => panel.state as unknown as BillingState;
const noInvoices = (subscriptionFound: boolean) => ({ subscriptionFound, invoices: [] });
const billing = (page: Page) => page.locator('[data-screen="plano-cobranca"]');
const health = (page: Page) => page.locator('[data-screen="saude-operacao"]');

for (const timezoneId of ["America/Sao_Paulo", "UTC"]) {
  describe(`plan and billing in ${timezoneId}`, () => {
    it.override({ timezoneId });

    it("shows consumption, the plan and its bill, and a past-due grace date as the same day", async ({ open, panel }) => {
      Object.assign(state(panel).billingOverview, { billingStatus: "past_due", graceUntil: "2026-12-20" });
      const page = await open("/plano-cobranca");
      const consumption = billing(page).locator("[data-consumption]");
      await consumption.getByText("60% da franquia").waitFor();
      expect(await consumption.locator("[data-consumption-tone]").getAttribute("data-consumption-tone")).toBe("neutral");
      await consumption.getByText(/^R\$\s120,00 de R\$\s200,00$/).waitFor();
      await consumption.getByText(/^Restam R\$\s80,00 até o teto do mês — reseta em 01\/01\/2027\.$/).waitFor();
      const plan = billing(page).locator("[data-plan]");
      await plan.getByText("Pagamento em atraso. Tolerância até 20/12/2026 antes da suspensão.").waitFor();
      await plan.getByText("Mensal · Pix · próxima cobrança em 05/01/2027").waitFor();
      await plan.getByText("7 de 5 incluídas (+2 extra)").waitFor();
      await plan.getByText("Contas extras").waitFor();
    });

    it("a limit of 0 is 100% of the allowance in the negative tone; without Asaas the plan cannot change", async ({ open, panel }) => {
      state(panel).billingOverview.hasActiveAsaasSubscription = false;
      Object.assign(state(panel).billingOverview.aiSpend, { limitBrlCents: 0, totalBrlCents: 0, chatBrlCents: 0, remainingBrlCents: 0, enabled: false });
      state(panel).billingInvoices = noInvoices(false);
      const page = await open("/plano-cobranca");
      const consumption = billing(page).locator("[data-consumption]");
      await consumption.getByText("100% da franquia").waitFor();
      expect(await consumption.locator("[data-consumption-tone]").getAttribute("data-consumption-tone")).toBe("negative");
      await consumption.getByText(/^Teto do mês já atingido/).waitFor();
      await consumption.getByText("Cota de interação desativada neste ambiente — os números acima são informativos, nada é bloqueado agora.").waitFor();
      await billing(page).getByText("Este workspace não tem assinatura Asaas ativa — fale com o suporte para trocar de plano.").waitFor();
      await billing(page).getByText("Este workspace não tem assinatura Asaas ativa — sem faturas para mostrar.").waitFor();
    });

    it("changes the plan and stores the answer as the overview; a refusal shows its message", async ({ open, panel }) => {
      const page = await open("/plano-cobranca");
      const change = billing(page).locator("[data-plan-change]");
      await change.locator('[data-billing-plan="pro"]').getByText("Plano atual").waitFor();
      await change.locator('[data-billing-plan="agencia"]').getByText("Contas ilimitadas · Pix mensal indisponível no momento").waitFor();
      await change.locator('[data-billing-plan="agencia"]').getByText("Em breve").waitFor();
      await change.locator('[data-billing-plan="basico"]').getByRole("button", { name: "Escolher" }).click();
      await change.getByText("Confirmar troca para Básico?").waitFor();
      await change.getByRole("button", { name: "Confirmar troca" }).click();
      await page.getByText("Workspace agora no plano Básico.").waitFor();
      await billing(page).locator("[data-plan]").getByRole("heading", { name: "Básico" }).waitFor();
      await change.locator('[data-billing-plan="basico"]').getByText("Plano atual").waitFor();
      const sent = panel.requests.filter((r) => r.method === "POST" && r.path === "/api/admin/billing/plan");
      expect(sent.map((r) => r.body)).toEqual([{ planCode: "basico", billingCycle: "monthly", paymentMethod: "pix" }]);
      // The answer is the overview: no second reading of it.
      expect(panel.requests.filter((r) => r.path === "/api/admin/billing/overview")).toHaveLength(1);

      panel.failOn("POST", "/api/admin/billing/plan", { status: 409, body: { message: "Troca indisponível agora.", code: "plan_locked" } });
      await change.locator('[data-billing-plan="pro"]').getByRole("button", { name: "Escolher" }).click();
      await change.getByRole("button", { name: "Confirmar troca" }).click();
      await change.getByRole("alert").getByText("Troca indisponível agora.").waitFor();
      // Once, under the card: no toast repeats it.
      expect(await page.locator("[data-toast]", { hasText: "Troca indisponível agora." }).count()).toBe(0);
    });

    it("lists invoices; in the desktop one opens outside, and a refused opening shows the address to copy", async ({ open }) => {
      const url = "https://asaas.exemplo/i/pay-3";
      const page = await open("/plano-cobranca", "ana", { relayApi: true, answers: { open_external_url: [{ ok: null }, { err: { message: "Endereço não permitido." } }] } });
      const invoice = billing(page).locator('[data-invoice="pay-3"]');
      await invoice.getByText(/^Vencimento 05\/12\/2026$/).waitFor();
      await billing(page).locator('[data-invoice="pay-2"]').getByText("Vencimento 05/11/2026 · pago em 04/11/2026").waitFor();
      await billing(page).locator('[data-invoice="pay-1"]').getByText("Vencida").waitFor();
      await invoice.getByRole("button", { name: "Ver fatura" }).click();
      await expect
        .poll(() => page.evaluate(() => (window as unknown as { __fakeBridgeCalls: { cmd: string; args: unknown }[] }).__fakeBridgeCalls.filter((c) => c.cmd === "open_external_url")))
        .toEqual([{ cmd: "open_external_url", args: { url } }]);
      expect(await invoice.locator("[data-invoice-address]").count()).toBe(0);
      await invoice.getByRole("button", { name: "Ver fatura" }).click();
      await invoice.locator("[data-invoice-address]").getByText(url).waitFor();
      await invoice.getByRole("button", { name: "Copiar endereço" }).click();
      await invoice.getByText("Copiado para a área de transferência.").waitFor();
      expect(await page.evaluate(() => navigator.clipboard.readText())).toBe(url);
    });

    it("shows no invoices and an unavailable list apart from a missing subscription", async ({ open, panel }) => {
      state(panel).billingInvoices = noInvoices(true);
      let page = await open("/plano-cobranca");
      await billing(page).getByText("Faturas aparecem aqui assim que o Asaas emitir a primeira cobrança.").waitFor();
      state(panel).billingInvoices = noInvoices(false);
      page = await open("/plano-cobranca");
      await billing(page).getByText("Não foi possível carregar as faturas do Asaas agora — tente novamente em instantes.").waitFor();
    });

    it("cancels the subscription: the dialog tells what changes, then the plan change disappears", async ({ open, panel }) => {
      const page = await open("/plano-cobranca");
      await billing(page).locator("[data-plan-change]").waitFor();
      await billing(page).locator('[data-cancellation="active"]').getByRole("button", { name: "Cancelar assinatura" }).click();
      const dialog = page.locator("[data-cancel-dialog]");
      await dialog.getByText("O acesso a este workspace continua até 05/01/2027, o fim do período que você já pagou. Nada é cortado hoje.").waitFor();
      await dialog.getByRole("button", { name: "Cancelar assinatura" }).click();
      await dialog
        .getByText("Assinatura cancelada. Não haverá nova cobrança. O acesso a este workspace continua até 05/01/2027, o fim do período que você já pagou.")
        .waitFor();
      await dialog.locator("button", { hasText: "Fechar" }).click();
      await billing(page).locator('[data-cancellation="cancelled"]').getByText("Cancelada", { exact: true }).waitFor();
      expect(await billing(page).locator("[data-plan-change]").count()).toBe(0);
      expect(panel.requests.filter((r) => r.path === "/api/admin/billing/cancel").map((r) => r.body)).toEqual([{}]);
    });

    it("keeps the dialog open with the message when the cancellation fails", async ({ open, panel }) => {
      panel.failOn("POST", "/api/admin/billing/cancel", { status: 500, body: { message: "Asaas fora do ar.", code: "asaas_down" } });
      const page = await open("/plano-cobranca");
      await billing(page).locator('[data-cancellation="active"]').getByRole("button", { name: "Cancelar assinatura" }).click();
      const dialog = page.locator("[data-cancel-dialog]");
      await dialog.getByRole("button", { name: "Cancelar assinatura" }).click();
      await dialog.getByText("Asaas fora do ar.").waitFor();
      expect(await page.locator("[data-toast]", { hasText: "Asaas fora do ar." }).count()).toBe(0);
      expect(await billing(page).locator('[data-cancellation="active"]').count()).toBe(1);
    });
  });
}

describe("operation health", () => {
  it("counts only measured sections, names the missing ones and links account items", async ({ open }) => {
    const page = await open("/saude-operacao");
    await health(page).locator("[data-digest-summary]").getByText("2 pendências operacionais").waitFor();
    await health(page)
      .getByText("Fora da conta acima: Fiscal — sem fonte de dado ainda, então não há como afirmar que está tudo bem por lá.")
      .waitFor();
    await health(page).getByText(/^Janela 2026-11-28 a 2026-12-05 · apurado em \d{2}\/\d{2}\/2026, \d{2}:30$/).waitFor();
    const tokens = health(page).locator('[data-digest-section="tokens"]');
    expect(await tokens.getByRole("link").getAttribute("href")).toBe("/clientes/acc-1");
    await tokens.getByText("Toda a consultoria").waitFor();
    await health(page).locator('[data-digest-section="sync"]').getByText("Em ordem").waitFor();
    await health(page).locator('[data-digest-section="sync"]').getByText("Nada pendente aqui").waitFor();
    await health(page).locator('[data-digest-section="fiscal"]').getByText("Sem cobertura").waitFor();
    // A coverage the page does not know shows its items without counting them.
    await health(page).locator('[data-digest-section="reputacao"]').getByText("Reputação caindo.").waitFor();
  });

  it("sends other roles away and shows a failure in the system's words", async ({ open, panel }) => {
    let page = await open("/saude-operacao", "carla");
    await page.waitForURL((url) => url.pathname === "/");
    panel.failOn("GET", "/api/admin/operation-digest", { status: 429, body: { message: "Muitas requisições.", code: "rate_limited" } });
    page = await open("/saude-operacao");
    await throughRetries(page, health(page).getByText("Muitas requisições."));
  });
});

describe("answers the screens cannot fully read", () => {
  const INVALID = "A API retornou uma resposta inválida.";
  const LEFT_OUT_ONE = "1 registro ficou de fora porque veio incompleto do servidor.";
  type Body = Record<string, any>;

  it("on billing: an unreadable sum is a dash, a plan list that is not one fails alone, an invoice without its id is left out", async ({ open, panel }) => {
    panel.malformOn("GET", "/api/admin/billing/overview", (body: Body) => ({ ...body, aiSpend: { ...body.aiSpend, totalBrlCents: "12000" }, bill: null }));
    panel.malformOn("GET", "/api/admin/billing/plans", () => ({ plans: null }));
    panel.malformOn("GET", "/api/admin/billing/invoices", (body: Body) => ({ ...body, invoices: [...body.invoices, { ...body.invoices[0], id: 3 }] }));
    const page = await open("/plano-cobranca");
    const consumption = billing(page).locator("[data-consumption]");
    await consumption.getByText(/^— de R\$\s200,00$/).waitFor();
    await billing(page).locator("[data-plan]").getByText("— de — incluídas").waitFor();
    await billing(page).locator("[data-plan-change]").getByText(INVALID).waitFor();
    const invoices = billing(page).locator("[data-invoices]");
    await invoices.getByText(LEFT_OUT_ONE).waitFor();
    expect(await invoices.locator("[data-invoice]").count()).toBe(3);
    await page.getByRole("navigation", { name: "Navegação principal" }).waitFor();
    expect(await billing(page).textContent()).not.toMatch(/NaN|undefined|\[object Object\]/);
  });

  it("on operation health: a section without its key is left out, and a digest that is not a record fails in the screen", async ({ open, panel }) => {
    panel.malformOn("GET", "/api/admin/operation-digest", (body: Body) => ({ ...body, sections: [...body.sections, { title: "Sem chave", items: "x" }] }), { times: 1 });
    const page = await open("/saude-operacao");
    await health(page).getByText(LEFT_OUT_ONE).waitFor();
    await health(page).locator('[data-digest-section="tokens"]').waitFor();
    expect(await health(page).getByText("Sem chave").count()).toBe(0);
    panel.malformOn("GET", "/api/admin/operation-digest", (body: Body) => body.sections);
    await page.reload();
    await health(page).getByText(INVALID).waitFor();
    await page.getByRole("navigation", { name: "Navegação principal" }).waitFor();
  });
});
