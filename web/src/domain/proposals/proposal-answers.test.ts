import { describe, expect, it } from "vitest";
import { INVALID_ANSWER_MESSAGE, readAnswer } from "@/api/answer";
import { batchRiskNote, groupPending, priceOrPromotionNote, riskSummary, selectProposalLabel } from "./batches";
import { isProposalExpired, proposalTitle } from "./proposal";
import { ApprovalAnswer, BulkAnswer, ExecutionAnswer, MeasurementAnswer, ProposalQueue } from "./proposal-answers";
import { approvalState, autonomyHistoryText, expiryText, kindSentence, kindShortLabel, measurementRow, waitingText } from "./proposal-language";

const NOW = Date.UTC(2026, 4, 10, 12, 0);

describe("answers of another outer shape fail as their request", () => {
  it.each([
    ["a queue that is a record", ProposalQueue, { proposals: [] }],
    ["a queue that is absent", ProposalQueue, undefined],
    ["a queue that is a text", ProposalQueue, "erro"],
    ["an approval that is null", ApprovalAnswer, null],
    ["an approval that is a list", ApprovalAnswer, [{ status: "approved" }]],
    ["an execution that is a text", ExecutionAnswer, "done"],
    ["an execution that is a list", ExecutionAnswer, [{ ok: true }]],
    ["bulk results that are a number", BulkAnswer, 3],
    ["a measurement that is a list", MeasurementAnswer, [{ operationType: "k" }]],
  ])("%s", (_name, shape, answer) => {
    expect(() => readAnswer(shape, answer)).toThrow(INVALID_ANSWER_MESSAGE);
  });
});

describe("a queue's rows", () => {
  const malformed = {
    id: "prop-odd",
    accountId: 12,
    accountName: null,
    operationType: null,
    targetId: { id: "MLB1" },
    targetTitle: 5,
    requestedChange: [1, 2],
    previousValues: "antes",
    rationale: null,
    riskLevel: "extreme",
    expiresAt: 1_700_000_000,
    batchId: 7,
    approvedAt: false,
    isExpired: "sim",
    status: ["approved"],
  };
  const answer = [
    { id: "prop-ok", operationType: "listing.pause", riskLevel: "high", expiresAt: "2026-05-10T13:00:00Z", batchId: "B", rationale: "Sem estoque." },
    malformed,
    { id: "" },
    { id: "   ", operationType: "listing.pause" },
    { operationType: "listing.pause" },
    { id: 5 },
    null,
    "prop-x",
    ["prop-y"],
  ];
  const { rows, leftOut } = readAnswer(ProposalQueue, answer);

  it("keeps the rows with an id, each unreadable field absent, and counts the rest", () => {
    expect(rows.map((p) => p.id)).toEqual(["prop-ok", "prop-odd"]);
    expect(rows[1]).toEqual({ id: "prop-odd" });
    expect(leftOut).toBe(7);
  });

  it("draws a row's absent fields with the dash, the empty text or nothing, never a made-up value", () => {
    const [, odd] = rows;
    const drawn = [
      proposalTitle(odd),
      selectProposalLabel(odd),
      kindShortLabel(odd.operationType),
      JSON.stringify(kindSentence(odd.operationType)),
      expiryText(odd.expiresAt, NOW),
      waitingText(odd.approvedAt, NOW),
      priceOrPromotionNote([odd]) ?? "",
      batchRiskNote([odd]) ?? "",
      riskSummary([odd]),
    ];
    expect(drawn.slice(0, 3)).toEqual(["—", "Selecionar proposta de — — —", "—"]);
    expect(drawn.slice(4, 6)).toEqual(["—", "—"]);
    for (const text of drawn) expect(text).not.toMatch(/undefined|null|NaN|\[object Object\]/);
    expect(isProposalExpired(odd, NOW)).toBe(false);
    // Without a batch it stays a row of its own.
    expect(groupPending(rows).map((row) => row.key)).toEqual(["prop-ok", "prop-odd"]);
  });
});

describe("a card's answers", () => {
  it.each([
    ["approved", { status: "approved", approvalCount: 2, requiredApprovals: 2 }, { state: "approved" }],
    ["awaiting others", { status: "pending_approvals", approvalCount: 1, requiredApprovals: 2 }, { state: "awaiting_others", approvalCount: 1, requiredApprovals: 2 }],
    ["counts of another type", { status: 3, approvalCount: "1", requiredApprovals: null }, { state: "awaiting_others", approvalCount: undefined, requiredApprovals: undefined }],
    ["an empty record", {}, { state: "awaiting_others", approvalCount: undefined, requiredApprovals: undefined }],
  ])("an approval answer %s", (_name, answer, state) => {
    expect(approvalState(readAnswer(ApprovalAnswer, answer))).toEqual(state);
  });

  it("keeps an execution's evidence as it came", () => {
    const evidence = { ok: true, price: 10, nested: { a: [1, null] } };
    expect(readAnswer(ExecutionAnswer, evidence)).toEqual(evidence);
  });
});

describe("bulk results", () => {
  it.each([
    ["results that are not a list read as none", { results: { proposalId: "p1" } }, [], 0],
    ["no results read as none", {}, [], 0],
    [
      "a result naming no proposal is left out, an outcome of another type is absent",
      { results: [{ proposalId: "p1", outcome: "approved", detail: "ok" }, { proposalId: "p2", outcome: 3, detail: null }, { outcome: "approved" }, null, { proposalId: "" }] },
      [{ proposalId: "p1", outcome: "approved", detail: "ok" }, { proposalId: "p2" }],
      3,
    ],
  ])("%s", (_name, answer, rows, leftOut) => {
    expect(readAnswer(BulkAnswer, answer).results).toEqual({ rows, leftOut });
  });
});

describe("the autonomy measurement", () => {
  it.each([
    ["rows that are not a list", { rows: null }, "0 propostas", "0 falharam"],
    ["a row without its kind is not the kind's", { rows: [{ approvedCount: 9 }, "x"] }, "0 propostas", "0 falharam"],
    ["counts of another type are the dash", { rows: [{ operationType: "k", approvedCount: "9", failedCount: 2 }] }, "— propostas", "2 falharam"],
  ])("%s", (_name, answer, approved, failed) => {
    const text = autonomyHistoryText(measurementRow(readAnswer(MeasurementAnswer, answer), "k"));
    expect(text.startsWith(approved)).toBe(true);
    expect(text.endsWith(`${failed}.`)).toBe(true);
    expect(text).not.toMatch(/undefined|NaN/);
  });
});
