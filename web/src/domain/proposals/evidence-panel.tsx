// What an execution, a case or a rule measured: a ready sentence with its figures in monospace, or
// the object as label/value rows; the whole object under "Ver dado técnico".
import { cx } from "@/ui/widgets/class-names";
import { flattenEvidence, hasEvidence, sentencePieces } from "./evidence";

export interface EvidencePanelProps {
  evidence: Readonly<Record<string, unknown>> | null | undefined;
  sentence?: string | null;
}

export function EvidencePanel({ evidence, sentence }: EvidencePanelProps) {
  if (!hasEvidence(evidence)) return null;
  const text = sentence?.trim();
  return (
    <div data-evidence-panel={text ? "sentence" : "fields"} className="space-y-2">
      {text ? (
        <p className="text-body text-ink">
          {sentencePieces(text).map((piece, i) =>
            piece.mono ? (
              <span key={i} className="font-mono tabular-nums">
                {piece.text}
              </span>
            ) : (
              piece.text
            ),
          )}
        </p>
      ) : (
        <dl className="grid grid-cols-[minmax(8rem,auto)_1fr] gap-x-4 gap-y-1">
          {flattenEvidence(evidence).map((row) => (
            <div key={row.key} data-evidence-row={row.key} className="contents">
              <dt className="text-caption text-muted">{row.label}</dt>
              <dd className={cx("text-body break-words text-ink", row.numeric && "text-right font-mono tabular-nums")}>{row.value}</dd>
            </div>
          ))}
        </dl>
      )}
      <details data-technical-data="">
        <summary className="cursor-pointer text-caption text-muted hover:text-ink">Ver dado técnico</summary>
        <pre className="mt-2 max-h-72 overflow-auto rounded-sm bg-surface-2 p-3 font-mono text-caption whitespace-pre-wrap text-ink">
          {JSON.stringify(evidence, null, 2)}
        </pre>
      </details>
    </div>
  );
}
