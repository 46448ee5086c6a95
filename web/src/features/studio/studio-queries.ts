// The studio's requests and how their answers are read: a missing field stays absent.
import { queryOptions } from "@tanstack/react-query";
import { panelApi } from "@/api/panel";
import { asList, asRecord, numberOrNull, recordAnswer, textList, textOrNull, type UnknownRecord } from "@/domain/sales/records";
import { studioKeys } from "./keys";
import type { CloneResult, DescriptionCoverage, DraftSummary } from "./studio-rules";

const idText = (value: unknown) => (typeof value === "number" && Number.isFinite(value) ? String(value) : textOrNull(value));

export function readDescriptionCoverage(answer: unknown): DescriptionCoverage {
  const a = recordAnswer(answer);
  return {
    covered: numberOrNull(a.covered),
    eligible: numberOrNull(a.eligible),
    coverage: textOrNull(a.coverage),
    note: textOrNull(a.note),
    lastFetchedAt: textOrNull(a.lastFetchedAt),
  };
}

export function readDraft(record: UnknownRecord): DraftSummary {
  const brief = asRecord(record.product_brief);
  return {
    id: idText(record.id) ?? "",
    status: textOrNull(record.status),
    payloadTitle: textOrNull(asRecord(record.listing_payload).title),
    brief: {
      productName: textOrNull(brief.productName),
      whatItIs: textOrNull(brief.whatItIs),
      purpose: textOrNull(brief.purpose),
      brand: textOrNull(brief.brand),
      originality: textOrNull(brief.originality),
      condition: textOrNull(brief.condition),
    },
    sourceItemId: textOrNull(record.source_item_id),
    competitorItemId: textOrNull(record.competitor_item_id),
    categoryId: textOrNull(record.category_id),
    createdAt: textOrNull(record.created_at),
    missingRequiredAttributes: textList(record.missing_required_attributes),
    imagePromptMarkdown: textOrNull(record.image_prompt_markdown),
  };
}

export const readDrafts = (answer: unknown): DraftSummary[] => asList(recordAnswer(answer).drafts).map(readDraft).filter((d) => d.id !== "");

export interface DraftVersion {
  id: string;
  versionNumber: number | null;
  changeSummary: string | null;
  createdAt: string | null;
  createdBy: string | null;
}

export const readDraftVersions = (answer: unknown): DraftVersion[] =>
  asList(recordAnswer(answer).versions).map((v, i) => ({
    id: idText(v.id) ?? String(i),
    versionNumber: numberOrNull(v.versionNumber),
    changeSummary: textOrNull(v.changeSummary),
    createdAt: textOrNull(v.createdAt),
    createdBy: textOrNull(v.createdBy),
  }));

export function readCloneResult(answer: unknown): CloneResult {
  const a = recordAnswer(answer);
  return {
    draftId: idText(a.draftId) ?? idText(a.id),
    status: textOrNull(a.status),
    missingRequiredAttributes: textList(a.missingRequiredAttributes),
    policy: textOrNull(a.policy),
  };
}

export const descriptionCoverageQuery = (accountId: string) =>
  queryOptions({
    queryKey: studioKeys.descriptionCoverage(accountId),
    queryFn: async () => readDescriptionCoverage(await panelApi.listingDescriptionCoverage(accountId)),
  });

export const draftsQuery = (accountId: string) =>
  queryOptions({ queryKey: studioKeys.drafts(accountId), queryFn: async () => readDrafts(await panelApi.listingDrafts(accountId)) });

export const draftQuery = (accountId: string, draftId: string) =>
  queryOptions({
    queryKey: studioKeys.draft(accountId, draftId),
    queryFn: async () => readDraft(asRecord(recordAnswer(await panelApi.listingDraft(accountId, draftId)).draft)),
  });

export const draftVersionsQuery = (accountId: string, draftId: string) =>
  queryOptions({
    queryKey: studioKeys.draftVersions(accountId, draftId),
    queryFn: async () => readDraftVersions(await panelApi.listingDraftVersions(accountId, draftId)),
  });
