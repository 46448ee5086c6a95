import { describe, expect, it } from "vitest";
import { INVALID_ANSWER_MESSAGE, readAnswer } from "@/api/answer";
import { CleanupAnswer, CleanupCountAnswer, VerificationList } from "./approvals-answers";
import { cleanupSummary, readCleanupAnswer } from "./approvals-rules";

describe("answers of another outer shape fail as their request", () => {
  it.each([
    ["verifications that are a record", VerificationList, { verifications: [] }],
    ["verifications that are absent", VerificationList, undefined],
    ["a count that is a number alone", CleanupCountAnswer, 4],
    ["a clean-up that is a list", CleanupAnswer, [{ deleted: 1 }]],
    ["a clean-up that is null", CleanupAnswer, null],
  ])("%s", (_name, shape, answer) => {
    expect(() => readAnswer(shape, answer)).toThrow(INVALID_ANSWER_MESSAGE);
  });
});

describe("measured results", () => {
  it("keeps the results with an id, each unreadable field absent, and counts the rest", () => {
    const { rows, leftOut } = readAnswer(VerificationList, [
      {
        id: "ver-odd",
        accountId: null,
        proposalId: 9,
        operationType: ["listing.publish"],
        itemTitle: { text: "Kit" },
        hasMeasurableSignal: "true",
        visitsBefore: "12",
        visitsAfter: 30,
        salesUnitsBefore: null,
        description: "Subiu",
      },
      { id: "ver-ok", description: { title: "Título novo", message: 3 }, visitsBefore: 0, visitsAfter: 4 },
      { id: "" },
      { title: "sem id" },
      "ver-x",
    ]);
    expect(leftOut).toBe(3);
    expect(rows).toEqual([
      { id: "ver-odd", visitsAfter: 30 },
      { id: "ver-ok", description: { title: "Título novo" }, visitsBefore: 0, visitsAfter: 4 },
    ]);
  });
});

describe("the clean-up", () => {
  it.each([
    ["a count", { total: 4 }, 4],
    ["a count of another type", { total: "4" }, undefined],
    ["no count", {}, undefined],
  ])("reads %s", (_name, answer, total) => {
    expect(readAnswer(CleanupCountAnswer, answer).total).toBe(total);
  });

  it.each([
    ["counts of another type are dropped", { deleted: 3, byStatus: { expired: "3", rejected: 3 } }, "3 propostas recusadas excluídas."],
    ["counts that are not a record read as none", { deleted: 2, byStatus: [2] }, "2 propostas excluídas."],
    ["without a total, what the statuses add up to", { byStatus: { expired: 3, rejected: 1 } }, "4 propostas excluídas: 3 propostas vencidas, 1 proposta recusada."],
  ])("summarises: %s", (_name, answer, summary) => {
    const text = cleanupSummary(readCleanupAnswer(readAnswer(CleanupAnswer, answer)));
    expect(text).toBe(summary);
  });
});
