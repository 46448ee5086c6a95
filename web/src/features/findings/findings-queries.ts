// Findings and tax-code research of an account; every write refreshes by the lists' prefixes.
import { keepPreviousData, queryOptions } from "@tanstack/react-query";
import { panelApi } from "@/api/panel";
import { findingsKeys } from "./keys";
import { readFindings, readNcmResearch } from "./findings-rules";

export const findingsQuery = (accountId: string, status: string | null, category: string | null) =>
  queryOptions({
    queryKey: findingsKeys.findings(accountId, status, category),
    queryFn: async () => readFindings(await panelApi.consultingFindings(accountId, status ?? undefined, category ?? undefined)),
    placeholderData: keepPreviousData,
  });

export const ncmQuery = (accountId: string, status: string | null) =>
  queryOptions({
    queryKey: findingsKeys.ncm(accountId, status),
    queryFn: async () => readNcmResearch(await panelApi.ncmResearch(accountId, status ?? undefined)),
    placeholderData: keepPreviousData,
  });

export const ncmTotalQuery = (accountId: string) =>
  queryOptions({ queryKey: findingsKeys.ncmTotal(accountId), queryFn: async () => readNcmResearch(await panelApi.ncmResearch(accountId)).research.length });
