import { describe, expect, it } from "vitest";
import { INVALID_ANSWER_MESSAGE, readAnswer } from "@/api/answer";
import { earlierReleases, publishedDateText } from "@/domain/release-note";
import { ReleaseHistoryShape } from "./release-notes-queries";

describe("release history answer", () => {
  it.each([
    ["a list", [{ version: "5.10.0" }]],
    ["text", "5.10.0"],
    ["nothing", null],
  ])("%s fails as the request, in the transport's words", (_name, answer) => {
    expect(() => readAnswer(ReleaseHistoryShape, answer)).toThrow(INVALID_ANSWER_MESSAGE);
  });

  it.each([
    ["no releases field", {}],
    ["releases that are null", { releases: null }],
    ["releases that are a record", { releases: { version: "5.10.0" } }],
  ])("%s reads as no releases", (_name, answer) => {
    expect(readAnswer(ReleaseHistoryShape, answer)).toEqual({ releases: [], leftOut: 0 });
  });

  it("leaves out and counts releases without a version, and reads mistyped fields as absent", () => {
    const history = readAnswer(ReleaseHistoryShape, {
      releases: [
        { version: "5.10.0", title: { pt: "x" }, introduction: 3, highlights: [{ title: "Novo", description: null, items: ["a", 5, " ", "b"] }, "x"], publishedAt: 20261201 },
        { version: "5.9.2", title: "Antiga", highlights: null },
        { version: 5.9, title: "Número" },
        { title: "Sem versão" },
        "5.9.0",
        null,
      ],
    });
    expect(history.leftOut).toBe(4);
    expect(history.releases).toEqual([
      { version: "5.10.0", title: "", introduction: "", highlights: [{ title: "Novo", description: "", items: ["a", "b"] }] },
      { version: "5.9.2", title: "Antiga", introduction: "", highlights: [] },
    ]);
    expect(earlierReleases(history, "5.9.2").map((r) => publishedDateText(r.publishedAt))).toEqual(["sem data"]);
  });
});
