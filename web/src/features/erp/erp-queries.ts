// The Bling connection and the divergences of an account.
import { keepPreviousData, queryOptions } from "@tanstack/react-query";
import { panelApi } from "@/api/panel";
import { erpKeys } from "./keys";
import { readConnections, readDivergences } from "./erp-rules";

export const erpConnectionsQuery = (accountId: string) =>
  queryOptions({ queryKey: erpKeys.connections(accountId), queryFn: async () => readConnections(await panelApi.erpConnections(accountId), accountId) });

export const erpDivergencesQuery = (accountId: string, status: string) =>
  queryOptions({
    queryKey: erpKeys.divergences(accountId, status),
    queryFn: async () => readDivergences(await panelApi.erpDivergences(accountId, status)),
    placeholderData: keepPreviousData,
  });
