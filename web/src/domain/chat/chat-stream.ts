// The answer stream folded into what the conversation draws, the steps a message keeps, and the
// step trail built from either.
import { chatErrorKind, type ChatErrorKind } from "@/ui/widgets/chat-bubble";

export type StepStatus = "running" | "ok" | "failed";

export interface AgentStep {
  step: number;
  name: string;
  title: string;
  status: StepStatus;
  argsSummary: string;
  startedAtMs: number;
  completedAtMs?: number;
  errorMessage?: string;
  proposalId?: string;
}

export interface ChatStreamState {
  steps: AgentStep[];
  text: string;
  error: { code: string; message: string } | null;
}

export const emptyStreamState = (): ChatStreamState => ({ steps: [], text: "", error: null });

const isRecord = (value: unknown): value is Record<string, unknown> => typeof value === "object" && value !== null && !Array.isArray(value);
const text = (value: unknown) => (typeof value === "string" ? value : "");
const nonEmpty = (value: unknown) => (typeof value === "string" && value !== "" ? value : undefined);

// One event applied to the state; an event of no known type, or not an object, leaves it as it was.
export function foldStreamEvent(state: ChatStreamState, event: unknown, nowMs: number): ChatStreamState {
  if (!isRecord(event)) return state;
  switch (event.type) {
    case "tool_call_started":
      return {
        ...state,
        steps: [
          ...state.steps,
          {
            step: typeof event.step === "number" ? event.step : state.steps.length + 1,
            name: text(event.name),
            title: text(event.title),
            status: "running",
            argsSummary: text(event.argsSummary),
            startedAtMs: nowMs,
          },
        ],
      };
    case "tool_call_completed": {
      const name = text(event.name);
      const index = state.steps.findLastIndex((step) => step.name === name && step.status === "running");
      if (index < 0) return state;
      const done: AgentStep = { ...state.steps[index], status: event.ok === true ? "ok" : "failed", completedAtMs: nowMs };
      const errorMessage = nonEmpty(event.errorMessage);
      const proposalId = nonEmpty(event.proposalId);
      if (errorMessage !== undefined) done.errorMessage = errorMessage;
      if (proposalId !== undefined) done.proposalId = proposalId;
      return { ...state, steps: state.steps.map((step, i) => (i === index ? done : step)) };
    }
    case "text_delta":
      return { ...state, text: state.text + text(event.text) };
    case "error":
      return { ...state, error: { code: text(event.code), message: text(event.message) } };
    default:
      return state;
  }
}

// ---- Stored steps

export interface StoredStep {
  name: string;
  title: string;
  argsSummary: string;
  ok: boolean;
  errorMessage?: string;
  startedAt: string;
  completedAt: string;
  proposalId?: string;
}

export const DEFAULT_STEP_TITLE = "Passo do agente";

// Every field checked: a wrong type reads as its default; elements that are not objects are skipped.
export function readStoredSteps(toolCalls: unknown): StoredStep[] {
  if (!Array.isArray(toolCalls)) return [];
  return toolCalls.filter(isRecord).map((record) => {
    const step: StoredStep = {
      name: text(record.name),
      title: typeof record.title === "string" && record.title.trim() !== "" ? record.title : DEFAULT_STEP_TITLE,
      argsSummary: text(record.argsSummary),
      ok: record.ok === true,
      startedAt: text(record.startedAt),
      completedAt: text(record.completedAt),
    };
    if (typeof record.errorMessage === "string") step.errorMessage = record.errorMessage;
    const proposalId = nonEmpty(record.proposalId);
    if (proposalId !== undefined) step.proposalId = proposalId;
    return step;
  });
}

// ---- The trail

export interface TrailItem {
  key: string;
  title: string;
  status: StepStatus;
  proposalId?: string;
  argsSummary?: string;
  errorMessage?: string;
  durationMs?: number;
}

const duration = (started: number, completed: number | undefined) =>
  typeof completed === "number" && Number.isFinite(started) && Number.isFinite(completed) && completed - started >= 0 ? completed - started : undefined;

function item(key: string, title: string, status: StepStatus, fields: Omit<TrailItem, "key" | "title" | "status">): TrailItem {
  const result: TrailItem = { key, title, status };
  for (const [name, value] of Object.entries(fields)) if (value !== undefined) (result as unknown as Record<string, unknown>)[name] = value;
  return result;
}

export const liveTrailItems = (steps: readonly AgentStep[]): TrailItem[] =>
  steps.map((step) =>
    item(`step-${step.step}`, step.title, step.status, {
      proposalId: step.proposalId,
      argsSummary: step.argsSummary,
      errorMessage: step.errorMessage,
      durationMs: duration(step.startedAtMs, step.completedAtMs),
    }),
  );

const parsed = (iso: string) => (iso === "" ? Number.NaN : Date.parse(iso));

export const storedTrailItems = (steps: readonly StoredStep[]): TrailItem[] =>
  steps.map((step, index) =>
    item(`record-${index}`, step.title, step.ok ? "ok" : "failed", {
      proposalId: step.proposalId,
      argsSummary: step.argsSummary,
      errorMessage: step.errorMessage,
      durationMs: duration(parsed(step.startedAt), parsed(step.completedAt)),
    }),
  );

export interface TrailSummary {
  status: StepStatus;
  current: TrailItem | null;
  // 1-based position of the current step.
  position: number | null;
  failures: number;
  firstFailure: TrailItem | null;
}

export function trailSummary(items: readonly TrailItem[]): TrailSummary {
  let currentIndex = -1;
  items.forEach((entry, index) => {
    if (entry.status === "running") currentIndex = index;
  });
  const failed = items.filter((entry) => entry.status === "failed");
  return {
    status: currentIndex >= 0 ? "running" : failed.length > 0 ? "failed" : "ok",
    current: currentIndex >= 0 ? items[currentIndex] : null,
    position: currentIndex >= 0 ? currentIndex + 1 : null,
    failures: failed.length,
    firstFailure: failed[0] ?? null,
  };
}

export const STEP_STATUS_LABELS: Readonly<Record<StepStatus, string>> = { running: "Executando", ok: "Concluído", failed: "Falhou" };

export function durationText(ms: number): string {
  if (ms < 1000) return `${Math.round(ms)} ms`;
  return `${(ms / 1000).toFixed(1)} s`;
}

// The proposals a list of steps created, each once, in the order they first appear.
export const distinctProposalIds = (steps: readonly { proposalId?: string }[]): string[] => [
  ...new Set(steps.map((step) => step.proposalId).filter((id): id is string => id !== undefined)),
];

// ---- Send failures

export interface SendFailure {
  kind: ChatErrorKind;
  message: string;
}

export const sendFailure = (error: { code?: string | null; message: string }): SendFailure => ({ kind: chatErrorKind(error.code), message: error.message });
