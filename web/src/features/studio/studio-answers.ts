// The studio's answers, each read by its declared shape where it arrives. A field of the wrong type
// is absent (null); a draft without its id is left out and counted; an answer that is not the
// record the screen reads fails as its request.
import { amount, idText, label, object, part, rowsOf, texts, v, type Read } from "@/api/answer";
import type { CloneResult, DescriptionCoverage, DraftSummary } from "./studio-rules";


export const DescriptionCoverageAnswer = v.pipe(
  object({ covered: amount(), eligible: amount(), coverage: label(), note: label(), lastFetchedAt: label() }),
  v.transform((c): DescriptionCoverage => c),
);

const DraftFields = object({
  id: idText(),
  status: label(),
  listing_payload: part({ title: label() }),
  product_brief: part({ productName: label(), whatItIs: label(), purpose: label(), brand: label(), originality: label(), condition: label() }),
  source_item_id: label(),
  competitor_item_id: label(),
  category_id: label(),
  created_at: label(),
  missing_required_attributes: texts(),
  image_prompt_markdown: label(),
});

const draftSummary = (d: Read<typeof DraftFields>, id: string): DraftSummary => ({
  id,
  status: d.status,
  payloadTitle: d.listing_payload.title,
  brief: d.product_brief,
  sourceItemId: d.source_item_id,
  competitorItemId: d.competitor_item_id,
  categoryId: d.category_id,
  createdAt: d.created_at,
  missingRequiredAttributes: d.missing_required_attributes,
  imagePromptMarkdown: d.image_prompt_markdown,
});

// A listed draft is opened by its id: without one it is left out.
const ListedDraft = v.pipe(
  DraftFields,
  v.check((d) => d.id !== null),
  v.transform((d) => draftSummary(d, d.id as string)),
);

export const DraftsAnswer = v.pipe(object({ drafts: rowsOf(ListedDraft) }), v.transform((a) => a.drafts));

// The open draft is asked for by its id, so the id it came with does not matter.
export const draftAnswer = (draftId: string) => v.pipe(object({ draft: DraftFields }), v.transform((a) => draftSummary(a.draft, draftId)));

const DraftVersion = object({ id: idText(), versionNumber: amount(), changeSummary: label(), createdAt: label(), createdBy: label() });
export type DraftVersion = Read<typeof DraftVersion>;

export const DraftVersionsAnswer = v.pipe(object({ versions: rowsOf(DraftVersion) }), v.transform((a) => a.versions));

export const CloneResultAnswer = v.pipe(
  object({ draftId: idText(), id: idText(), status: label(), missingRequiredAttributes: texts(), policy: label() }),
  v.transform((a): CloneResult => ({ draftId: a.draftId ?? a.id, status: a.status, missingRequiredAttributes: a.missingRequiredAttributes, policy: a.policy })),
);
