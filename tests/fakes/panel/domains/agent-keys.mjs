// The agents' keys: each user's personal MCP keys and the workspace's GPT keys, in the state. A key's
// full value is in the issuing answer alone; lists carry only its hint.
import { error, json } from "../common.mjs";

export const ROUTES = [
  ["mcpTokens", "GET", "/api/admin/me/mcp-tokens", "tokens"],
  ["issueMcpToken", "POST", "/api/admin/me/mcp-tokens"],
  ["revokeMcpToken", "POST", "/api/admin/me/mcp-tokens/:tokenId/revoke"],
  ["workspaceApiKeys", "GET", "/api/admin/api-keys", "apiKeys"],
  ["issueWorkspaceApiKey", "POST", "/api/admin/api-keys"],
  ["revokeWorkspaceApiKey", "POST", "/api/admin/api-keys/:keyId/revoke"],
];

const DAY = 86_400_000;
const LIFETIMES = [30, 90, 180, 365];

// ana's keys: active and used yesterday, revoked, and one expired; bruno's list is his own.
export function initialState() {
  const now = Date.now();
  const at = (days) => new Date(now + days * DAY).toISOString();
  return {
    mcpTokens: [
      { id: "mcp-1", userId: "user-ana", tokenHint: "a1b2", scopes: ["analytics:read", "operations:propose"], expiresAt: at(60), revokedAt: null, lastUsedAt: at(-1) },
      { id: "mcp-2", userId: "user-ana", tokenHint: "c3d4", scopes: ["analytics:read"], expiresAt: at(30), revokedAt: at(-2), lastUsedAt: null },
      { id: "mcp-3", userId: "user-ana", tokenHint: "e5f6", scopes: ["analytics:read"], expiresAt: at(-3), revokedAt: null, lastUsedAt: at(-10) },
      { id: "mcp-4", userId: "user-bruno", tokenHint: "b9b9", scopes: ["analytics:read"], expiresAt: at(10), revokedAt: null, lastUsedAt: null },
    ],
    workspaceApiKeys: [
      { id: "wk-1", name: "GPT do time", key_hint: "zz99", scopes: ["analytics:read"], is_active: true, expires_at: null, last_used_at: at(-4) },
      { id: "wk-2", name: "GPT antigo", key_hint: "yy88", scopes: ["analytics:read"], is_active: false, expires_at: at(20), last_used_at: null },
    ],
  };
}

const managing = (who) => who.user.role === "owner" || who.user.role === "admin";
const forbidden = () => error(403, "Só o dono ou um administrador emite esta chave.", "forbidden");
const badLifetime = () => error(400, "Prazo de expiração inválido.", "invalid_expires_days");
const publicToken = ({ userId: _userId, ...token }) => token;

export const HANDLERS = {
  mcpTokens: ({ state, who }) => json(200, { tokens: state.mcpTokens.filter((t) => t.userId === who.user.id).map(publicToken) }),
  issueMcpToken: ({ state, who, body, newId, newToken }) => {
    if (!LIFETIMES.includes(body?.expiresDays)) return badLifetime();
    const wantsPropose = Array.isArray(body.scopes) && body.scopes.includes("operations:propose");
    if (wantsPropose && who.user.role === "viewer") return error(403, "Somente leitura não propõe operações.", "scope_not_allowed");
    const token = `qmcp_${newToken()}`;
    const record = {
      id: newId("mcp"),
      userId: who.user.id,
      tokenHint: token.slice(-4),
      scopes: wantsPropose ? ["analytics:read", "operations:propose"] : ["analytics:read"],
      expiresAt: new Date(Date.now() + body.expiresDays * DAY).toISOString(),
      revokedAt: null,
      lastUsedAt: null,
    };
    state.mcpTokens.unshift(record);
    return json(201, { token, warning: "Guarde esta chave agora: ela não será mostrada de novo.", expiresAt: record.expiresAt, scopes: record.scopes });
  },
  revokeMcpToken: ({ state, who, params }) => {
    const token = state.mcpTokens.find((t) => t.id === params.tokenId && t.userId === who.user.id);
    if (!token) return error(404, "Chave não encontrada.", "token_not_found");
    token.revokedAt ??= new Date().toISOString();
    return json(200, { ok: true });
  },
  workspaceApiKeys: ({ state, who }) => (managing(who) ? json(200, { apiKeys: state.workspaceApiKeys }) : forbidden()),
  issueWorkspaceApiKey: ({ state, who, body, newId, newToken }) => {
    if (!managing(who)) return forbidden();
    const name = typeof body?.name === "string" ? body.name.trim() : "";
    if (name.length < 3 || name.length > 120) return error(400, "O nome precisa ter de 3 a 120 caracteres.", "invalid_name");
    if (!LIFETIMES.includes(body.expiresDays)) return badLifetime();
    const apiKey = `qwk_${newToken()}`;
    const record = {
      id: newId("wk"),
      name,
      key_hint: apiKey.slice(-4),
      scopes: ["analytics:read"],
      is_active: true,
      expires_at: new Date(Date.now() + body.expiresDays * DAY).toISOString(),
      last_used_at: null,
    };
    state.workspaceApiKeys.unshift(record);
    return json(201, { apiKey, warning: "Esta chave lê o workspace inteiro. Guarde-a agora: ela não será mostrada de novo.", expiresAt: record.expires_at });
  },
  revokeWorkspaceApiKey: ({ state, who, params }) => {
    if (!managing(who)) return forbidden();
    const key = state.workspaceApiKeys.find((k) => k.id === params.keyId);
    if (!key) return error(404, "Chave não encontrada.", "api_key_not_found");
    key.is_active = false;
    return json(200, { ok: true });
  },
};
