// One run as it goes: its summary and progress, stopping what has not started, why items failed,
// and every listing in the run.
import { useMutation, useQueryClient } from "@tanstack/react-query";
import { useState } from "react";
import { reads } from "@/api/answer";
import { panelApi } from "@/api/panel";
import { toast } from "@/core/toasts";
import { ListingTarget, RiskBadge } from "@/domain/proposals/proposal-views";
import { kindSentence } from "@/domain/proposals/proposal-language";
import { runKeys } from "@/domain/runs/keys";
import { CancelAnswer, type FailureGroup, type RunDetail as Run, type RunItemRow } from "@/domain/runs/run-answers";
import {
  accountListingCount,
  canCancelRun,
  countOf,
  countText,
  cancelRunQuestion,
  cancelRunResult,
  itemStateLabel,
  itemStateTone,
  orderedRunItems,
  runPhase,
  runPhaseLabel,
  runPhaseTone,
  runPercentText,
  runProgress,
  runProgressText,
  runScopeLabel,
  runSentence,
  splitRunError,
} from "@/domain/runs/run-texts";
import { SectionBoundary } from "@/ui/error-boundary";
import { formatDateTime } from "@/ui/format/dates";
import { MISSING } from "@/ui/format/numbers";
import { Button } from "@/ui/widgets/button";
import { Card, CardTitle } from "@/ui/widgets/card";
import { LeftOutNote } from "@/ui/widgets/left-out-note";
import { StatusBadge } from "@/ui/widgets/status-badge";
import { failureSummary } from "./selected-run";

function StopQueue({ run }: { run: Run }) {
  const client = useQueryClient();
  const [asking, setAsking] = useState(false);
  const [result, setResult] = useState<string | null>(null);
  const stop = useMutation({
    mutationFn: () => panelApi.cancelProposalExecutionRun(run.runId).then(reads(CancelAnswer)),
    meta: { errorSubject: "Não foi possível parar o disparo" },
    // An answer that could not be read may follow a stop that happened: the run is asked again.
    onSettled: () => {
      void client.invalidateQueries({ queryKey: runKeys.run(run.runId) });
      void client.invalidateQueries({ queryKey: runKeys.list() });
    },
    onSuccess: ({ cancelled }) => {
      // Without the count the stop is confirmed, and nothing is said of how many left the queue.
      const text = cancelled === undefined ? null : cancelRunResult(cancelled);
      toast.success("Fila interrompida.", text ?? undefined);
      setResult(text);
      setAsking(false);
    },
  });
  return (
    <div className="flex flex-col gap-2" data-stop-queue="">
      {result ? (
        <p className="text-body text-ink" data-stop-result="">
          {result}
        </p>
      ) : null}
      {canCancelRun(run) && !asking ? (
        <div>
          <Button variant="secondary" onClick={() => setAsking(true)}>
            Parar o que ainda não começou
          </Button>
        </div>
      ) : null}
      {asking ? (
        <div role="group" aria-label="Parar a fila" className="flex flex-col gap-3 rounded-md border border-line p-3" data-stop-question="">
          <p className="text-body text-ink">{cancelRunQuestion(run)}</p>
          <div className="flex gap-3">
            <Button variant="secondary" disabled={stop.isPending} onClick={() => setAsking(false)}>
              Voltar
            </Button>
            <Button variant="destructive" disabled={stop.isPending} onClick={() => stop.mutate()}>
              {stop.isPending ? "Parando…" : "Parar a fila"}
            </Button>
          </div>
        </div>
      ) : null}
    </div>
  );
}

function FailureReasons({ groups, leftOut }: { groups: readonly FailureGroup[]; leftOut: number }) {
  if (groups.length === 0 && leftOut === 0) return null;
  return (
    <section className="flex flex-col gap-2" data-failure-reasons="">
      <h3 className="text-heading text-ink">Por que falharam</h3>
      <p className="text-body text-muted">{failureSummary(groups)}</p>
      <ul className="flex flex-col gap-2">
        {groups.map((group, index) => {
          const { text, responsibility } = splitRunError(group.reason ?? "");
          return (
            <li key={index} className="flex items-start justify-between gap-3 rounded-md border border-line p-3" data-failure-group="">
              <div className="min-w-0">
                <p className="text-body text-ink">{text || MISSING}</p>
                {responsibility ? <p className="text-caption text-muted">{`Origem: ${responsibility}`}</p> : null}
              </div>
              <StatusBadge tone="negative">{group.count === undefined ? MISSING : accountListingCount(group.count)}</StatusBadge>
            </li>
          );
        })}
      </ul>
      <LeftOutNote count={leftOut} />
    </section>
  );
}

function ItemRow({ item }: { item: RunItemRow }) {
  const sentence = kindSentence(item.operationType);
  return (
    <li className="flex flex-col gap-1 border-b border-line py-3 last:border-b-0" data-run-item={item.proposalId ?? item.position} data-state={item.state}>
      <div className="flex flex-wrap items-start justify-between gap-3">
        <ListingTarget targetId={item.targetId} title={item.targetTitle} thumbnailUrl={item.targetThumbnailUrl} />
        <div className="flex flex-wrap items-center gap-2">
          {item.riskLevel && item.riskLevel !== "normal" ? <RiskBadge risk={item.riskLevel} /> : null}
          <StatusBadge tone={itemStateTone(item.state)}>{itemStateLabel(item.state)}</StatusBadge>
          <span className="font-mono text-caption text-muted">{item.position === undefined ? MISSING : `#${item.position}`}</span>
        </div>
      </div>
      <p className="text-caption text-muted">
        {sentence.known ? sentence.text : item.operationType}
        {item.accountName ? ` · ${item.accountName}` : ""}
      </p>
      {item.error ? <p className="text-caption text-negative">{item.error}</p> : null}
    </li>
  );
}

function RunItems({ items, leftOut }: { items: readonly RunItemRow[]; leftOut: number }) {
  const [showAll, setShowAll] = useState(false);
  const { shown, hidden } = orderedRunItems(items, showAll);
  if (items.length === 0 && leftOut === 0) return null;
  return (
    <section className="flex flex-col gap-2" data-run-items="">
      <h3 className="text-heading text-ink">Anúncio por anúncio</h3>
      <ul className="flex flex-col">
        {shown.map((item, index) => (
          <ItemRow key={`${item.proposalId ?? ""}-${item.position ?? ""}-${index}`} item={item} />
        ))}
      </ul>
      {hidden > 0 ? (
        <div>
          <Button variant="secondary" onClick={() => setShowAll(true)}>{`Ver os ${hidden} anúncios restantes`}</Button>
        </div>
      ) : null}
      <LeftOutNote count={leftOut} />
    </section>
  );
}

export function RunDetail({ run }: { run: Run }) {
  const phase = runPhase(run);
  const progress = runProgress(run);
  const c = run.counts ?? {};
  const finished = (phase === "finished" || phase === "nothing_executed") && run.finishedAt;
  return (
    <div className="flex flex-col gap-4" data-run-detail={run.runId}>
      <Card className="flex flex-col gap-3">
        <div className="flex flex-wrap items-start justify-between gap-3">
          <div className="min-w-0">
            <CardTitle>{runScopeLabel(run.scope)}</CardTitle>
            <p className="text-body text-muted" data-run-sentence="">
              {runSentence(run)}
            </p>
          </div>
          <StatusBadge tone={runPhaseTone(run)}>{runPhaseLabel(phase)}</StatusBadge>
        </div>
        <div className="flex items-center justify-between font-mono text-caption text-muted">
          <span>{runProgressText(run)}</span>
          <span>{runPercentText(run)}</span>
        </div>
        <progress className="h-2 w-full accent-accent" max={100} value={progress.percent} aria-label="Anúncios já processados neste disparo" />
        <div className="flex flex-wrap gap-2" data-run-counts="">
          <StatusBadge tone="neutral">{`${countText(c.queued)} na fila`}</StatusBadge>
          <StatusBadge tone="positive">{`${countText(c.done)} feitos`}</StatusBadge>
          {countOf(c.failed) > 0 ? <StatusBadge tone="negative">{`${countOf(c.failed)} falharam`}</StatusBadge> : null}
          {countOf(c.cancelled) > 0 ? <StatusBadge tone="neutral">{`${countOf(c.cancelled)} cancelados`}</StatusBadge> : null}
        </div>
        <StopQueue run={run} />
        {finished ? <p className="text-caption text-muted">{`Terminou em ${formatDateTime(run.finishedAt)}`}</p> : null}
      </Card>
      <SectionBoundary>
        <FailureReasons groups={run.failedByReason.rows} leftOut={run.failedByReason.leftOut} />
      </SectionBoundary>
      <SectionBoundary>
        <RunItems items={run.items.rows} leftOut={run.items.leftOut} />
      </SectionBoundary>
    </div>
  );
}
