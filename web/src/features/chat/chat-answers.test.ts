import { describe, expect, it } from "vitest";
import { INVALID_ANSWER_MESSAGE } from "@/api/answer";
import { readActionResult, readArtifact } from "./answer-rules";
import { readAttachment, readAttachments, readUploaded } from "./attachments/attachment-queries";
import { readProposalContext } from "./chat-screen-rules";
import { readEstimate, readFolderRead, readSummary } from "./folder-context/folder-flow";
import { readEntries, readTabs } from "./threads/thread-queries";

const summary = { includedFiles: 2, includedCharacters: 40, truncatedFiles: 0, skippedTotal: 1, limitFiles: 10, limitTotalCharacters: 100, limitFileCharacters: 50 };

describe("chat screens' answers read at the door", () => {
  it.each([
    ["tabs as a record", () => readTabs({ tabs: [] })],
    ["folders as null", () => readEntries(null)],
    ["proposal context as a list", () => readProposalContext([])],
    ["upload without its attachment", () => readUploaded({ attachment: { filename: "a.txt" } })],
    ["a folder scan without its counts", () => readSummary({ ...summary, includedFiles: "2" })],
    ["a folder read as text", () => readFolderRead("texto")],
    ["an estimate without the balance", () => readEstimate({ credits: 3 })],
    ["an action answer as a list", () => readActionResult([], "task")],
    ["an artifact answer as null", () => readArtifact(null, "Título")],
  ])("%s is the request's failure", (_name, read) => {
    expect(read).toThrow(INVALID_ANSWER_MESSAGE);
  });

  it("reads mistyped fields as absent and leaves out rows without their identity", () => {
    expect(readTabs([{ threadId: "t1", title: 3, position: "2" }, { title: "sem thread" }, null])).toEqual({
      rows: [{ threadId: "t1", title: "", status: "active", position: 0 }],
      leftOut: 2,
    });
    expect(readEntries([{ id: "f1", name: null }, { name: "sem id" }])).toEqual({ rows: [{ id: "f1", name: "" }], leftOut: 1 });
    expect(readAttachment({ id: "a1", filename: "a.txt", sizeBytes: "10", mimeType: 4 })).toEqual({ id: "a1", filename: "a.txt", mimeType: "application/octet-stream" });
    expect(readAttachments(null)).toEqual([]);
    expect(readAttachments([{ id: "a1", filename: 3 }, { id: "a2", filename: "b.csv", sizeBytes: 5 }]).map((a) => a.id)).toEqual(["a2"]);
    expect(readSummary({ ...summary, skipped: [{ reason: "big", label: "Grandes", count: "1" }, { reason: "bin", count: 1 }] }).skipped).toEqual([
      { reason: "bin", label: "", count: 1 },
    ]);
    expect(readEstimate({ credits: 3, balance: 9, folderCredits: "1" })).toEqual({ mode: "", effort: "", credits: 3, folderCredits: 0, balance: 9 });
    expect(readProposalContext({ found: true, context: "gone" })).toBeNull();
    expect(readProposalContext({ context: { accountName: 3, impactEstimate: { monthlyCents: "9" } } })).toMatchObject({ accountName: "", monthlyImpactCents: null, targetTitle: null });
    expect(readActionResult({ kind: "case", result: { case: "c-1" } }, "task")).toEqual({ kind: "case", id: "" });
    expect(readArtifact({ artifact: { id: 7 } }, "Título")).toEqual({ id: "", title: "Título" });
  });
});
