// The agent connection guide of the built page in Chromium against the stand-in panel: personal
// and workspace keys issued once and revoked, the snippets with the clipboard granted and denied,
// and the guides; under both time zones the issues ask for.
import type { Page } from "playwright-core";
import type { PanelServer } from "../../../tests/fakes/panel/server.mjs";
import { describe, expect, it as base, type FixtureUser } from "../support/fixture";

interface OpenOptions {
  user?: FixtureUser;
  clipboard?: boolean;
}

const it = base.extend("open", async ({ openPage, distServer }) => async ({ user = "ana", clipboard = true }: OpenOptions = {}): Promise<Page> => {
  const { page } = await openPage({
    server: distServer,
    user,
    context: { serviceWorkers: "block", reducedMotion: "reduce", permissions: clipboard ? ["clipboard-read", "clipboard-write"] : [] },
  });
  await page.goto(distServer.origin + "/conectar-agente");
  return page;
});

const screen = (page: Page) => page.locator('[data-screen="conectar-agente"]');
const sent = (panel: PanelServer, method: string, path: string) => panel.requests.filter((r) => r.method === method && r.path === path);
type Users = { users: { id: string; role: string }[] };
const makeViewer = (panel: PanelServer) => {
  (panel.state as unknown as Users).users.find((u) => u.id === "user-carla")!.role = "viewer";
};

for (const timezoneId of ["America/Sao_Paulo", "UTC"]) {
  describe(`agent keys in ${timezoneId}`, () => {
    it.override({ timezoneId });

    it("issues a personal key shown once, kept across the list's refresh and never stored, and copies it", async ({ open, panel }) => {
      const page = await open();
      const issue = screen(page).locator("[data-personal-issue]");
      await issue.getByLabel("Expira em").selectOption("30");
      await issue.getByRole("checkbox").check();
      await issue.getByRole("button", { name: "Emitir chave" }).click();
      const value = issue.locator("[data-key-value]");
      await value.waitFor();
      const key = (await value.textContent()) ?? "";
      expect(key).toMatch(/^qmcp_/);
      expect(sent(panel, "POST", "/api/admin/me/mcp-tokens").map((r) => r.body)).toEqual([{ expiresDays: 30, scopes: ["operations:propose"] }]);
      // The list refreshes with the new key's hint, and the value stays on screen.
      await screen(page).locator("[data-personal-keys]").getByText(`•••••• ${key.slice(-4)}`).waitFor();
      expect(await value.textContent()).toBe(key);
      await issue.getByText(/^Expira em \d{2}\/\d{2}\/\d{4}, \d{2}:\d{2}\. Escopos: Leitura de dados, Propor operações\./).waitFor();
      const stored = await page.evaluate(() => [...Object.values(localStorage), ...Object.values(sessionStorage)].join("\n"));
      expect(stored).not.toContain(key);

      await issue.getByRole("button", { name: "Copiar chave" }).click();
      await issue.getByText("Copiado para a área de transferência.").first().waitFor();
      expect(await page.evaluate(() => navigator.clipboard.readText())).toBe(key);
      await issue.getByRole("button", { name: "Copiar comando setx" }).click();
      expect(await page.evaluate(() => navigator.clipboard.readText())).toBe('setx QUORVANE_MCP_TOKEN "$(Get-Clipboard)"');

      await issue.getByRole("button", { name: "Emitir outra" }).click();
      expect(await page.getByText(key).count()).toBe(0);
    });

    it("lists the keys with their states and last use, and revokes an active one after confirming", async ({ open, panel }) => {
      const page = await open();
      const list = screen(page).locator("[data-personal-keys]");
      const rowOf = (hint: string) => list.locator("tr", { hasText: `•••••• ${hint}` });
      await rowOf("a1b2").getByText("Ativa").waitFor();
      await rowOf("a1b2").getByText("ontem").waitFor();
      await rowOf("c3d4").getByText("Revogada").waitFor();
      await rowOf("c3d4").getByText("nunca").waitFor();
      await rowOf("e5f6").getByText("Expirada").waitFor();
      expect(await rowOf("e5f6").getByRole("button", { name: /Revogar/ }).count()).toBe(0);
      expect(await list.getByText("b9b9").count()).toBe(0);

      await rowOf("a1b2").getByRole("button", { name: "Revogar •••••• a1b2" }).click();
      await list.getByText("Revogar a chave •••••• a1b2? Ela deixa de funcionar na próxima chamada do agente — não tem desfazer, só emitir uma nova.").waitFor();
      await list.getByRole("button", { name: "Confirmar revogação" }).click();
      await rowOf("a1b2").getByText("Revogada").waitFor();
      expect(sent(panel, "POST", "/api/admin/me/mcp-tokens/mcp-1/revoke")).toHaveLength(1);
    });

    it("a key that expires exactly now is expired; a revoke failure shows inside its card", async ({ open, panel }) => {
      const now = new Date();
      const tokens = (panel.state as unknown as { mcpTokens: Record<string, unknown>[] }).mcpTokens;
      tokens[0]!.expiresAt = now.toISOString();
      panel.failOn("POST", "/api/admin/me/mcp-tokens/mcp-4/revoke", { status: 404, body: { message: "Chave não encontrada.", code: "token_not_found" } });
      tokens.push({ id: "mcp-4", userId: "user-ana", tokenHint: "dd44", scopes: ["analytics:read"], expiresAt: new Date(Date.now() + 86_400_000).toISOString(), revokedAt: null, lastUsedAt: null });
      const page = await open();
      const list = screen(page).locator("[data-personal-keys]");
      await list.locator("tr", { hasText: "a1b2" }).getByText("Expirada").waitFor();
      await list.getByRole("button", { name: "Revogar •••••• dd44" }).click();
      await list.getByRole("button", { name: "Confirmar revogação" }).click();
      await list.getByRole("alert").getByText("Chave não encontrada.").waitFor();
    });
  });
}

describe("roles and snippets", () => {
  it("a viewer issues a read-only key and sees only the notice about workspace keys", async ({ open, panel }) => {
    makeViewer(panel);
    const page = await open({ user: "carla" });
    const issue = screen(page).locator("[data-personal-issue]");
    await issue.getByRole("button", { name: "Emitir chave" }).waitFor();
    expect(await issue.getByRole("checkbox").count()).toBe(0);
    await issue.getByRole("button", { name: "Emitir chave" }).click();
    await issue.locator("[data-key-value]").waitFor();
    expect(sent(panel, "POST", "/api/admin/me/mcp-tokens").map((r) => r.body)).toEqual([{ expiresDays: 90 }]);
    await screen(page).getByText("Nenhuma chave emitida ainda").count();
    await screen(page).locator('[data-workspace-keys="refused"]').getByText("Só o dono ou um administrador emite esta chave").waitFor();
    expect(sent(panel, "GET", "/api/admin/api-keys")).toHaveLength(0);
  });

  it("the owner issues a workspace key with a trimmed name; a key without expiry is active and shows no deadline", async ({ open, panel }) => {
    const page = await open();
    const list = screen(page).locator("[data-workspace-keys]");
    const undated = list.locator("tr", { hasText: "GPT do time" });
    await undated.getByText("Ativa").waitFor();
    await undated.getByText("sem prazo").waitFor();
    await list.locator("tr", { hasText: "GPT antigo" }).getByText("Revogada").waitFor();

    const issue = screen(page).locator("[data-workspace-issue]");
    const name = issue.getByLabel("Nome desta chave");
    await name.fill("  a ");
    expect(await issue.getByRole("button", { name: "Emitir chave do GPT privado" }).isDisabled()).toBe(true);
    await name.fill("  GPT vendas  ");
    await issue.getByRole("button", { name: "Emitir chave do GPT privado" }).click();
    const value = issue.locator("[data-key-value]");
    await value.waitFor();
    expect(await value.textContent()).toMatch(/^qwk_/);
    expect(sent(panel, "POST", "/api/admin/api-keys").map((r) => r.body)).toEqual([{ name: "GPT vendas", expiresDays: 90 }]);
    await list.locator("tr", { hasText: "GPT vendas" }).getByText("Ativa").waitFor();
  });

  it("the snippets name the variable; the generic one is JSON; a denied clipboard says to copy by hand", async ({ open }) => {
    const page = await open({ clipboard: false });
    const snippets = screen(page).locator("[data-snippets]");
    const block = snippets.locator("[data-command]");
    expect(await block.textContent()).toBe(
      "claude mcp add --transport http --scope user quorvane https://app.quorvane.com.br/mcp --header 'Authorization: Bearer ${QUORVANE_MCP_TOKEN}'",
    );
    await snippets.getByRole("button", { name: "Genérico (JSON)" }).click();
    const generic = JSON.parse((await block.textContent()) ?? "");
    expect(generic.mcpServers.quorvane.headers.Authorization).toBe("Bearer ${QUORVANE_MCP_TOKEN}");
    expect(generic.mcpServers.quorvane.url).toBe("https://app.quorvane.com.br/mcp");
    await snippets.getByRole("button", { name: "Copiar configuração genérica" }).click();
    await snippets.getByText("Não foi possível copiar automaticamente — selecione o texto acima e copie manualmente.").waitFor();
    await snippets.getByText("Endereço do servidor: https://app.quorvane.com.br/mcp").waitFor();
  });

  it("the guides start with the variable and the clipboard cleared; the old address lands here", async ({ openPage, distServer }) => {
    const { page } = await openPage({ server: distServer, user: "ana", context: { serviceWorkers: "block", reducedMotion: "reduce" } });
    await page.goto(distServer.origin + "/configuracoes/conectar-agente");
    await page.waitForURL((url) => url.pathname === "/conectar-agente");
    const guides = screen(page).locator("[data-guides]");
    await guides.locator('[data-guide="claude-code"]').getByText("1. Guarde a chave na variável QUORVANE_MCP_TOKEN").waitFor();
    expect(await guides.locator('[data-guide="claude-code"] [data-command]').first().textContent()).toBe('setx QUORVANE_MCP_TOKEN "$(Get-Clipboard)"\nSet-Clipboard -Value $null');
    await guides.getByRole("button", { name: /ChatGPT/ }).click();
    await guides.locator('[data-guide="chatgpt"]').getByText("GPT Actions · somente leitura").waitFor();
    await guides.locator('[data-guide="chatgpt"]').getByText(/https:\/\/app\.quorvane\.com\.br\/openapi\.json/).waitFor();
  });
});
