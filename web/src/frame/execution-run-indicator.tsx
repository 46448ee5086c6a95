// The top strip's sign that a run is executing, with its progress; it leaves when none is.
import { useQuery } from "@tanstack/react-query";
import { AnimatePresence, motion } from "motion/react";
import { useEffect, useRef } from "react";
import { Link } from "react-router";
import { fadeOut, progressStep } from "@/ui/motion";
import { proposalExecutionRunsQuery } from "@/domain/runs/execution-runs";
import { isRunActive, runProgress, runScopeLabel, type ExecutionRun } from "@/domain/runs/run-texts";

export function firstActiveRun(runs: ExecutionRun[] | undefined): ExecutionRun | null {
  return runs?.find(isRunActive) ?? null;
}

function RunLink({ run }: { run: ExecutionRun }) {
  const { done, total, percent } = runProgress(run);
  // The bar grows from the last percent shown for this run.
  const shown = useRef<{ runId: string; percent: number } | null>(null);
  const previous = shown.current?.runId === run.runId ? shown.current.percent : null;
  useEffect(() => {
    shown.current = { runId: run.runId, percent };
  });
  const step = progressStep(previous, percent);
  return (
    <Link
      to="/execucoes"
      aria-label={`Executando ${done} de ${total} anúncios — abrir a fila de execução`}
      title={runScopeLabel(run.scope)}
      className="flex h-8 items-center gap-2 rounded-sm px-2 text-caption text-ink hover:bg-surface-2 focus-visible:outline-2 focus-visible:outline-accent"
    >
      <span aria-hidden="true" className="size-2 rounded-full bg-accent" />
      <span>
        Executando {done} de {total}
      </span>
      <span aria-hidden="true" className="hidden h-1 w-16 overflow-hidden rounded-full bg-surface-2 md:block">
        <motion.span
          key={run.runId}
          data-run-bar=""
          className="block h-full bg-accent"
          initial={step.initial}
          animate={step.animate}
          transition={step.transition}
        />
      </span>
    </Link>
  );
}

export function ExecutionRunIndicator() {
  const { data } = useQuery(proposalExecutionRunsQuery());
  const run = firstActiveRun(data);
  const leave = fadeOut();
  return (
    <AnimatePresence>
      {run && (
        <motion.div key="execution-run" data-run-indicator={run.runId} {...leave}>
          <RunLink run={run} />
        </motion.div>
      )}
    </AnimatePresence>
  );
}
