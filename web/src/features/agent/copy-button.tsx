// A copy button with its outcome beside it; without the clipboard the text stays on screen to copy by hand.
import { useState } from "react";
import { Button } from "@/ui/widgets/button";
import { COPY_DONE, COPY_FAILED } from "./agent-rules";

export function CopyButton({ text, label }: { text: string; label: string }) {
  const [outcome, setOutcome] = useState<"done" | "failed" | null>(null);
  const copy = async () => {
    try {
      await navigator.clipboard.writeText(text);
      setOutcome("done");
    } catch {
      setOutcome("failed");
    }
  };
  return (
    <span className="inline-flex flex-wrap items-center gap-2">
      <Button size="sm" variant="secondary" onClick={() => void copy()}>
        {label}
      </Button>
      {outcome && (
        <span role="status" className={outcome === "done" ? "text-caption text-muted" : "text-caption text-warning"}>
          {outcome === "done" ? COPY_DONE : COPY_FAILED}
        </span>
      )}
    </span>
  );
}

export function CommandBlock({ text, copyLabel }: { text: string; copyLabel: string }) {
  return (
    <div className="mt-2 flex flex-col gap-2">
      <pre data-command="" tabIndex={0} className="overflow-x-auto rounded border border-line bg-surface-2 p-3 font-mono text-caption text-ink whitespace-pre">
        {text}
      </pre>
      <CopyButton text={text} label={copyLabel} />
    </div>
  );
}
