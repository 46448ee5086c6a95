// The key lists, as the panel names them.
export const agentKeyKeys = {
  personal: () => ["mcp-tokens"] as const,
  workspace: () => ["workspace-api-keys"] as const,
};
