import { describe, expect, it, vi } from "vitest";
import { INVALID_ANSWER_MESSAGE } from "@/api/answer";
import { ApiError } from "@/api/errors";
import { executeAll, isExecuteAllRunning, progressText, runningExecuteAll, type ExecuteResult } from "./execute-all-loop";

const ok = (id: string): ExecuteResult => ({ proposalId: id, outcome: "executed", detail: "" });
const bad = (id: string): ExecuteResult => ({ proposalId: id, outcome: "error", detail: "recusada" });

// A caller that answers the scripted pages in turn; an Error in the script is thrown.
function pages(script: (ExecuteResult[] | Error)[]) {
  let call = 0;
  const fn = async () => {
    const next = script[call++];
    if (next instanceof Error) throw next;
    return { results: next ?? [] };
  };
  return { fn, calls: () => call };
}

describe("executing the approved queue page by page", () => {
  it("goes until a page comes back empty", async () => {
    const caller = pages([[ok("a"), bad("b")], [ok("c")], []]);
    const seen: number[] = [];
    const outcome = await executeAll(caller.fn, 3, (p) => seen.push(p.processed));
    expect(outcome).toMatchObject({ ok: true, stop: "drained", progress: { pages: 3, processed: 3, executed: 2, failed: 1, total: 3 } });
    expect(seen).toEqual([2, 3, 3]);
    expect(caller.calls()).toBe(3);
  });

  it("stops when a page holds only proposals already seen, keeping each once", async () => {
    const caller = pages([[ok("a"), bad("stuck")], [bad("stuck")], [bad("stuck")]]);
    const outcome = await executeAll(caller.fn, 2);
    expect(outcome).toMatchObject({ ok: true, stop: "stalled" });
    expect(outcome.ok && outcome.results.map((r) => r.proposalId)).toEqual(["a", "stuck"]);
    expect(caller.calls()).toBe(2);
  });

  it("keeps the earlier pages when one fails midway, and fails whole when the first does", async () => {
    const midway = await executeAll(pages([[ok("a")], [ok("b")], new ApiError("Servidor fora do ar.", { status: 503 })]).fn, 60);
    expect(midway).toMatchObject({ ok: true, stop: "failed", message: "Servidor fora do ar.", progress: { processed: 2, total: 60 } });
    const first = await executeAll(pages([new ApiError("Senha atual incorreta.", { status: 403 })]).fn, 2);
    expect(first).toMatchObject({ ok: false, error: { message: "Senha atual incorreta." } });
  });

  it.each([
    ["a first page that cannot be read fails whole", [null], { ok: false, error: { message: INVALID_ANSWER_MESSAGE } }],
    [
      "a later page that cannot be read ends it, keeping the earlier ones",
      [{ results: [ok("a")] }, ["a"]],
      { ok: true, stop: "failed", message: INVALID_ANSWER_MESSAGE, leftOut: 0, progress: { processed: 1 } },
    ],
    [
      "results naming no proposal are counted apart, not executed twice",
      [{ results: [ok("a"), { outcome: "executed" }] }, { results: "nada" }],
      { ok: true, stop: "drained", leftOut: 1, progress: { processed: 1, executed: 1 } },
    ],
    ["a page of nothing it can tell apart stops the loop", [{ results: [{ outcome: "executed" }, null] }], { ok: true, stop: "stalled", leftOut: 2, progress: { processed: 0 } }],
  ])("reads each page: %s", async (_name, answers, outcome) => {
    let call = 0;
    expect(await executeAll(async () => (call < answers.length ? answers[call++] : { results: [] }), 2)).toMatchObject(outcome);
  });

  it("refuses a second loop while one runs, and frees the page when it ends however it ends", async () => {
    let release!: () => void;
    const first = executeAll(() => new Promise((resolve) => (release = () => resolve({ results: [] }))), 0);
    expect(isExecuteAllRunning()).toBe(true);
    expect(await executeAll(async () => ({ results: [] }), 0)).toEqual({ ok: false, busy: true });
    release();
    await first;
    expect(isExecuteAllRunning()).toBe(false);
    await executeAll(() => Promise.reject(new Error("x")), 0);
    expect(isExecuteAllRunning()).toBe(false);
  });

  it("lets a dialog opened while the loop runs follow it: its last report, the next ones and its end", async () => {
    let answer!: (page: ExecuteResult[]) => void;
    const callPage = () => new Promise<{ results: ExecuteResult[] }>((resolve) => (answer = (page) => resolve({ results: page })));
    const started = executeAll(callPage, 3);
    const first = runningExecuteAll();
    expect(first?.progress).toBeNull();
    answer([ok("a")]);
    await vi.waitFor(() => expect(first?.progress?.processed).toBe(1));
    const seen: number[] = [];
    const stop = first!.follow((p) => seen.push(p.processed));
    answer([ok("b")]);
    await vi.waitFor(() => expect(seen).toEqual([2]));
    stop();
    answer([]);
    const [mine, followed] = await Promise.all([started, first!.outcome]);
    expect(followed).toEqual(mine);
    expect(followed).toMatchObject({ ok: true, stop: "drained", progress: { processed: 2 } });
    expect(seen).toEqual([2]);
    expect(runningExecuteAll()).toBeNull();
  });

  it("counts the known total as at least the list's limit", () => {
    expect(progressText({ pages: 1, processed: 10, executed: 9, failed: 1, total: 50 })).toBe(
      "10 de pelo menos 50 processadas — 9 executada(s), 1 com erro",
    );
    expect(progressText({ pages: 1, processed: 3, executed: 3, failed: 0, total: 4 })).toBe("3 de 4 processadas — 3 executada(s), 0 com erro");
  });
});
