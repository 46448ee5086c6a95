import { describe, expect, it } from "vitest";
import { batchApprovalLine, enqueueAccountName, enqueueDestination } from "./enqueue-dialog";
import { withEnqueuedRun } from "./execution-runs";
import type { RunDetail } from "./run-answers";

describe("putting a run in the queue", () => {
  it("puts the new run's summary first and drops its older entry", () => {
    const run: RunDetail = {
      runId: "r2",
      status: "queued",
      createdAt: "2026-12-16T10:00:00Z",
      scope: { batchId: "b1" },
      total: 3,
      counts: { queued: 3 },
      progress: { done: 0, total: 3, percent: 0 },
      items: { rows: [{ state: "queued", position: 1 }], leftOut: 0 },
      failedByReason: { rows: [], leftOut: 0 },
    };
    const list = withEnqueuedRun({ rows: [{ runId: "r1", status: "finished" }, { runId: "r2", status: "queued" }], leftOut: 1 }, run);
    expect(list.rows.map((r) => r.runId)).toEqual(["r2", "r1"]);
    expect(list.rows[0]).toEqual({ runId: "r2", status: "queued", createdAt: "2026-12-16T10:00:00Z", scope: { batchId: "b1" }, total: 3, counts: { queued: 3 }, progress: { done: 0, total: 3, percent: 0 } });
    // The runs the list left out stay counted.
    expect(list.leftOut).toBe(1);
    expect(withEnqueuedRun(undefined, run)).toEqual({ rows: [expect.objectContaining({ runId: "r2" })], leftOut: 0 });
  });

  it.each([
    ["a batch of one", "batch", { batchId: "b", label: " Lote A ", approved: 1 }, undefined, "Vai para a fila: Lote A — 1 anúncio aprovado."],
    ["a batch without a name", "batch", { batchId: "b", approved: 4 }, undefined, "Vai para a fila: Lote sem nome — 4 anúncios aprovados."],
    ["a client", "account", undefined, { id: "acc-1", label: null, name: "Loja Centro" }, "Vai para a fila: tudo que já está aprovado de Loja Centro."],
    ["a client no longer known", "account", undefined, undefined, "Vai para a fila: tudo que já está aprovado de o cliente escolhido."],
  ] as const)("says where %s goes", (_name, scope, batch, account, text) => {
    expect(enqueueDestination(scope, batch, account)).toBe(text);
  });

  it("names a client and counts a batch's approvals", () => {
    expect(enqueueAccountName({ id: "x", label: " ", name: "", clientName: "Casa & Jardim", nickname: "CASAJARDIM" })).toBe("Casa & Jardim");
    expect(batchApprovalLine({ batchId: "b", accountName: "Loja Centro", approved: 1, total: 1 })).toBe("Loja Centro · 1 de 1 proposta aprovada");
    expect(batchApprovalLine({ batchId: "b", accountName: "Loja Centro", approved: 0, total: 3 })).toBe("Loja Centro · 0 de 3 propostas aprovadas");
    // What the batch did not say is the dash, not a zero.
    expect(batchApprovalLine({ batchId: "b" })).toBe("— · — de — propostas aprovadas");
  });
});
