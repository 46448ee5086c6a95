// The WhatsApp pairing screen of the built page in Chromium against the stand-in panel: the user's
// own code and pairings, revoking, and the owner invite per account, whose codes never cross
// accounts; under both time zones the issues ask for.
import type { Page } from "playwright-core";
import type { PanelServer } from "../../../tests/fakes/panel/server.mjs";
import { describe, expect, it as base } from "../support/fixture";

const it = base.extend("open", async ({ openPage, distServer }) => async (): Promise<Page> => {
  const { page } = await openPage({ server: distServer, user: "ana", context: { serviceWorkers: "block", reducedMotion: "reduce" } });
  await page.goto(distServer.origin + "/whatsapp");
  return page;
});

type CodesState = { whatsappCodes: Map<string, { pairingId: string; valid: boolean }> };
const codeValid = (panel: PanelServer, code: string) => (panel.state as unknown as CodesState).whatsappCodes.get(code)?.valid;
const screen = (page: Page) => page.locator('[data-screen="whatsapp"]');
const own = (page: Page) => screen(page).locator("[data-own-pairing]");
const sent = (panel: PanelServer, method: string, path: string) => panel.requests.filter((r) => r.method === method && r.path === path);

for (const timezoneId of ["America/Sao_Paulo", "UTC"]) {
  describe(`WhatsApp pairing in ${timezoneId}`, () => {
    it.override({ timezoneId });

    it("generates a code shown once, and a second one voids the first on the server and on screen", async ({ open, panel }) => {
      const page = await open();
      await own(page).getByRole("table", { name: "Seus pareamentos" }).waitFor();
      expect(await own(page).locator("li").allTextContents()).toEqual([
        "vendas hoje conta <nome>",
        "roas 30d conta <nome>",
        "estoque crítico conta <nome>",
        "resumo conta <nome>",
      ]);
      await own(page).getByRole("button", { name: "Gerar código de pareamento" }).click();
      const code = own(page).locator("[data-pairing-code]");
      const first = (await code.textContent()) ?? "";
      expect(first).toMatch(/^QV-/);
      await own(page).getByText("Código gerado", { exact: true }).waitFor();
      await own(page).getByText(/^Envie esse código pelo WhatsApp oficial do Quorvane para concluir o pareamento\. Válido até \d{2}\/\d{2}\/\d{4}, \d{2}:\d{2}\.$/).waitFor();
      // The new pending pairing is listed at once.
      await expect.poll(() => own(page).locator("[data-pairing]").count()).toBe(2);

      await own(page).getByRole("button", { name: "Gerar outro" }).click();
      expect(await code.count()).toBe(0);
      await own(page).getByRole("button", { name: "Gerar código de pareamento" }).click();
      await expect.poll(async () => (await code.textContent()) ?? first).not.toBe(first);
      expect(await own(page).getByText(first).count()).toBe(0);
      expect(codeValid(panel, first)).toBe(false);
      expect(codeValid(panel, (await code.textContent()) ?? "")).toBe(true);
    });

    it("revokes a pairing, after which it offers no revoke; a list failure shows the error panel", async ({ open, panel }) => {
      const page = await open();
      const row = own(page).locator('[data-pairing="wp-1"]');
      await row.waitFor();
      expect(await row.locator("td").allTextContents()).toEqual(["Pareado", "Ana Lima", "•••• 4321", expect.stringMatching(/^02\/11\/2026, \d{2}:00$/), "Revogar"]);
      await row.getByRole("button", { name: "Revogar" }).click();
      await row.getByText("Revogado", { exact: true }).waitFor();
      expect(await row.getByRole("button", { name: "Revogar" }).count()).toBe(0);
      expect(sent(panel, "POST", "/api/admin/whatsapp-agent/pairings/wp-1/revoke")).toHaveLength(1);

      panel.failOn("GET", "/api/admin/whatsapp-agent/pairings", { status: 403, body: { message: "Sem acesso ao assistente.", code: "forbidden" } });
      await page.reload();
      await own(page).getByText("Sem acesso ao assistente.").waitFor();
      await own(page).getByText("403 · forbidden").waitFor();
    });

    it("keeps the owner invite of each account apart, and a generation failure raises the toast", async ({ open, panel }) => {
      const page = await open();
      const section = screen(page).locator("section", { has: page.getByRole("heading", { name: "Convidar dono de conta" }) });
      const invite = section.locator("[data-owner-invite]");
      await invite.locator('[data-pairing="awp-1"]').waitFor();
      expect(await invite.getAttribute("data-owner-invite")).toBe("acc-1");
      await invite.getByRole("button", { name: "Convidar dono da conta" }).click();
      const codeA = (await invite.locator("[data-pairing-code]").textContent()) ?? "";
      expect(codeA).toMatch(/^QV-/);
      // The earlier pending invite of this account no longer pairs.
      await invite.locator('[data-pairing="awp-1"]').getByText("Revogado").waitFor();

      await section.getByLabel("Conta do dono").selectOption("acc-2");
      await expect.poll(() => invite.getAttribute("data-owner-invite")).toBe("acc-2");
      expect(await section.getByText(codeA).count()).toBe(0);
      const revoked = invite.locator('[data-pairing="awp-2"]');
      await revoked.getByText("Revogado").waitFor();
      expect(await revoked.getByRole("button", { name: "Revogar" }).count()).toBe(0);
      await invite.getByRole("button", { name: "Convidar dono da conta" }).click();
      const codeB = (await invite.locator("[data-pairing-code]").textContent()) ?? "";
      expect(codeB).not.toBe(codeA);
      // B's code voids nothing of A's.
      expect([codeValid(panel, codeA), codeValid(panel, codeB)]).toEqual([true, true]);
      expect(sent(panel, "POST", "/api/admin/accounts/acc-2/whatsapp-owner-pairings")).toHaveLength(1);

      await section.getByLabel("Conta do dono").selectOption("acc-1");
      await invite.getByRole("button", { name: "Convidar dono da conta" }).waitFor();
      expect(await section.getByText(codeB).count()).toBe(0);
      expect(await section.getByText(codeA).count()).toBe(0);

      panel.failOn("POST", "/api/admin/accounts/acc-1/whatsapp-owner-pairings", { status: 409, body: { message: "Limite de convites atingido.", code: "invite_limit" } });
      await invite.getByRole("button", { name: "Convidar dono da conta" }).click();
      await page.getByText("Limite de convites atingido.").first().waitFor();
      expect(await invite.locator("[data-pairing-code]").count()).toBe(0);
    });

    it("without accounts says so in the invite section", async ({ open, panel }) => {
      (panel.state as unknown as { accounts: unknown[] }).accounts = [];
      const page = await open();
      await screen(page).getByText("Nenhuma conta conectada ainda").waitFor();
      await screen(page).getByText("Conecte uma conta do Mercado Livre para convidar o dono dela pelo WhatsApp.").waitFor();
    });
  });
}

describe("WhatsApp pairing with malformed answers", () => {
  const INVALID = "A API retornou uma resposta inválida.";
  type Body = Record<string, any>;

  it("draws each section from what it can read: mistyped fields as absent, rows without an id left out, an unreadable list or code in its own place", async ({
    open,
    panel,
  }) => {
    panel.malformOn("GET", "/api/admin/whatsapp-agent/pairings", (body: Body) => {
      Object.assign(body.pairings[0], { status: 7, display_name: { name: "Ana" }, phone_hint: 4321, paired_at: [], created_at: 0 });
      body.pairings.push({ status: "pending", phone_hint: "•• 99" }, null);
      return body;
    });
    panel.malformOn("GET", "/api/admin/accounts/acc-1/whatsapp-owner-pairings", () => ({ pairings: "nenhum" }));
    panel.malformOn("POST", "/api/admin/whatsapp-agent/pairings", (body: Body) => ({ ...body, code: null }));
    const page = await open();

    const row = own(page).locator('[data-pairing="wp-1"]');
    await row.waitFor();
    expect(await row.locator("td").allTextContents()).toEqual(["—", "—", "—", "—", "Revogar"]);
    await own(page).getByText("2 registros ficaram de fora porque vieram incompletos do servidor.").waitFor();

    const invite = screen(page).locator("[data-owner-invite]");
    await invite.getByText(INVALID).waitFor();
    await invite.getByRole("button", { name: "Convidar dono da conta" }).waitFor();
    await page.getByRole("navigation", { name: "Navegação principal" }).waitFor();

    // The code was issued but cannot be read: the failure toast, no code, and the list refreshed.
    const listed = sent(panel, "GET", "/api/admin/whatsapp-agent/pairings").length;
    await own(page).getByRole("button", { name: "Gerar código de pareamento" }).click();
    await page.getByText(INVALID).nth(1).waitFor();
    await expect.poll(() => sent(panel, "GET", "/api/admin/whatsapp-agent/pairings").length).toBeGreaterThan(listed);
    expect(await own(page).locator("[data-pairing-code]").count()).toBe(0);
    await own(page).getByRole("button", { name: "Gerar código de pareamento" }).waitFor();
  });
});
