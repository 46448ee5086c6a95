import { describe, expect, it } from "vitest";
import { INVALID_ANSWER_MESSAGE, readAnswer, type Shape } from "@/api/answer";
import { ArtifactDetailShape, ArtifactListShape, ExportShape, ShareResultShape } from "./document-rules";
import { cadenceText, lastRunLabel, ScheduleListShape } from "./schedule-rules";

describe("documents answers", () => {
  it.each<[string, Shape, unknown]>([
    ["a document list as a record", ArtifactListShape, { artifacts: [] }],
    ["no document list", ArtifactListShape, undefined],
    ["a document without its record", ArtifactDetailShape, { comments: [], shares: [] }],
    ["a document as a list", ArtifactDetailShape, [{ artifact: { id: "a" } }]],
    ["a document whose record has no id", ArtifactDetailShape, { artifact: { title: "Sem id" } }],
    ["schedules as a record", ScheduleListShape, { id: "s1" }],
    ["a share without its address", ShareResultShape, { warning: "x", expiresAt: "2026-12-05T12:00:00Z" }],
    ["a share as text", ShareResultShape, "https://x"],
    ["an export without its page", ExportShape, { filename: "a.html", html: 5 }],
  ])("%s fails as the request, in the transport's words", (_name, shape, answer) => {
    expect(() => readAnswer(shape, answer)).toThrow(INVALID_ANSWER_MESSAGE);
  });

  it("leaves out and counts documents and schedules without an id, reading mistyped fields as absent", () => {
    const { rows, leftOut } = readAnswer(ArtifactListShape, [
      { id: 7, type: "analysis", title: { pt: "x" }, accountName: 3, updatedAt: [] },
      { title: "Sem id" },
      { id: "  " },
      "a1",
      null,
    ]);
    expect(leftOut).toBe(4);
    expect(rows).toEqual([
      { id: "7", type: "analysis", status: "", title: "", bodyMarkdown: "", accountId: null, accountName: null, threadId: null, updatedAt: null },
    ]);

    const schedules = readAnswer(ScheduleListShape, [{ id: "s1", cadence: "weekly", weekday: "2", timeLocal: 8, timezone: null, lastStatus: 1, sections: "all" }, { name: "x" }]);
    expect(schedules.leftOut).toBe(1);
    const [s] = schedules.rows;
    expect([s.weekday, s.sections, cadenceText(s), lastRunLabel(s).label]).toEqual([null, [], "Semanal, toda dia não definido às  ()", "Nunca executada"]);
  });

  it("reads a document's comments and links, leaving out links without an id and reading missing lists as none", () => {
    const detail = readAnswer(ArtifactDetailShape, {
      artifact: { id: "a1", title: "Análise", accountId: 12 },
      comments: [{ id: "c1", authorName: 5, body: "ok" }, "lixo"],
      shares: [{ id: "sh1", allowComments: "yes", tokenHint: null, expiresAt: 0 }, { status: "active" }],
    });
    expect(detail.artifact).toMatchObject({ id: "a1", title: "Análise", accountId: null });
    expect(detail.comments).toEqual([{ id: "c1", authorType: "", authorName: "", body: "ok", createdAt: null }, { id: "", authorType: "", authorName: "", body: "", createdAt: null }]);
    expect(detail.shares.leftOut).toBe(1);
    expect(detail.shares.rows[0]).toMatchObject({ id: "sh1", allowComments: false, tokenHint: "", expiresAt: null });
    expect(readAnswer(ArtifactDetailShape, { artifact: { id: "a1" }, comments: null, shares: { id: "sh1" } })).toMatchObject({
      comments: [],
      shares: { rows: [], leftOut: 0 },
    });
  });

  it("reads the share link and the export", () => {
    expect(readAnswer(ShareResultShape, { url: "https://q/s/t", warning: 3 })).toEqual({ url: "https://q/s/t", warning: null, expiresAt: null });
    expect(readAnswer(ExportShape, { filename: ["x"], html: "<p>a</p>" })).toEqual({ filename: "documento.html", html: "<p>a</p>" });
  });
});
