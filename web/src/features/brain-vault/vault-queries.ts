import { queryOptions } from "@tanstack/react-query";
import { brainVaultKeys } from "./keys";
import { panelVaultServer } from "./vault-server";

// Null: no vault yet. Not retried: the screen decides what to show from the first answer.
export const brainVaultQuery = (enabled: boolean) =>
  queryOptions({ queryKey: brainVaultKeys.vault(), queryFn: () => panelVaultServer.getVault(), retry: false, enabled });
