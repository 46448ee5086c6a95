import { describe, expect, it } from "vitest";
import { INVALID_ANSWER_MESSAGE, readAnswer } from "@/api/answer";
import { CaseListShape } from "./case";
import { caseAssigneeName, caseSourceLabel, caseStage, casePriorityRank, isCaseOverdue } from "./case-labels";

const NOW = Date.parse("2026-12-10T12:00:00Z");

describe("the overdue rule", () => {
  it.each([
    ["past and open", "2026-12-10T11:59:59Z", "investigating", true],
    ["exactly now", "2026-12-10T12:00:00Z", "open", false],
    ["future", "2026-12-11T00:00:00Z", "open", false],
    ["past but resolved", "2026-12-01T00:00:00Z", "resolved", false],
    ["past but dismissed", "2026-12-01T00:00:00Z", "dismissed", false],
    ["past with an unknown status", "2026-12-01T00:00:00Z", "paused_by_ops", true],
    ["unreadable", "amanhã", "open", false],
    ["blank", " ", "open", false],
  ])("%s", (_name, dueAt, status, overdue) => {
    expect(isCaseOverdue(dueAt, status, NOW)).toBe(overdue);
  });

  it("is never overdue without a due time", () => {
    expect(isCaseOverdue(null, "open", NOW)).toBe(false);
  });
});

describe("case words", () => {
  it("puts each status in its stage, an unknown one among the cases in progress", () => {
    expect(["open", "investigating", "waiting_approval", "executing", "monitoring", "resolved", "dismissed", "other"].map(caseStage)).toEqual([
      "novo",
      "tratativa",
      "tratativa",
      "tratativa",
      "tratativa",
      "resolvido",
      "resolvido",
      "tratativa",
    ]);
  });

  it("ranks priorities with unknown ones last and shows an unknown source as it comes", () => {
    expect(["critical", "high", "medium", "low", "urgent"].map(casePriorityRank)).toEqual([0, 1, 2, 3, 4]);
    expect(caseSourceLabel("signal")).toBe("Sinal materializado automaticamente");
    expect(caseSourceLabel("whatsapp")).toBe("whatsapp");
  });

  it("names the holder, else their id, else nobody", () => {
    expect(caseAssigneeName({ assignedName: "Carla Dias", assignedTo: "user-carla" })).toBe("Carla Dias");
    expect(caseAssigneeName({ assignedName: null, assignedTo: "user-x" })).toBe("user-x");
    expect(caseAssigneeName({ assignedName: null, assignedTo: null })).toBe("sem responsável");
  });

  it("reads a case list, leaving out and counting what is not a case, and reading mistyped fields as absent", () => {
    const { rows, leftOut } = readAnswer(CaseListShape, [
      { id: "c1", title: "T", status: "open", assignedTo: "", dueAt: null },
      { id: 9, title: { t: 1 }, dueAt: 5, assignedName: [], accountName: null },
      { title: "sem id" },
      { id: " " },
      "lixo",
      null,
    ]);
    expect(leftOut).toBe(4);
    expect(rows[0]).toMatchObject({ id: "c1", assignedTo: null, dueAt: null, operationProposalId: null });
    expect(rows[1]).toMatchObject({ id: "9", title: "", accountName: "", assignedName: null });
    expect(isCaseOverdue(rows[1].dueAt, rows[1].status, NOW)).toBe(false);
  });

  it.each([
    ["a record", { cases: [] }],
    ["one case alone", { id: "c1" }],
    ["nothing", undefined],
  ])("a case list that is %s fails as the request", (_name, answer) => {
    expect(() => readAnswer(CaseListShape, answer)).toThrow(INVALID_ANSWER_MESSAGE);
  });
});
