import { describe, expect, it } from "vitest";
import {
  claudeCodeSnippet,
  codexSnippet,
  genericSnippet,
  personalIssueBody,
  personalKeyState,
  relativeUseText,
  workspaceKeyState,
} from "./agent-rules";
import { agentGuides, findGuide } from "./guides";

const NOW = Date.parse("2026-12-05T12:00:00Z");
const SERVER = "https://app.exemplo/mcp";

describe("key states", () => {
  it("reads revoked first, then expired when the expiry is not after now", () => {
    const cases: [string, string | null, string | null, string][] = [
      ["active", null, "2026-12-06T00:00:00Z", "active"],
      ["expires exactly now", null, "2026-12-05T12:00:00Z", "expired"],
      ["expired", null, "2026-12-01T00:00:00Z", "expired"],
      ["revoked and expired", "2026-11-01T00:00:00Z", "2026-12-01T00:00:00Z", "revoked"],
    ];
    for (const [name, revokedAt, expiresAt, state] of cases) expect(personalKeyState({ revokedAt, expiresAt }, NOW), name).toBe(state);
    expect(workspaceKeyState({ isActive: true, expiresAt: null }, NOW)).toBe("active");
    expect(workspaceKeyState({ isActive: true, expiresAt: "2026-12-05T12:00:00Z" }, NOW)).toBe("expired");
    expect(workspaceKeyState({ isActive: false, expiresAt: null }, NOW)).toBe("revoked");
  });

  it("tells the last use in whole days", () => {
    const cases: [string | null, string][] = [
      [null, "nunca"],
      ["ontem à noite", "data inválida"],
      ["2026-12-05T11:00:00Z", "hoje"],
      ["2026-12-06T11:00:00Z", "hoje"],
      ["2026-12-04T12:00:00Z", "ontem"],
      ["2026-12-03T12:00:01Z", "ontem"],
      ["2026-12-02T11:00:00Z", "há 3 dias"],
    ];
    for (const [at, text] of cases) expect(relativeUseText(at, NOW), String(at)).toBe(text);
  });

  it("asks for proposing only when the role may and the person chose it", () => {
    expect(personalIssueBody(90, true, "consultant")).toEqual({ expiresDays: 90, scopes: ["operations:propose"] });
    expect(personalIssueBody(90, true, "viewer")).toEqual({ expiresDays: 90 });
    expect(personalIssueBody(30, false, "owner")).toEqual({ expiresDays: 30 });
  });
});

describe("snippets", () => {
  it("keep the variable's name, never expanded by a shell", () => {
    const generic = JSON.parse(genericSnippet(SERVER));
    expect(generic).toEqual({ mcpServers: { quorvane: { type: "http", url: SERVER, headers: { Authorization: "Bearer ${QUORVANE_MCP_TOKEN}" } } } });
    expect(genericSnippet(SERVER).split("\n")[1]).toBe('  "mcpServers": {');
    // Single quotes: neither PowerShell nor a POSIX shell expands ${...} inside them.
    expect(claudeCodeSnippet(SERVER)).toBe(
      "claude mcp add --transport http --scope user quorvane https://app.exemplo/mcp --header 'Authorization: Bearer ${QUORVANE_MCP_TOKEN}'",
    );
    expect(codexSnippet(SERVER)).toBe('[mcp_servers.quorvane]\nurl = "https://app.exemplo/mcp"\nbearer_token_env_var = "QUORVANE_MCP_TOKEN"');
  });

  it("start every MCP guide with the variable, clear the clipboard after setx, and refuse an unknown guide", () => {
    const guides = agentGuides({ server: SERVER, tokenServer: `${SERVER}/token`, openApi: "https://app.exemplo/openapi.json" });
    expect(guides.map((g) => g.id)).toEqual(["claude-code", "claude-desktop", "codex", "chatgpt", "generic"]);
    for (const guide of guides.filter((g) => g.surface === "mcp")) {
      expect(guide.steps[0]!.title).toBe("Guarde a chave na variável QUORVANE_MCP_TOKEN");
      expect(guide.steps[0]!.command!.text).toBe('setx QUORVANE_MCP_TOKEN "$(Get-Clipboard)"\nSet-Clipboard -Value $null');
    }
    expect(() => findGuide(guides, "cursor")).toThrow("Guia de agente desconhecido: cursor");
  });
});
