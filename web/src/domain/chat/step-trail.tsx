// The agent's steps for one answer: a summary that opens the list, the first failure at hand,
// and a dialog with what one step consulted.
import { AlertCircle, CheckCircle2, ChevronDown, Loader2 } from "lucide-react";
import { useState } from "react";
import { ModalDialog } from "@/ui/widgets/modal-dialog";
import { cx } from "@/ui/widgets/class-names";
import { durationText, STEP_STATUS_LABELS, trailSummary, type StepStatus, type TrailItem } from "./chat-stream";

function StatusIcon({ status }: { status: StepStatus }) {
  if (status === "running") return <Loader2 aria-hidden="true" className="size-4 shrink-0 animate-spin text-accent" />;
  if (status === "failed") return <AlertCircle aria-hidden="true" className="size-4 shrink-0 text-negative" />;
  return <CheckCircle2 aria-hidden="true" className="size-4 shrink-0 text-positive" />;
}

export function StepDetailDialog({ item, onClose }: { item: TrailItem | null; onClose: () => void }) {
  return (
    <ModalDialog
      open={item !== null}
      onClose={onClose}
      title={item?.title ?? ""}
      description={item ? STEP_STATUS_LABELS[item.status] : ""}
      dataAttributes={{ "data-step-dialog": "" }}
    >
      {item && (
        <div className="space-y-3 text-body text-ink">
          <section>
            <h3 className="text-label text-muted uppercase">O que foi consultado</h3>
            <p className="whitespace-pre-wrap">{item.argsSummary ? item.argsSummary : "Sem argumentos."}</p>
          </section>
          {item.durationMs !== undefined && (
            <section>
              <h3 className="text-label text-muted uppercase">Duração</h3>
              <p>{durationText(item.durationMs)}</p>
            </section>
          )}
          {item.errorMessage && (
            <section>
              <h3 className="text-label text-muted uppercase">Falha</h3>
              <p className="text-negative">{item.errorMessage}</p>
            </section>
          )}
          <p className="text-caption text-muted">
            O resultado completo da consulta fica no backend e alimenta a resposta do agente — não trafega para esta tela.
          </p>
        </div>
      )}
    </ModalDialog>
  );
}

export function StepTrail({ items }: { items: readonly TrailItem[] }) {
  const [open, setOpen] = useState(false);
  const [detail, setDetail] = useState<TrailItem | null>(null);
  if (items.length === 0) return null;
  const summary = trailSummary(items);
  return (
    <div className="w-full space-y-1" data-step-trail="" data-status={summary.status}>
      <button
        type="button"
        aria-expanded={open}
        onClick={() => setOpen((value) => !value)}
        className="flex items-center gap-2 rounded-sm px-1 py-0.5 text-caption text-muted hover:text-ink focus-visible:outline-2 focus-visible:outline-accent"
      >
        <StatusIcon status={summary.status} />
        {summary.current ? (
          <span className="text-ink">
            <span className="sr-only">Executando: </span>
            {summary.current.title}
          </span>
        ) : (
          <span className="text-ink">{`Passos do agente (${items.length})`}</span>
        )}
        {summary.position !== null && <span>{`passo ${summary.position}`}</span>}
        {summary.failures > 0 && <span className="text-negative">{`${summary.failures} com falha`}</span>}
        <ChevronDown aria-hidden="true" className={cx("size-3.5 transition-transform", open && "rotate-180")} />
      </button>
      {!open && summary.firstFailure && (
        <button
          type="button"
          data-first-failure=""
          onClick={() => setDetail(summary.firstFailure)}
          className="block rounded-sm px-1 text-left text-caption text-negative hover:underline focus-visible:outline-2 focus-visible:outline-accent"
        >
          {summary.firstFailure.title}
          {summary.firstFailure.errorMessage ? ` — ${summary.firstFailure.errorMessage}` : ""}
        </button>
      )}
      {open && (
        <ol className="space-y-1 border-l border-line pl-3" data-step-list="">
          {items.map((entry) => (
            <li key={entry.key} data-step={entry.key} data-step-status={entry.status}>
              <button
                type="button"
                onClick={() => setDetail(entry)}
                className="flex w-full items-center gap-2 rounded-sm px-1 py-0.5 text-left text-caption hover:bg-surface-2 focus-visible:outline-2 focus-visible:outline-accent"
              >
                <StatusIcon status={entry.status} />
                <span className="min-w-0 flex-1 text-ink">{entry.title}</span>
                {entry.durationMs !== undefined && <span className="font-mono text-muted">{durationText(entry.durationMs)}</span>}
                <span className="text-muted">{STEP_STATUS_LABELS[entry.status]}</span>
              </button>
            </li>
          ))}
        </ol>
      )}
      <StepDetailDialog item={detail} onClose={() => setDetail(null)} />
    </div>
  );
}
