// The two key lists; the workspace list is asked only by who may issue such a key.
import { queryOptions } from "@tanstack/react-query";
import { agentKeysApi } from "@/api/panel";
import { readPersonalKeys, readWorkspaceKeys } from "./agent-rules";
import { agentKeyKeys } from "./keys";

export const personalKeysQuery = () =>
  queryOptions({ queryKey: agentKeyKeys.personal(), queryFn: async () => readPersonalKeys(await agentKeysApi.mcpTokens()) });

export const workspaceKeysQuery = (enabled: boolean) =>
  queryOptions({ queryKey: agentKeyKeys.workspace(), queryFn: async () => readWorkspaceKeys(await agentKeysApi.workspaceApiKeys()), enabled });
