// The studio's requests, each answer read by its shape (in studio-answers.ts) as it arrives.
import { queryOptions } from "@tanstack/react-query";
import { reads } from "@/api/answer";
import { panelApi } from "@/api/panel";
import { studioKeys } from "./keys";
import { DescriptionCoverageAnswer, draftAnswer, DraftsAnswer, DraftVersionsAnswer } from "./studio-answers";

export type { DraftVersion } from "./studio-answers";

export const descriptionCoverageQuery = (accountId: string) =>
  queryOptions({
    queryKey: studioKeys.descriptionCoverage(accountId),
    queryFn: () => panelApi.listingDescriptionCoverage(accountId).then(reads(DescriptionCoverageAnswer)),
  });

export const draftsQuery = (accountId: string) =>
  queryOptions({ queryKey: studioKeys.drafts(accountId), queryFn: () => panelApi.listingDrafts(accountId).then(reads(DraftsAnswer)) });

export const draftQuery = (accountId: string, draftId: string) =>
  queryOptions({
    queryKey: studioKeys.draft(accountId, draftId),
    queryFn: () => panelApi.listingDraft(accountId, draftId).then(reads(draftAnswer(draftId))),
  });

export const draftVersionsQuery = (accountId: string, draftId: string) =>
  queryOptions({
    queryKey: studioKeys.draftVersions(accountId, draftId),
    queryFn: () => panelApi.listingDraftVersions(accountId, draftId).then(reads(DraftVersionsAnswer)),
  });
