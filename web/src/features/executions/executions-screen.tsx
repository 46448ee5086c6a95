// "Execuções": the recent runs and the one being followed, polled while it works; from here a
// new run can be put in the queue.
import { useQuery } from "@tanstack/react-query";
import { useState } from "react";
import { EnqueueDialog } from "@/domain/runs/enqueue-dialog";
import { proposalExecutionRunQuery, proposalExecutionRunRowsQuery } from "@/domain/runs/execution-runs";
import type { RunSummary } from "@/domain/runs/run-answers";
import { runPhase, runPhaseLabel, runPhaseTone, runProgressText, runScopeLabel } from "@/domain/runs/run-texts";
import { SectionBoundary } from "@/ui/error-boundary";
import { formatDateTime } from "@/ui/format/dates";
import { QueryState } from "@/ui/query-state";
import { Button } from "@/ui/widgets/button";
import { cx } from "@/ui/widgets/class-names";
import { LeftOutNote } from "@/ui/widgets/left-out-note";
import { PageHeader } from "@/ui/widgets/page-header";
import { StatusBadge } from "@/ui/widgets/status-badge";
import { RunDetail } from "./run-detail";
import { selectedRunId } from "./selected-run";

interface RunListProps {
  runs: readonly RunSummary[];
  // Runs the list held without an id.
  leftOut: number;
  selected: string | null;
  onSelect: (runId: string) => void;
}

function RunList({ runs, leftOut, selected, onSelect }: RunListProps) {
  return (
    <nav aria-label="Disparos recentes" className="flex flex-col gap-2" data-run-list="">
      <h2 className="text-label text-muted uppercase">Disparos recentes</h2>
      {runs.map((run) => {
        const current = run.runId === selected;
        return (
          <button
            key={run.runId}
            type="button"
            aria-current={current ? "true" : undefined}
            data-run={run.runId}
            onClick={() => onSelect(run.runId)}
            className={cx(
              "flex flex-col gap-1 rounded-md border p-3 text-left focus-visible:outline-2 focus-visible:outline-accent",
              current ? "border-accent bg-accent/10" : "border-line hover:bg-surface-2",
            )}
          >
            <span className="flex items-start justify-between gap-2">
              <span className="min-w-0 text-body font-semibold text-ink">{runScopeLabel(run.scope)}</span>
              <StatusBadge tone={runPhaseTone(run)}>{runPhaseLabel(runPhase(run))}</StatusBadge>
            </span>
            <span className="font-mono text-caption text-muted">{`${runProgressText(run)} · ${formatDateTime(run.createdAt)}`}</span>
          </button>
        );
      })}
      <LeftOutNote count={leftOut} />
    </nav>
  );
}

function SelectedRun({ runId }: { runId: string }) {
  const run = useQuery(proposalExecutionRunQuery(runId));
  return (
    <QueryState query={run} loadingLabel="Carregando o disparo…" emptyTitle="Disparo não encontrado">
      {(data) => <RunDetail run={data} />}
    </QueryState>
  );
}

export function ExecutionsScreen() {
  const [picked, setPicked] = useState<string | null>(null);
  const [enqueueOpen, setEnqueueOpen] = useState(false);
  const runs = useQuery(proposalExecutionRunRowsQuery());
  const enqueueButton = <Button onClick={() => setEnqueueOpen(true)}>Executar propostas aprovadas</Button>;

  return (
    <div className="flex flex-col gap-6" data-screen="execucoes">
      <PageHeader
        title="Execuções"
        description="Cada disparo executa uma lista de anúncios, um por vez. Pode sair desta tela: o trabalho continua e você encontra tudo aqui quando voltar."
        actions={enqueueButton}
        helpTopic="propostas"
      />
      {/* A run just put in the queue is followed even before the list knows it. */}
      <QueryState
        query={runs}
        isEmpty={(list) => selectedRunId(picked, list.rows) === null && list.leftOut === 0}
        loadingLabel="Carregando disparos…"
        emptyTitle="Nenhum disparo ainda"
        emptyDescription="Um disparo aparece aqui quando você manda executar propostas já aprovadas — por lote, por cliente ou as que escolher. Enquanto ele roda você pode usar o app normalmente."
        emptyAction={enqueueButton}
      >
        {(list) => {
          const selected = selectedRunId(picked, list.rows);
          return (
            <div className="grid gap-6 md:grid-cols-[18rem_minmax(0,1fr)]">
              <SectionBoundary>
                <RunList runs={list.rows} leftOut={list.leftOut} selected={selected} onSelect={setPicked} />
              </SectionBoundary>
              {selected ? <SelectedRun runId={selected} /> : null}
            </div>
          );
        }}
      </QueryState>
      <EnqueueDialog
        open={enqueueOpen}
        onClose={() => setEnqueueOpen(false)}
        onEnqueued={(run) => {
          setPicked(run.runId);
          setEnqueueOpen(false);
        }}
      />
    </div>
  );
}
