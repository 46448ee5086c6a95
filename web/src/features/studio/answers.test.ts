import { describe, expect, it } from "vitest";
import { INVALID_ANSWER_MESSAGE } from "@/api/answer";
import { readCloneResult, readDescriptionCoverage, readDrafts, readDraftVersions } from "./studio-queries";

const READERS = [
  ["description coverage", readDescriptionCoverage],
  ["drafts", readDrafts],
  ["draft versions", readDraftVersions],
  ["clone result", readCloneResult],
] as const;

describe("the studio answers", () => {
  it.each(READERS)("%s: an answer that is not a record fails, an empty record reads as absent values", (_, read) => {
    for (const answer of [null, [], "erro", 7]) expect(() => read(answer)).toThrow(INVALID_ANSWER_MESSAGE);
    expect(JSON.stringify(read({}) ?? null)).not.toMatch(/NaN|undefined|\[object Object\]/);
  });

  it("drafts without an id are left out, a list field that is not one reads as none", () => {
    expect(readDrafts({ drafts: [{ id: "d-1" }, { title: "sem id" }, null] }).map((d) => d.id)).toEqual(["d-1"]);
    expect(readDrafts({ drafts: null })).toEqual([]);
    expect(readDraftVersions({ versions: "v1" })).toEqual([]);
  });
});
