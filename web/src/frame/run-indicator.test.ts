import { describe, expect, it } from "vitest";
import {
  batchName,
  batchOperationSummary,
  batchRiskSummary,
  batchRunBlocker,
  canCancelRun,
  cancelRunQuestion,
  cancelRunResult,
  orderedRunItems,
  runPhase,
  runPhaseLabel,
  runPhaseTone,
  runScopeLabel,
  runSentence,
  splitRunError,
  type ExecutionRun,
} from "@/domain/runs/run-texts";
import { firstActiveRun } from "./execution-run-indicator";

const run = (fields: Partial<ExecutionRun>): ExecutionRun => ({ runId: "r1", status: "running", ...fields });
const counts = (c: Partial<Record<"queued" | "running" | "done" | "failed" | "cancelled", number>>) => ({
  queued: 0,
  running: 0,
  done: 0,
  failed: 0,
  cancelled: 0,
  ...c,
});

describe("run phase, label, tone and sentence", () => {
  const cases: { name: string; run: ExecutionRun; phase: string; label: string; tone: string; sentence: string }[] = [
    {
      name: "nothing started and no end: queued",
      run: run({ status: "queued", total: 3, counts: counts({}), finishedAt: null }),
      phase: "queued",
      label: "Na fila",
      tone: "neutral",
      sentence: "3 anúncios na fila — o Quorvane vai começar em instantes.",
    },
    {
      name: "one listing queued",
      run: run({ status: "queued", total: 1, counts: counts({ queued: 1 }) }),
      phase: "queued",
      label: "Na fila",
      tone: "neutral",
      sentence: "1 anúncio na fila — o Quorvane vai começar em instantes.",
    },
    {
      name: "some done, some queued: running",
      run: run({ total: 5, counts: counts({ queued: 3, done: 2 }), progress: { done: 2, total: 5, percent: 40 } }),
      phase: "running",
      label: "Executando",
      tone: "accent",
      sentence: "Executando 2 de 5 — você pode sair desta tela, o trabalho continua.",
    },
    {
      name: "every count finished but no end time yet: still running",
      run: run({ counts: counts({ done: 2 }), progress: { done: 2, total: 2, percent: 100 } }),
      phase: "running",
      label: "Executando",
      tone: "accent",
      sentence: "Executando 2 de 2 — você pode sair desta tela, o trabalho continua.",
    },
    {
      name: "cancelled before starting",
      run: run({ status: "cancelled", counts: counts({ cancelled: 4 }), finishedAt: "2026-01-01T10:00:00Z" }),
      phase: "nothing_executed",
      label: "Cancelado",
      tone: "neutral",
      sentence: "Cancelado antes de começar — nada foi alterado no Mercado Livre.",
    },
    {
      name: "finished clean",
      run: run({ status: "finished", counts: counts({ done: 1 }), finishedAt: "2026-01-01T10:00:00Z" }),
      phase: "finished",
      label: "Concluído",
      tone: "positive",
      sentence: "Concluído — 1 feito.",
    },
    {
      name: "finished with a failure",
      run: run({ status: "finished", counts: counts({ done: 3, failed: 1 }), finishedAt: "2026-01-01T10:00:00Z" }),
      phase: "finished",
      label: "Concluído",
      tone: "negative",
      sentence: "Concluído — 3 feitos e 1 com erro.",
    },
    {
      name: "finished with failures and cancellations",
      run: run({ status: "finished", counts: counts({ done: 0, failed: 2, cancelled: 1 }), finishedAt: "2026-01-01T10:00:00Z" }),
      phase: "finished",
      label: "Concluído",
      tone: "negative",
      sentence: "Concluído — 0 feitos, 2 com erro e 1 cancelado antes de começar.",
    },
  ];
  it.each(cases)("$name", ({ run, phase, label, tone, sentence }) => {
    const p = runPhase(run);
    expect({ phase: p, label: runPhaseLabel(p), tone: runPhaseTone(run), sentence: runSentence(run) }).toEqual({ phase, label, tone, sentence });
  });

  it("names the run by its label, its batch, its account or its choice", () => {
    expect(runScopeLabel({ label: "  Lote de natal  ", batchId: "b" })).toBe("Lote de natal");
    expect(runScopeLabel({ label: "  ", batchId: "b" })).toBe("Disparo de um lote");
    expect(runScopeLabel({ accountId: "acc-1" })).toBe("Disparo de uma conta");
    expect(runScopeLabel(undefined)).toBe("Disparo de propostas escolhidas");
  });

  it("shows the first active run of the list", () => {
    const runs = [run({ runId: "a", status: "finished" }), run({ runId: "b", status: "queued" }), run({ runId: "c", status: "running" })];
    expect(firstActiveRun(runs)?.runId).toBe("b");
    expect(firstActiveRun([run({ status: "cancelled" })])).toBeNull();
    expect(firstActiveRun(undefined)).toBeNull();
  });
});

describe("run items", () => {
  it("lists failed, running, queued, done, cancelled, then by position, 25 at most", () => {
    const states = ["done", "queued", "failed", "cancelled", "running"];
    const items = Array.from({ length: 30 }, (_, i) => ({ state: states[i % 5], position: 30 - i }));
    const { shown, hidden } = orderedRunItems(items);
    expect(shown).toHaveLength(25);
    expect(hidden).toBe(5);
    expect(shown.slice(0, 6).map((item) => item.state)).toEqual(["failed", "failed", "failed", "failed", "failed", "failed"]);
    expect(shown.slice(0, 6).map((item) => item.position)).toEqual([3, 8, 13, 18, 23, 28]);
    // Six of each state: the 25th row is the first cancelled one.
    expect(shown.slice(18, 25).map((item) => item.state)).toEqual(["done", "done", "done", "done", "done", "done", "cancelled"]);
    const all = orderedRunItems(items, true);
    expect([all.shown.length, all.hidden]).toEqual([30, 0]);
    expect(all.shown.slice(-6).map((item) => item.state)).toEqual(["cancelled", "cancelled", "cancelled", "cancelled", "cancelled", "cancelled"]);
  });

  const tags: [string, string, { text: string; responsibility: string | null }][] = [
    ["rate limit", "[MELI:rate_limit]  Muitas chamadas", { text: "Muitas chamadas", responsibility: "Mercado Livre pediu para esperar" }],
    ["upper case tag", "[MELI:AUTHORIZATION] Token vencido", { text: "Token vencido", responsibility: "Autorização da conta" }],
    ["unknown code shown as it is", "[MELI:Outro_Caso] x", { text: "x", responsibility: "outro_caso" }],
    ["no tag", "Falhou sem tag", { text: "Falhou sem tag", responsibility: null }],
    ["a tag not at the start is text", "Erro [MELI:meli] x", { text: "Erro [MELI:meli] x", responsibility: null }],
  ];
  it.each(tags)("failure origin: %s", (_name, message, expected) => {
    expect(splitRunError(message)).toEqual(expected);
  });
});

describe("stopping a run", () => {
  it("asks about the queued listings and warns about the running one", () => {
    expect(canCancelRun(run({ counts: counts({ queued: 0, running: 1 }) }))).toBe(false);
    expect(cancelRunQuestion(run({ counts: counts({ queued: 1 }) }))).toBe("Isto tira da fila 1 anúncio que ainda não começou.");
    expect(cancelRunQuestion(run({ counts: counts({ queued: 4, running: 1 }) }))).toBe(
      "Isto tira da fila 4 anúncios que ainda não começaram. O anúncio que já está sendo executado agora vai até o fim — parar no meio deixaria a conta do cliente num estado incerto.",
    );
  });

  it.each([
    [0, "Nada foi tirado da fila: já não havia anúncio esperando para começar."],
    [1, "1 anúncio saiu da fila. O que já estava em execução vai até o fim."],
    [3, "3 anúncios saíram da fila. O que já estava em execução vai até o fim."],
  ])("result for %i", (n, text) => {
    expect(cancelRunResult(n)).toBe(text);
  });
});

describe("batches", () => {
  const label = (type: string) => ({ price_change: "Preço", ads_pause_campaign: "Pausar campanha" })[type] ?? type;
  const cases: { name: string; batch: Parameters<typeof batchRunBlocker>[0]; blocker: string | null; name2: string; ops: string | null; risk: string | null }[] = [
    {
      name: "runnable, several kinds and both risks",
      batch: { batchId: "b1", label: " Natal ", approved: 2, operationTypes: [{ operationType: "price_change", count: 3 }, { operationType: "x", count: 1 }, { operationType: "y", count: 1 }], riskCounts: { fiscal: 1, high: 2 } },
      blocker: null,
      name2: "Natal",
      ops: "3 × Preço e mais 2 tipos",
      risk: "1 fiscal · 2 de risco alto",
    },
    {
      name: "all awaiting approval",
      batch: { batchId: "b2", approved: 0, pendingApproval: 1, operationTypes: [{ operationType: "ads_pause_campaign", count: 1 }, { operationType: "x", count: 1 }] },
      blocker: "1 proposta ainda espera aprovação. Aprove primeiro para poder executar.",
      name2: "Lote sem nome",
      ops: "1 × Pausar campanha e mais 1 tipo",
      risk: null,
    },
    {
      name: "several awaiting approval",
      batch: { batchId: "b3", label: "", approved: 0, pendingApproval: 3, riskCounts: { fiscal: 0, high: 1 } },
      blocker: "3 propostas ainda esperam aprovação. Aprove primeiro para poder executar.",
      name2: "Lote sem nome",
      ops: null,
      risk: "1 de risco alto",
    },
    {
      name: "nothing approved nor waiting",
      batch: { batchId: "b4", approved: 0, pendingApproval: 0, operationTypes: [{ operationType: "price_change", count: 2 }] },
      blocker: "Nada deste lote está aprovado aguardando execução.",
      name2: "Lote sem nome",
      ops: "2 × Preço",
      risk: null,
    },
  ];
  it.each(cases)("$name", ({ batch, blocker, name2, ops, risk }) => {
    expect([batchRunBlocker(batch), batchName(batch), batchOperationSummary(batch, label), batchRiskSummary(batch)]).toEqual([blocker, name2, ops, risk]);
  });
});
