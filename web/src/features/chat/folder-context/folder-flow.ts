// The folder attached to the next message: pick, preview, cost, confirm, read. Every request
// carries a token from the pane's counter and its answer is applied only while the state still
// carries that token, so answers that arrive after the user moved on are dropped. `step` is pure:
// it answers the next state and the request to make, and the hook makes it.
import { listOf, num, object, readAnswer, text, v } from "@/api/answer";

export interface FolderContextSkip {
  reason: string;
  label: string;
  count: number;
}

export interface FolderContextSummary {
  includedFiles: number;
  includedCharacters: number;
  truncatedFiles: number;
  skippedTotal: number;
  skipped: FolderContextSkip[];
  limitFiles: number;
  limitTotalCharacters: number;
  limitFileCharacters: number;
}

export interface ContextEstimate {
  mode: string;
  effort: string;
  credits: number;
  folderCredits: number;
  balance: number;
}

// A failure as the panel shows it: the message, or null when there was none to show.
export interface FolderFailure {
  message: string | null;
}

// The model and effort an estimate is asked with. A cost remembers the choice it was asked for:
// the answer's own echo of it may be missing, and comparing with that would ask again forever.
export interface FolderChoice {
  mode: string;
  effort: string;
}

export type FolderCost =
  | { kind: "pending"; token: number; asked: FolderChoice }
  | { kind: "ok"; estimate: ContextEstimate; asked: FolderChoice }
  | { kind: "failed"; error: FolderFailure; asked: FolderChoice };

export type FolderContextState =
  | { kind: "idle" }
  | { kind: "scanning"; path: string; token: number }
  | { kind: "ready"; path: string; preview: FolderContextSummary; cost: FolderCost }
  | { kind: "reading"; path: string; preview: FolderContextSummary; cost: FolderCost; token: number }
  | { kind: "confirmed"; path: string; preview: FolderContextSummary; cost: FolderCost; text: string }
  | { kind: "error"; path: string; error: FolderFailure };

export type FolderRequest =
  | { kind: "scan"; token: number; path: string }
  | { kind: "estimate"; token: number; characters: number; mode: string; effort: string }
  | { kind: "read"; token: number; path: string };

export type FolderEvent =
  | { type: "picked"; path: string | null }
  | { type: "dialog-failed"; error: FolderFailure }
  | { type: "scan-answered"; token: number; preview: FolderContextSummary }
  | { type: "scan-failed"; token: number; error: FolderFailure }
  | { type: "estimate-answered"; token: number; estimate: ContextEstimate }
  | { type: "estimate-failed"; token: number; error: FolderFailure }
  | { type: "choice-changed"; mode: string; effort: string }
  | { type: "confirm" }
  | { type: "read-answered"; token: number; text: string; preview: FolderContextSummary }
  | { type: "read-failed"; token: number; error: FolderFailure }
  | { type: "recalculate" }
  | { type: "remove" }
  | { type: "sent" };

export interface FolderStep {
  state: FolderContextState;
  request?: FolderRequest;
}

export const IDLE: FolderContextState = { kind: "idle" };

function carries<K extends "scanning" | "reading">(state: FolderContextState, kind: K, token: number): state is Extract<FolderContextState, { kind: K }> {
  return state.kind === kind && (state as { token?: number }).token === token;
}

// The preview is shown and its cost asked for; a confirmation made on an older preview is gone.
function preview(path: string, summary: FolderContextSummary, nextToken: () => number, choice: FolderChoice): FolderStep {
  const token = nextToken();
  const asked = { mode: choice.mode, effort: choice.effort };
  return {
    state: { kind: "ready", path, preview: summary, cost: { kind: "pending", token, asked } },
    request: { kind: "estimate", token, characters: summary.includedCharacters, ...asked },
  };
}

export function samePreview(a: FolderContextSummary, b: FolderContextSummary): boolean {
  return a.includedFiles === b.includedFiles && a.includedCharacters === b.includedCharacters && a.truncatedFiles === b.truncatedFiles && a.skippedTotal === b.skippedTotal;
}

export function canConfirm(state: FolderContextState, sending: boolean): boolean {
  return !sending && state.kind === "ready" && state.preview.includedFiles > 0 && state.cost.kind === "ok";
}

export function blocksSending(state: FolderContextState): boolean {
  if (state.kind === "scanning" || state.kind === "reading") return true;
  return (state.kind === "ready" || state.kind === "confirmed") && state.cost.kind === "pending";
}

export function confirmedText(state: FolderContextState): string | null {
  return state.kind === "confirmed" && state.text !== "" ? state.text : null;
}

// What the attachments' estimate counts of the folder.
export function previewCharacters(state: FolderContextState): number {
  return state.kind === "ready" || state.kind === "reading" || state.kind === "confirmed" ? state.preview.includedCharacters : 0;
}

// `choice` is the model and effort of the pane now, which a new estimate is asked with.
export function step(state: FolderContextState, event: FolderEvent, nextToken: () => number, choice: FolderChoice): FolderStep {
  const same = { state };
  switch (event.type) {
    case "picked": {
      if (event.path === null) return same;
      const token = nextToken();
      return { state: { kind: "scanning", path: event.path, token }, request: { kind: "scan", token, path: event.path } };
    }
    case "dialog-failed":
      return state.kind === "idle" ? { state: { kind: "error", path: "", error: event.error } } : same;
    case "scan-answered":
      return carries(state, "scanning", event.token) ? preview(state.path, event.preview, nextToken, choice) : same;
    case "scan-failed":
      return carries(state, "scanning", event.token) ? { state: { kind: "error", path: state.path, error: event.error } } : same;
    case "estimate-answered":
    case "estimate-failed": {
      if (state.kind !== "ready" && state.kind !== "reading" && state.kind !== "confirmed") return same;
      if (state.cost.kind !== "pending" || state.cost.token !== event.token) return same;
      const { asked } = state.cost;
      const cost: FolderCost = event.type === "estimate-answered" ? { kind: "ok", estimate: event.estimate, asked } : { kind: "failed", error: event.error, asked };
      return { state: { kind: "ready", path: state.path, preview: state.preview, cost } };
    }
    case "choice-changed": {
      if (state.kind !== "ready" && state.kind !== "confirmed") return same;
      if (state.cost.kind !== "ok") return same;
      const { mode, effort } = state.cost.asked;
      return mode === event.mode && effort === event.effort ? same : preview(state.path, state.preview, nextToken, event);
    }
    case "confirm": {
      if (!canConfirm(state, false) || state.kind !== "ready") return same;
      const token = nextToken();
      return { state: { ...state, kind: "reading", token }, request: { kind: "read", token, path: state.path } };
    }
    case "read-answered": {
      if (!carries(state, "reading", event.token)) return same;
      if (!samePreview(state.preview, event.preview)) return preview(state.path, event.preview, nextToken, choice);
      return { state: { kind: "confirmed", path: state.path, preview: state.preview, cost: state.cost, text: event.text } };
    }
    case "read-failed":
      return carries(state, "reading", event.token) ? { state: { kind: "error", path: state.path, error: event.error } } : same;
    case "recalculate":
      return state.kind === "ready" && state.cost.kind === "failed" ? preview(state.path, state.preview, nextToken, choice) : same;
    case "remove":
    case "sent":
      return { state: IDLE };
  }
}

// The native answers are records of known fields. The counts drive what can be confirmed and what
// is asked to cost, so an answer without them is the request's failure; a skip line without its
// count is left out.
const count = () => v.pipe(v.number(), v.finite());
const SkipShape = v.pipe(
  object({ reason: text(), label: text(), count: count() }),
  v.transform((skip): FolderContextSkip => ({ reason: skip.reason ?? "", label: skip.label ?? "", count: skip.count })),
);
const SummaryShape = object({
  includedFiles: count(),
  includedCharacters: count(),
  truncatedFiles: count(),
  skippedTotal: count(),
  skipped: listOf(SkipShape),
  limitFiles: count(),
  limitTotalCharacters: count(),
  limitFileCharacters: count(),
});
const FolderReadShape = v.pipe(
  object({ text: text(), preview: SummaryShape }),
  v.transform((read) => ({ text: read.text ?? "", preview: read.preview })),
);
const EstimateShape = v.pipe(
  object({ mode: text(), effort: text(), credits: count(), folderCredits: num(), balance: count() }),
  v.transform((estimate): ContextEstimate => ({ ...estimate, mode: estimate.mode ?? "", effort: estimate.effort ?? "", folderCredits: estimate.folderCredits ?? 0 })),
);

export const readSummary = (answer: unknown): FolderContextSummary => readAnswer(SummaryShape, answer);
export const readFolderRead = (answer: unknown): { text: string; preview: FolderContextSummary } => readAnswer(FolderReadShape, answer);
export const readEstimate = (answer: unknown): ContextEstimate => readAnswer(EstimateShape, answer);
