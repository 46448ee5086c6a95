import { describe, expect, it } from "vitest";
import { INVALID_ANSWER_MESSAGE, readAnswer } from "@/api/answer";
import { batchApprovalLine } from "./enqueue-dialog";
import { ApprovedBatchList, CancelAnswer, RunDetailShape, RunList } from "./run-answers";
import { batchOperationSummary, batchRunBlocker, countText, itemStateLabel, orderedRunItems, runPercentText, runPhase, runProgressText, runSentence } from "./run-texts";

describe("answers of another outer shape fail as their request", () => {
  it.each([
    ["a run list that is a record", RunList, { runs: [] }],
    ["a run list that is absent", RunList, undefined],
    ["a run that is a list", RunDetailShape, [{ runId: "r1" }]],
    ["a run that names no run", RunDetailShape, { status: "running", items: [] }],
    ["a run whose id is blank", RunDetailShape, { runId: " " }],
    ["batches that are a text", ApprovedBatchList, "nenhum"],
    ["a stop that is null", CancelAnswer, null],
  ])("%s", (_name, shape, answer) => {
    expect(() => readAnswer(shape, answer)).toThrow(INVALID_ANSWER_MESSAGE);
  });
});

describe("the run list", () => {
  it("keeps the runs with an id, counts the rest, and draws what a run did not say as the dash", () => {
    const { rows, leftOut } = readAnswer(RunList, [
      { runId: "r1", status: "running", counts: { queued: "3", done: 1 }, progress: { done: null, total: 4, percent: "25" }, scope: "lote" },
      { runId: "" },
      { status: "queued" },
      7,
      [{ runId: "r2" }],
    ]);
    expect(leftOut).toBe(4);
    expect(rows).toEqual([{ runId: "r1", status: "running", counts: { done: 1 }, progress: { total: 4 } }]);
    const [run] = rows;
    expect([runProgressText(run), runPercentText(run), countText(run.counts?.queued)]).toEqual(["— de 4", "—", "—"]);
    // Without a finish it is still going.
    expect(runPhase(run)).toBe("running");
    expect(runSentence(run)).toBe("Executando — de 4 — você pode sair desta tela, o trabalho continua.");
  });

  it("says what a finished run did without a count it could not read", () => {
    const [run] = readAnswer(RunList, [{ runId: "r1", status: "finished", finishedAt: "2026-12-16T10:00:00Z", counts: { done: "2", failed: 1 } }]).rows;
    expect(runSentence(run)).toBe("Concluído — — feitos e 1 com erro.");
  });
});

describe("a run in detail", () => {
  it.each([
    ["lists that are not lists read as none", { items: { a: 1 }, failedByReason: "muitos" }, { rows: [], leftOut: 0 }, { rows: [], leftOut: 0 }],
    ["null lists read as none", { items: null, failedByReason: null }, { rows: [], leftOut: 0 }, { rows: [], leftOut: 0 }],
    [
      "rows that are not records are left out, fields of another type are absent",
      { items: [{ proposalId: "p1", position: "2", state: 4, error: { code: 1 } }, "x", null], failedByReason: [{ reason: 5, count: "2" }, 3] },
      { rows: [{ proposalId: "p1" }], leftOut: 2 },
      { rows: [{}], leftOut: 1 },
    ],
  ])("%s", (_name, fields, items, failedByReason) => {
    const run = readAnswer(RunDetailShape, { runId: "r1", ...fields });
    expect(run.items).toEqual(items);
    expect(run.failedByReason).toEqual(failedByReason);
  });

  it("orders and labels items without a state or a position without inventing them", () => {
    const { items } = readAnswer(RunDetailShape, { runId: "r1", items: [{ state: "done", position: 1 }, {}, { state: "failed", position: 3 }] });
    const { shown } = orderedRunItems(items.rows);
    expect(shown.map((item) => itemStateLabel(item.state))).toEqual(["Falhou", "Feito", "—"]);
  });
});

describe("approved batches", () => {
  it("leaves out a batch without its id or its account, and cannot start one whose approvals it cannot read", () => {
    const { rows, leftOut } = readAnswer(ApprovedBatchList, [
      { batchId: "b1", accountId: "acc-1", approved: "3", total: 5, operationTypes: [{ operationType: null, count: "2" }], riskCounts: [] },
      { batchId: "b2" },
      { accountId: "acc-1" },
      null,
    ]);
    expect(leftOut).toBe(3);
    const [batch] = rows;
    expect(batch).toEqual({ batchId: "b1", accountId: "acc-1", total: 5, operationTypes: [{}] });
    expect(batchRunBlocker(batch)).toBe("Nada deste lote está aprovado aguardando execução.");
    expect(batchApprovalLine(batch)).toBe("— · — de 5 propostas aprovadas");
    expect(batchOperationSummary(batch, (kind) => kind)).toBe("— × —");
  });

  it("reads operation kinds that are not a list as none", () => {
    const { rows } = readAnswer(ApprovedBatchList, [{ batchId: "b1", accountId: "acc-1", operationTypes: "promo" }]);
    expect(batchOperationSummary(rows[0], (kind) => kind)).toBeNull();
  });
});

describe("stopping a run", () => {
  it.each([
    [{ cancelled: 3 }, 3],
    [{ cancelled: "3" }, undefined],
    [{}, undefined],
  ])("%j reads as %s", (answer, cancelled) => {
    expect(readAnswer(CancelAnswer, answer).cancelled).toBe(cancelled);
  });
});
