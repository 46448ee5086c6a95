// The folder panel under the composer: what the folder would give, what it costs, and the buttons.
import { useId } from "react";
import { Button } from "@/ui/widgets/button";
import { canConfirm, type FolderContextState } from "./folder-flow";
import {
  CONFIRM_LABEL,
  CONFIRMED_TEXT,
  costLines,
  failureText,
  folderTitle,
  includedLine,
  limitLines,
  READING_TEXT,
  readyHint,
  RECALCULATE_LABEL,
  REMOVE_LABEL,
  SCANNING_TEXT,
  skipLines,
} from "./folder-texts";

export interface FolderPanelProps {
  state: Exclude<FolderContextState, { kind: "idle" }>;
  sending: boolean;
  onConfirm: () => void;
  onRecalculate: () => void;
  onRemove: () => void;
}

function Preview({ state }: { state: Extract<FolderContextState, { kind: "ready" | "reading" | "confirmed" }> }) {
  const cost = costLines(state.cost);
  return (
    <>
      <p className="text-body text-ink">{includedLine(state.preview)}</p>
      {state.preview.skipped.length > 0 ? (
        <ul className="text-caption text-muted">
          {skipLines(state.preview).map((line) => (
            <li key={line}>{line}</li>
          ))}
        </ul>
      ) : null}
      {limitLines(state.preview).map((line) => (
        <p key={line} className="text-caption text-warning">
          {line}
        </p>
      ))}
      {cost.kind === "ok" ? (
        <div className="flex flex-col gap-1 text-caption" data-folder-cost="ok">
          <p className="text-ink">{cost.summary}</p>
          <p className="text-muted">{cost.note}</p>
          {cost.shortfall ? <p className="text-negative">{cost.shortfall}</p> : null}
        </div>
      ) : (
        <p className={cost.kind === "failed" ? "text-caption text-warning" : "text-caption text-muted"} data-folder-cost={cost.kind}>
          {cost.text}
        </p>
      )}
    </>
  );
}

export function FolderPanel({ state, sending, onConfirm, onRecalculate, onRemove }: FolderPanelProps) {
  const titleId = useId();
  const hint = readyHint(state);
  return (
    <section aria-labelledby={titleId} data-folder-context={state.kind} className="flex flex-col gap-2 rounded-sm border border-line px-3 py-2">
      <h3 id={titleId} className="text-label text-ink">
        {folderTitle(state.path)}
      </h3>
      {state.kind === "scanning" ? (
        <p role="status" className="text-caption text-muted">
          {SCANNING_TEXT}
        </p>
      ) : null}
      {state.kind === "error" ? (
        <p role="alert" className="text-caption text-negative">
          {failureText(state.error)}
        </p>
      ) : null}
      {state.kind === "ready" || state.kind === "reading" || state.kind === "confirmed" ? <Preview state={state} /> : null}
      {state.kind === "reading" ? (
        <p role="status" className="text-caption text-muted">
          {READING_TEXT}
        </p>
      ) : null}
      {state.kind === "confirmed" ? (
        <p role="status" className="text-caption text-positive">
          {CONFIRMED_TEXT}
        </p>
      ) : null}
      <div className="flex flex-wrap items-center gap-2">
        {state.kind === "ready" || state.kind === "reading" ? (
          <Button size="sm" disabled={!canConfirm(state, sending)} onClick={onConfirm}>
            {CONFIRM_LABEL}
          </Button>
        ) : null}
        {state.kind === "ready" && state.cost.kind === "failed" ? (
          <Button variant="secondary" size="sm" disabled={sending} onClick={onRecalculate}>
            {RECALCULATE_LABEL}
          </Button>
        ) : null}
        <Button variant="ghost" size="sm" disabled={sending} onClick={onRemove}>
          {REMOVE_LABEL}
        </Button>
        {hint ? <span className="text-caption text-muted">{hint}</span> : null}
      </div>
    </section>
  );
}
