import { describe, expect, it } from "vitest";
import {
  distinctProposalIds,
  durationText,
  emptyStreamState,
  foldStreamEvent,
  liveTrailItems,
  readStoredSteps,
  storedTrailItems,
  trailSummary,
  type ChatStreamState,
} from "./chat-stream";

const fold = (events: unknown[], start = emptyStreamState()) =>
  events.reduce<ChatStreamState>((state, event, i) => foldStreamEvent(state, event, 1000 + i * 100), start);

const started = (step: number, name: string) => ({ type: "tool_call_started", step, name, title: `Passo ${step}`, argsSummary: `args ${step}` });

describe("foldStreamEvent", () => {
  it("folds steps, text and the error of a stream", () => {
    const state = fold([
      started(1, "sales"),
      { type: "text_delta", text: "Olá, " },
      { type: "tool_call_completed", name: "sales", ok: true, proposalId: "prop-1" },
      { type: "text_delta", text: "mundo" },
      { type: "done" },
      { type: "unknown_kind", text: "x" },
      "not an object",
      { type: "error", code: "ai_credits_insufficient", message: "Sem créditos." },
    ]);
    expect(state).toEqual({
      steps: [{ step: 1, name: "sales", title: "Passo 1", status: "ok", argsSummary: "args 1", startedAtMs: 1000, completedAtMs: 1200, proposalId: "prop-1" }],
      text: "Olá, mundo",
      error: { code: "ai_credits_insufficient", message: "Sem créditos." },
    });
  });

  it("completes only the later of two running steps of one name, and nothing without a match", () => {
    const state = fold([started(1, "search"), started(2, "search"), { type: "tool_call_completed", name: "search", ok: false, errorMessage: "Tempo esgotado." }]);
    expect(state.steps.map((s) => [s.step, s.status, s.errorMessage])).toEqual([
      [1, "running", undefined],
      [2, "failed", "Tempo esgotado."],
    ]);
    expect(foldStreamEvent(state, { type: "tool_call_completed", name: "other", ok: true }, 5000)).toBe(state);
  });

  it("counts ok only when it is exactly true", () => {
    expect(fold([started(1, "a"), { type: "tool_call_completed", name: "a", ok: "true" }]).steps[0].status).toBe("failed");
  });
});

describe("stored steps", () => {
  it("reads every field with its default and skips what is not an object", () => {
    expect(readStoredSteps("nope")).toEqual([]);
    expect(
      readStoredSteps([
        null,
        7,
        { name: 3, title: "   ", ok: 1, argsSummary: ["x"], startedAt: 5, proposalId: "" },
        { name: "n", title: "Buscar", ok: true, errorMessage: "e", startedAt: "a", completedAt: "b", proposalId: "p" },
      ]),
    ).toEqual([
      { name: "", title: "Passo do agente", argsSummary: "", ok: false, startedAt: "", completedAt: "" },
      { name: "n", title: "Buscar", argsSummary: "", ok: true, errorMessage: "e", startedAt: "a", completedAt: "b", proposalId: "p" },
    ]);
  });

  it("gives a duration only when both times parse and do not run backwards", () => {
    const items = storedTrailItems(
      readStoredSteps([
        { title: "a", ok: true, startedAt: "2026-12-05T12:00:00.000Z", completedAt: "2026-12-05T12:00:00.999Z" },
        { title: "b", ok: true, startedAt: "2026-12-05T12:00:00.000Z", completedAt: "depois" },
        { title: "c", ok: true, startedAt: "2026-12-05T12:00:01.000Z", completedAt: "2026-12-05T12:00:00.000Z" },
      ]),
    );
    expect(items.map((i) => [i.key, i.durationMs])).toEqual([
      ["record-0", 999],
      ["record-1", undefined],
      ["record-2", undefined],
    ]);
  });
});

describe("the trail", () => {
  it.each([
    [999, "999 ms"],
    [0.4, "0 ms"],
    [1000, "1.0 s"],
    [12_345, "12.3 s"],
  ])("reads %d ms as %s", (ms, text) => {
    expect(durationText(ms)).toBe(text);
  });

  it("sums up a trail: the last running step is the current one, then failures", () => {
    const state = fold([started(1, "a"), started(2, "b"), started(3, "c"), { type: "tool_call_completed", name: "a", ok: false, errorMessage: "Falhou feio" }]);
    const items = liveTrailItems(state.steps);
    expect(items.map((i) => i.key)).toEqual(["step-1", "step-2", "step-3"]);
    expect(trailSummary(items)).toMatchObject({ status: "running", position: 3, failures: 1, current: { key: "step-3" }, firstFailure: { key: "step-1" } });
    const done = liveTrailItems(fold([{ type: "tool_call_completed", name: "b", ok: true }, { type: "tool_call_completed", name: "c", ok: true }], state).steps);
    expect(trailSummary(done)).toMatchObject({ status: "failed", position: null, current: null, failures: 1 });
    expect(trailSummary([])).toMatchObject({ status: "ok", failures: 0 });
  });

  it("names each proposal once, in the order of first appearance", () => {
    expect(distinctProposalIds([{ proposalId: "b" }, {}, { proposalId: "a" }, { proposalId: "b" }])).toEqual(["b", "a"]);
  });
});
