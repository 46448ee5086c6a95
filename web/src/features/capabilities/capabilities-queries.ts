// The catalogue changes with a deploy, not with use: half an hour fresh.
import { queryOptions } from "@tanstack/react-query";
import { reads } from "@/api/answer";
import { panelApi } from "@/api/panel";
import { CatalogAnswer } from "./capabilities-answers";
import { capabilityKeys } from "./keys";

export const CATALOG_FRESH_MS = 1_800_000;

export const capabilityCatalogQuery = () =>
  queryOptions({ queryKey: capabilityKeys.catalog(), queryFn: () => panelApi.capabilityCatalog().then(reads(CatalogAnswer)), staleTime: CATALOG_FRESH_MS });
