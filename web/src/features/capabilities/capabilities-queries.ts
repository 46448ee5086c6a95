// The catalogue changes with a deploy, not with use: half an hour fresh.
import { queryOptions } from "@tanstack/react-query";
import { panelApi } from "@/api/panel";
import { readCatalog } from "./capabilities-rules";
import { capabilityKeys } from "./keys";

export const CATALOG_FRESH_MS = 1_800_000;

export const capabilityCatalogQuery = () =>
  queryOptions({ queryKey: capabilityKeys.catalog(), queryFn: async () => readCatalog(await panelApi.capabilityCatalog()), staleTime: CATALOG_FRESH_MS });
