// The answer stream folded into what the conversation draws, the steps a message keeps, and the
// step trail built from either.
import { flag, id, listOf, num, object, text, v } from "@/api/answer";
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

const nonEmpty = (value: string | undefined) => (value !== undefined && value !== "" ? value : undefined);

// Each event the conversation applies, read by its own shape; an event that does not read as its
// type's shape is skipped, so a step never shows a title or a name the stream did not send.
const StartedShape = object({ type: v.literal("tool_call_started"), step: num(), name: id(), title: text(), argsSummary: text() });
const CompletedShape = object({ type: v.literal("tool_call_completed"), name: id(), ok: flag(), errorMessage: text(), proposalId: text() });
const DeltaShape = object({ type: v.literal("text_delta"), text: v.string() });
const ErrorShape = object({ type: v.literal("error"), code: text(), message: text() });
const StreamEventShape = v.union([StartedShape, CompletedShape, DeltaShape, ErrorShape]);

export function readStreamEvent(event: unknown): v.InferOutput<typeof StreamEventShape> | null {
  const result = v.safeParse(StreamEventShape, event);
  return result.success ? result.output : null;
}

// One event applied to the state; an event of no known type, or not of its type's shape, leaves it as it was.
export function foldStreamEvent(state: ChatStreamState, answer: unknown, nowMs: number): ChatStreamState {
  const event = readStreamEvent(answer);
  if (event === null) return state;
  switch (event.type) {
    case "tool_call_started":
      return {
        ...state,
        steps: [
          ...state.steps,
          {
            step: event.step ?? state.steps.length + 1,
            name: event.name,
            title: event.title !== undefined && event.title.trim() !== "" ? event.title : DEFAULT_STEP_TITLE,
            status: "running",
            argsSummary: event.argsSummary ?? "",
            startedAtMs: nowMs,
          },
        ],
      };
    case "tool_call_completed": {
      const index = state.steps.findLastIndex((step) => step.name === event.name && step.status === "running");
      if (index < 0) return state;
      const done: AgentStep = { ...state.steps[index], status: event.ok === true ? "ok" : "failed", completedAtMs: nowMs };
      const errorMessage = nonEmpty(event.errorMessage);
      const proposalId = nonEmpty(event.proposalId);
      if (errorMessage !== undefined) done.errorMessage = errorMessage;
      if (proposalId !== undefined) done.proposalId = proposalId;
      return { ...state, steps: state.steps.map((step, i) => (i === index ? done : step)) };
    }
    case "text_delta":
      return { ...state, text: state.text + event.text };
    case "error":
      return { ...state, error: { code: event.code ?? "", message: event.message ?? "" } };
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
const StoredStepShape = v.pipe(
  object({ name: text(), title: text(), argsSummary: text(), ok: flag(), errorMessage: text(), startedAt: text(), completedAt: text(), proposalId: text() }),
  v.transform((record): StoredStep => {
    const step: StoredStep = {
      name: record.name ?? "",
      title: record.title !== undefined && record.title.trim() !== "" ? record.title : DEFAULT_STEP_TITLE,
      argsSummary: record.argsSummary ?? "",
      ok: record.ok === true,
      startedAt: record.startedAt ?? "",
      completedAt: record.completedAt ?? "",
    };
    if (record.errorMessage !== undefined) step.errorMessage = record.errorMessage;
    const proposalId = nonEmpty(record.proposalId);
    if (proposalId !== undefined) step.proposalId = proposalId;
    return step;
  }),
);

const StoredStepsShape = listOf(StoredStepShape);

export const readStoredSteps = (toolCalls: unknown): StoredStep[] => v.parse(StoredStepsShape, toolCalls);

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
