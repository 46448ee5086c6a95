// Findings and tax-code research of an account; every write refreshes by the lists' prefixes.
import { keepPreviousData, queryOptions } from "@tanstack/react-query";
import { reads } from "@/api/answer";
import { panelApi } from "@/api/panel";
import { findingsKeys } from "./keys";
import { FindingsShape, NcmResearchShape } from "./findings-rules";

export const findingsQuery = (accountId: string, status: string | null, category: string | null) =>
  queryOptions({
    queryKey: findingsKeys.findings(accountId, status, category),
    queryFn: () => panelApi.consultingFindings(accountId, status ?? undefined, category ?? undefined).then(reads(FindingsShape)),
    placeholderData: keepPreviousData,
  });

export const ncmQuery = (accountId: string, status: string | null) =>
  queryOptions({
    queryKey: findingsKeys.ncm(accountId, status),
    queryFn: () => panelApi.ncmResearch(accountId, status ?? undefined).then(reads(NcmResearchShape)),
    placeholderData: keepPreviousData,
  });

export const ncmTotalQuery = (accountId: string) =>
  queryOptions({
    queryKey: findingsKeys.ncmTotal(accountId),
    queryFn: () => panelApi.ncmResearch(accountId).then(reads(NcmResearchShape)).then((list) => list.research.length),
  });
