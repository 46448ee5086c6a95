// The agents' keys: the caller's personal MCP keys and the workspace's GPT key. Only the agent
// connection screen asks for them, so they stay out of the main client.
import { seg } from "./query";
import { get, pick, post } from "./request";

const A = "/api/admin";

export const agentKeysApi = {
  mcpTokens: <T = unknown[]>() => pick<T>(get(`${A}/me/mcp-tokens`), "tokens"),
  issueMcpToken: (body: { expiresDays: number; scopes?: string[] }) => post(`${A}/me/mcp-tokens`, body),
  revokeMcpToken: (tokenId: string) => post(`${A}/me/mcp-tokens/${seg(tokenId)}/revoke`),
  workspaceApiKeys: <T = unknown[]>() => pick<T>(get(`${A}/api-keys`), "apiKeys"),
  issueWorkspaceApiKey: (body: { name: string; expiresDays: number }) => post(`${A}/api-keys`, body),
  revokeWorkspaceApiKey: (keyId: string) => post(`${A}/api-keys/${seg(keyId)}/revoke`),
};
