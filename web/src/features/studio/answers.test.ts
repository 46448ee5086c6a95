import { describe, expect, it } from "vitest";
import { INVALID_ANSWER_MESSAGE, readAnswer, type Shape } from "@/api/answer";
import { CloneResultAnswer, DescriptionCoverageAnswer, draftAnswer, DraftsAnswer, DraftVersionsAnswer } from "./studio-answers";

describe("a studio answer of the wrong shape fails as its request", () => {
  it.each([
    ["description coverage as a list", DescriptionCoverageAnswer, []],
    ["drafts as null", DraftsAnswer, null],
    ["drafts that are not a list", DraftsAnswer, { drafts: { id: "d-1" } }],
    ["drafts missing", DraftsAnswer, {}],
    ["a draft that is not a record", draftAnswer("d-1"), { draft: "d-1" }],
    ["a draft answer as a text", draftAnswer("d-1"), "erro"],
    ["versions that are null", DraftVersionsAnswer, { versions: null }],
    ["a clone result as a number", CloneResultAnswer, 7],
  ] as const)("%s", (_name, shape: Shape, answer) => {
    expect(() => readAnswer(shape, answer)).toThrow(INVALID_ANSWER_MESSAGE);
  });
});

describe("inside a studio answer, a field of another type is absent and a draft without its id is left out", () => {
  it("the description coverage", () => {
    expect(readAnswer(DescriptionCoverageAnswer, { covered: "12", eligible: 40, coverage: 1, note: null, lastFetchedAt: {} })).toEqual({
      covered: null,
      eligible: 40,
      coverage: null,
      note: null,
      lastFetchedAt: null,
    });
  });

  it("the drafts, one open draft and its versions", () => {
    const drafts = readAnswer(DraftsAnswer, {
      drafts: [
        { id: 17, status: 3, listing_payload: "x", product_brief: { productName: "Cadeira", brand: 9 }, missing_required_attributes: ["BRAND", 2], created_at: null },
        { id: " ", status: "draft" },
        { status: "draft" },
        "d-4",
      ],
    });
    expect(drafts.leftOut).toBe(3);
    expect(drafts.rows).toEqual([
      {
        id: "17",
        status: null,
        payloadTitle: null,
        brief: { productName: "Cadeira", whatItIs: null, purpose: null, brand: null, originality: null, condition: null },
        sourceItemId: null,
        competitorItemId: null,
        categoryId: null,
        createdAt: null,
        missingRequiredAttributes: ["BRAND"],
        imagePromptMarkdown: null,
      },
    ]);
    // The open draft keeps the id it was asked by.
    expect(readAnswer(draftAnswer("d-9"), { draft: { product_brief: null, missing_required_attributes: null } })).toMatchObject({
      id: "d-9",
      brief: { productName: null },
      missingRequiredAttributes: [],
    });
    expect(readAnswer(DraftVersionsAnswer, { versions: [{ versionNumber: "2", changeSummary: 5, createdBy: "ana" }, null] })).toEqual({
      rows: [{ id: null, versionNumber: null, changeSummary: null, createdAt: null, createdBy: "ana" }],
      leftOut: 1,
    });
  });

  it("the clone result: the draft id from either field, its missing attributes as texts", () => {
    expect(readAnswer(CloneResultAnswer, { id: 42, status: ["draft"], missingRequiredAttributes: "BRAND", policy: 1 })).toEqual({
      draftId: "42",
      status: null,
      missingRequiredAttributes: [],
      policy: null,
    });
    expect(readAnswer(CloneResultAnswer, { draftId: "d-1", id: "x", missingRequiredAttributes: ["MODEL", null] })).toMatchObject({ draftId: "d-1", missingRequiredAttributes: ["MODEL"] });
  });
});
