// The users screen of the built page in Chromium against the stand-in panel: row actions by role,
// rename, the removal dialog, portfolios, invites and the owner's security and audit cards; under
// both time zones the issues ask for.
import type { Page } from "playwright-core";
import type { PanelServer } from "../../../tests/fakes/panel/server.mjs";
import { describe, expect, it as base, throughRetries, type FixtureUser } from "../support/fixture";

const it = base.extend("open", async ({ openPage, distServer }) => async (user: FixtureUser = "ana"): Promise<Page> => {
  const { page } = await openPage({ server: distServer, user, context: { serviceWorkers: "block", reducedMotion: "reduce", viewport: { width: 1400, height: 900 } } });
  await page.goto(distServer.origin + "/usuarios");
  return page;
});

const screen = (page: Page) => page.locator('[data-screen="usuarios"]');
const userRow = (page: Page, username: string) => screen(page).locator(`[data-user="${username}"]`);
const sent = (panel: PanelServer, method: string, path: string) => panel.requests.filter((r) => r.method === method && r.path.startsWith(path));
const buttons = async (page: Page, username: string) => (await userRow(page, username).getByRole("button").allTextContents()).sort();

for (const timezoneId of ["America/Sao_Paulo", "UTC"]) {
  describe(`users in ${timezoneId}`, () => {
    it.override({ timezoneId });

    it("offers the owner's row neither deactivate nor remove, and resets 2FA only as the owner", async ({ open }) => {
      let page = await open("ana");
      await userRow(page, "bruno").waitFor();
      expect(await buttons(page, "ana")).toEqual(["Renomear"]);
      expect(await buttons(page, "bruno")).toEqual(["Desativar", "Remover", "Renomear", "Resetar 2FA"]);
      expect(await buttons(page, "davi")).toEqual(["Ativar", "Remover", "Renomear"]);
      await userRow(page, "carla").getByText("@carla · sem e-mail").waitFor();
      await userRow(page, "bruno").getByText(/^Último acesso: \d{2}\/\d{2}\/2026, \d{2}:30$/).waitFor();
      await userRow(page, "bruno").getByText("1 conta", { exact: true }).waitFor();

      page = await open("bruno");
      await userRow(page, "ana").waitFor();
      expect(await buttons(page, "ana")).toEqual(["Renomear"]);
      expect(await buttons(page, "bruno")).toEqual(["Renomear"]);
      expect(await buttons(page, "carla")).toEqual(["Desativar", "Remover", "Renomear"]);
      // An admin sees neither the workspace security nor the audit.
      await screen(page).locator("[data-invites]").waitFor();
      expect(await screen(page).locator("[data-tenant-security], [data-audit]").count()).toBe(0);
    });

    it("renames, deactivates and shows the invites with their statuses", async ({ open, panel }) => {
      const page = await open();
      await userRow(page, "carla").getByRole("button", { name: "Renomear" }).click();
      const name = userRow(page, "carla").getByLabel("Nome de exibição");
      await name.fill("   ");
      expect(await userRow(page, "carla").getByRole("button", { name: "Salvar" }).isDisabled()).toBe(true);
      await name.fill("  Carla D. ");
      await userRow(page, "carla").getByRole("button", { name: "Salvar" }).click();
      await userRow(page, "carla").getByText("Carla D.", { exact: true }).waitFor();
      await userRow(page, "carla").getByRole("button", { name: "Desativar" }).click();
      await userRow(page, "carla").getByText("Inativo").waitFor();
      expect(sent(panel, "PATCH", "/api/admin/users/user-carla").map((r) => r.body)).toEqual([{ displayName: "Carla D." }, { isActive: false }]);

      const invites = screen(page).locator("[data-invites]");
      await invites.locator('[data-invite="inv-1"]').getByText("Pendente").waitFor();
      await invites.locator('[data-invite="inv-2"]').getByText(/^Expira em \d{2}\/11\/2026, \d{2}:00 · aceito em 25\/11\/2026, \d{2}:00$/).waitFor();
      expect(await invites.locator('[data-invite="inv-2"]').getByRole("button").count()).toBe(0);
      await invites.locator('[data-invite="inv-1"]').getByRole("button", { name: "Revogar" }).click();
      await invites.locator('[data-invite="inv-1"]').getByText("Revogado").waitFor();
    });
  });
}

describe("removal, portfolios, invites and the owner's cards", () => {
  it("removes only with the exact username (blanks allowed), and shows the server's refusal naming the table", async ({ open, panel }) => {
    const page = await open();
    await userRow(page, "davi").getByRole("button", { name: "Remover" }).click();
    const dialog = page.locator('[data-remove-dialog="user-davi"]');
    await dialog.getByText("Esta ação é irreversível para Davi Souza (@davi).").waitFor();
    await dialog.getByRole("button", { name: "Entendo, continuar" }).click();
    const typed = dialog.getByLabel("Digite o usuário (davi) para confirmar");
    expect(await typed.getAttribute("autocomplete")).toBe("off");
    const confirm = dialog.getByRole("button", { name: "Remover permanentemente" });
    await typed.fill("Davi");
    expect(await confirm.isDisabled()).toBe(true);
    await typed.fill("  davi ");
    await confirm.click();
    await expect.poll(() => userRow(page, "davi").count()).toBe(0);
    expect(sent(panel, "DELETE", "/api/admin/users/user-davi").map((r) => r.body)).toEqual([{ confirmationUsername: "davi" }]);

    await userRow(page, "bruno").getByRole("button", { name: "Remover" }).click();
    const refused = page.locator('[data-remove-dialog="user-bruno"]');
    await refused.getByRole("button", { name: "Entendo, continuar" }).click();
    await refused.getByLabel("Digite o usuário (bruno) para confirmar").fill("bruno");
    await refused.getByRole("button", { name: "Remover permanentemente" }).click();
    await refused.getByRole("alert").getByText("Este usuário tem registros na tabela proposal_approvals. Transfira os registros antes de remover.").waitFor();
  });

  it("transfers a whole portfolio to someone without accounts, with the server's count", async ({ open, panel }) => {
    const page = await open();
    const team = screen(page).locator("[data-team]");
    const carla = team.locator('[data-member="carla"]');
    await carla.getByText("Loja Centro · Gerencia").waitFor();
    await team.locator('[data-member="ana"]').getByText("Nenhuma conta atribuída a esta pessoa.").waitFor();
    await team.locator("[data-orphans]").getByText("2 contas sem responsável na equipe").waitFor();
    await team.locator("[data-orphans]").getByText("Conta sem nome definido").waitFor();

    await carla.getByRole("button", { name: "Transferir carteira" }).click();
    await carla.getByRole("button", { name: "Fechar transferência" }).waitFor();
    expect(await carla.getByRole("button", { name: "Continuar" }).isDisabled()).toBe(true);
    await carla.getByLabel("Para quem vai a carteira").selectOption({ label: "Ana Lima" });
    await carla.getByRole("button", { name: "Continuar" }).click();
    await carla.getByText(/^Mover 1 conta de Carla Dias para Ana Lima\? Carla Dias fica sem nenhuma conta/).waitFor();
    panel.script("POST", "/api/admin/team/transfer-portfolio", [{ status: 200, body: { transferredCount: 0 } }]);
    await carla.getByRole("button", { name: "Confirmar transferência" }).click();
    await page.getByText("Nenhuma conta foi movida: não havia nenhuma nessa carteira quando o servidor executou.").waitFor();

    // The real transfer after that.
    await carla.getByRole("button", { name: "Transferir carteira" }).click();
    await carla.getByLabel("Para quem vai a carteira").selectOption({ label: "Ana Lima" });
    await carla.getByRole("button", { name: "Continuar" }).click();
    await carla.getByRole("button", { name: "Confirmar transferência" }).click();
    await page.getByText("1 conta agora estão com Ana Lima.").waitFor();
    await carla.getByText("Nenhuma conta atribuída a esta pessoa.").waitFor();
    await team.locator('[data-member="ana"]').getByText("Loja Centro · Gerencia").waitFor();
    expect(sent(panel, "POST", "/api/admin/team/transfer-portfolio").map((r) => r.body)).toEqual([
      { fromUserId: "user-carla", toUserId: "user-ana" },
      { fromUserId: "user-carla", toUserId: "user-ana" },
    ]);
  });

  it("assigns chosen accounts with a permission", async ({ open, panel }) => {
    const page = await open();
    const ana = screen(page).locator('[data-team] [data-member="ana"]');
    await ana.getByRole("button", { name: "Atribuir contas" }).click();
    const assign = ana.locator("[data-assign]");
    expect(await assign.getByRole("button", { name: "Confirmar atribuição" }).isDisabled()).toBe(true);
    await assign.getByLabel("Casa & Jardim").check();
    await assign.getByLabel("O que essa pessoa poderá fazer").selectOption("view");
    await assign.getByText("Dar a Ana Lima acesso para ver 1 conta.").waitFor();
    await assign.getByRole("button", { name: "Confirmar atribuição" }).click();
    await page.getByText("1 conta atribuídas a Ana Lima.").waitFor();
    await ana.getByText("Casa & Jardim · Somente vê").waitFor();
    expect(sent(panel, "POST", "/api/admin/team/bulk-assign").map((r) => r.body)).toEqual([{ accountIds: ["acc-2"], userId: "user-ana", permission: "view" }]);
  });

  it("invites with trimmed fields and shows a refusal in the dialog", async ({ open, panel }) => {
    const page = await open();
    await screen(page).getByRole("button", { name: "Adicionar usuário" }).click();
    const dialog = page.locator("[data-invite-dialog]");
    const send = dialog.getByRole("button", { name: "Enviar convite" });
    await dialog.getByLabel("E-mail").fill(" eva@exemplo.com ");
    await dialog.getByLabel("Nome de exibição").fill(" Ev ");
    expect(await send.isDisabled()).toBe(true);
    await dialog.getByLabel("Nome de exibição").fill(" Eva P ");
    await send.click();
    await dialog.getByRole("alert").getByText("Já existe um convite pendente para este e-mail.").waitFor();
    await dialog.getByLabel("E-mail").fill("ivo@exemplo.com");
    await dialog.getByLabel("Papel").selectOption("viewer");
    await send.click();
    await screen(page).locator("[data-invites]").getByText("ivo@exemplo.com").waitFor();
    expect(sent(panel, "POST", "/api/admin/invites").map((r) => r.body)).toEqual([
      { email: "eva@exemplo.com", displayName: "Eva P", role: "consultant", accountIds: [] },
      { email: "ivo@exemplo.com", displayName: "Eva P", role: "viewer", accountIds: [] },
    ]);
  });

  it("the owner filters the audit by person, and turns the 2FA requirement on", async ({ open, panel }) => {
    const page = await open();
    const audit = screen(page).locator("[data-audit]");
    await audit.locator('[data-audit-event="ev-3"]').getByText("Emitiu uma chave pessoal de MCP").waitFor();
    await audit.locator('[data-audit-event="ev-4"]').getByText("Usuário desconhecido").waitFor();
    await audit.locator('[data-audit-event="ev-4"]').getByText("custom.event").waitFor();
    await audit.getByLabel("Funcionário").selectOption({ label: "Carla Dias" });
    await expect.poll(() => audit.locator("[data-audit-event]").count()).toBe(1);
    await audit.locator('[data-audit-event="ev-2"]').getByText("Tentativa de login falhou").waitFor();
    expect(panel.requests.some((r) => r.path === "/api/admin/identity-audit?userId=user-carla")).toBe(true);

    const security = screen(page).locator("[data-tenant-security]");
    await security.getByRole("button", { name: "Ativar exigência" }).click();
    await page.getByText("2FA agora é exigido neste workspace.").waitFor();
    await security.getByRole("button", { name: "Desativar exigência" }).waitFor();
    expect(sent(panel, "PATCH", "/api/admin/tenant/require-2fa").map((r) => r.body)).toEqual([{ enabled: true }]);
  });

  it("shows the desktop versions, and a list failure with the server's code", async ({ open, panel }) => {
    panel.failOn("GET", "/api/admin/invites", { status: 403, body: { message: "Sem permissão.", code: "forbidden" } });
    const page = await open();
    const versions = screen(page).locator("[data-versions]");
    await versions.getByText("2 consultores na versão 5.10.1").waitFor();
    await versions.getByText("1 consultor na versão 5.9.0").waitFor();
    await versions.getByText("1 consultor com versão desconhecida").waitFor();
    await screen(page).locator("[data-invites]").getByText("403 · forbidden").waitFor();
  });
});

describe("answers the screen cannot fully read", () => {
  const INVALID = "A API retornou uma resposta inválida.";
  const LEFT_OUT_ONE = "1 registro ficou de fora porque veio incompleto do servidor.";
  // What the screen must never draw from a field it could not read.
  const UNREADABLE = /NaN|undefined|\[object Object\]/;
  type Body = Record<string, any>;

  it("versions that are a bare list fail alone; mistyped fields are dashes; people, accounts and events without their key are counted", async ({ open, panel }) => {
    panel.malformOn("GET", "/api/admin/desktop-version-summary", (body: Body) => body.versions);
    panel.malformOn("GET", "/api/admin/users", (body: Body) => {
      const davi = body.users.find((u: Body) => u.username === "davi");
      Object.assign(davi, { accountCount: "3", email: { address: "davi@aurora.exemplo" }, lastLoginAt: 1733400000 });
      body.users.push({ username: "sem-id", displayName: "Sem Id" });
      return body;
    });
    panel.malformOn("GET", "/api/admin/invites", (body: Body) => {
      Object.assign(body.invites[0], { status: 7, created_by_name: { name: "Ana Lima" } });
      return body;
    });
    panel.malformOn("GET", "/api/admin/team/matrix", (body: Body) => {
      body.accounts.push({ name: "Conta sem id" });
      body.assignments[0].permission = "dona";
      return body;
    });
    panel.malformOn("GET", "/api/admin/identity-audit", (body: Body) => ({ events: [...body.events, "evento"] }));
    const page = await open();

    // The versions fail as their request; everything else is drawn.
    await throughRetries(page, screen(page).locator("[data-versions]").getByText(INVALID));
    await page.getByRole("navigation", { name: "Navegação principal" }).waitFor();

    // A count as text is a dash, an e-mail that is no text is none; the row keeps its actions.
    const davi = userRow(page, "davi");
    await davi.getByText("@davi · sem e-mail").waitFor();
    await davi.getByText("— contas", { exact: true }).waitFor();
    expect(await davi.getByText(/Último acesso/).count()).toBe(0);
    expect(await buttons(page, "davi")).toEqual(["Ativar", "Remover", "Renomear"]);
    await screen(page).locator("[data-users]").getByText(LEFT_OUT_ONE).waitFor();

    // An invite whose status cannot be read offers neither resend nor revoke.
    const invite = screen(page).locator('[data-invite="inv-1"]');
    await invite.getByText("Eva Prado · Consultor · convidado por —").waitFor();
    expect(await invite.getByRole("button").count()).toBe(0);

    // The portfolios: a permission of another word is a dash, the account without an id is counted.
    const team = screen(page).locator("[data-team]");
    await team.locator('[data-member="carla"]').getByText("Loja Centro · —").waitFor();
    await team.getByText(LEFT_OUT_ONE).waitFor();

    // The audit lists the events it could read and says one was left out; the owner's switch stays.
    const audit = screen(page).locator("[data-audit]");
    await audit.locator('[data-audit-event="ev-4"]').getByText("Usuário desconhecido").waitFor();
    await audit.getByText(LEFT_OUT_ONE).waitFor();
    await screen(page).locator("[data-tenant-security]").getByRole("button", { name: "Ativar exigência" }).waitFor();

    expect(await screen(page).innerText()).not.toMatch(UNREADABLE);
  });
});
