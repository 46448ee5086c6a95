import { describe, expect, it } from "vitest";
import { isValidArtifactTitle } from "@/domain/documents/artifact-kinds";
import { readAnswer } from "@/api/answer";
import { ArtifactListShape, commentToSend, documentsOf, SHARE_DAYS_ERROR, SHARE_LABEL_ERROR, shareBody, shownShareStatus, EMPTY_SHARE_FORM } from "./document-rules";

describe("the share form", () => {
  it.each<[string, string, string, unknown]>([
    ["days with blanks around them", " 14 ", "", { expiresDays: 14, allowComments: true, requireApproval: false }],
    ["the limits", "90", "", { expiresDays: 90, allowComments: true, requireApproval: false }],
    ["a trimmed label", "1", "  Financeiro  ", { recipientLabel: "Financeiro", expiresDays: 1, allowComments: true, requireApproval: false }],
    ["a decimal", "14.0", "", { error: SHARE_DAYS_ERROR }],
    ["zero", "0", "", { error: SHARE_DAYS_ERROR }],
    ["91", "91", "", { error: SHARE_DAYS_ERROR }],
    ["a sign", "+5", "", { error: SHARE_DAYS_ERROR }],
    ["nothing", "  ", "", { error: SHARE_DAYS_ERROR }],
    ["a one-letter label", "7", " F ", { error: SHARE_LABEL_ERROR }],
    ["a label of 121 characters", "7", "x".repeat(121), { error: SHARE_LABEL_ERROR }],
  ])("%s", (_name, days, label, expected) => {
    const result = shareBody({ ...EMPTY_SHARE_FORM, expiresDays: days, recipientLabel: label });
    expect("body" in result ? result.body : result).toEqual(expected);
  });
});

describe("documents", () => {
  const { rows: list } = readAnswer(ArtifactListShape, [
    { id: "a", type: "analysis" },
    { id: "r1", type: "report" },
    { id: "b", type: "briefing" },
    { id: "x", type: "memo" },
    { id: "c", type: "comparison" },
    { id: "r2", type: "report" },
  ]);

  it.each([
    ["entregaveis", "all", ["a", "b", "c"]],
    ["entregaveis", "briefing", ["b"]],
    ["entregaveis", "report", []],
    ["relatorios", "all", ["r1", "r2"]],
  ] as const)("the %s tab with kind %s keeps the server's order", (tab, kind, ids) => {
    expect(documentsOf(list, tab, kind).map((d) => d.id)).toEqual(ids);
  });

  it("an active link shows as expired from its expiry on; a revoked one stays revoked", () => {
    const now = Date.parse("2026-12-05T12:00:00Z");
    expect(shownShareStatus({ status: "active", expiresAt: "2026-12-05T12:00:01Z" }, now)).toBe("active");
    expect(shownShareStatus({ status: "active", expiresAt: "2026-12-05T12:00:00Z" }, now)).toBe("expired");
    expect(shownShareStatus({ status: "revoked", expiresAt: "2026-11-01T00:00:00Z" }, now)).toBe("revoked");
  });

  it("titles, comments: trimmed lengths", () => {
    expect([" ab ", "abc", "a".repeat(180), "a".repeat(181)].map(isValidArtifactTitle)).toEqual([false, true, true, false]);
    expect(commentToSend("  obrigado \n")).toBe("obrigado");
    expect(commentToSend(" \n ")).toBeNull();
    expect(commentToSend("a".repeat(4001))).toBeNull();
  });
});
