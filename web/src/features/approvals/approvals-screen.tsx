// "Aprovações": the approval queue of every client account. Nothing reaches a marketplace account
// without an approval and an execution here; below, what the signal engine found and could not
// yet turn into a proposal. Each queue loads and fails alone.
import { useQuery, type UseQueryResult } from "@tanstack/react-query";
import { useState, type ReactNode } from "react";
import { Link, useNavigate } from "react-router";
import type { Rows } from "@/api/answer";
import type { CaseSummary } from "@/domain/cases/case";
import { CaseCard, DueLine } from "@/domain/cases/case-card";
import { casePath } from "@/domain/cases/case-path";
import { casePriorityLabel, caseSourceLabel } from "@/domain/cases/case-labels";
import { ApproveSelectedDialog } from "@/domain/proposals/approve-selected-dialog";
import { useEngagedProposals } from "@/domain/proposals/engaged-proposals";
import { isProposalExpired, type Proposal } from "@/domain/proposals/proposal";
import { APPROVED_QUEUE_ONLY, approvedProposalRowsQuery, pendingProposalRowsQuery } from "@/domain/proposals/proposal-queries";
import { PendingProposalsTable } from "@/domain/proposals/pending-table";
import { useNow } from "@/domain/proposals/use-now";
import { EnqueueDialog } from "@/domain/runs/enqueue-dialog";
import { SectionBoundary } from "@/ui/error-boundary";
import { QueryStatePlaceholder } from "@/ui/query-state";
import { Button } from "@/ui/widgets/button";
import { Card } from "@/ui/widgets/card";
import { cx } from "@/ui/widgets/class-names";
import { LeftOutNote } from "@/ui/widgets/left-out-note";
import { PageHeader } from "@/ui/widgets/page-header";
import { SkeletonCardStack, SkeletonTable } from "@/ui/widgets/skeletons";
import { StatusBadge } from "@/ui/widgets/status-badge";
import {
  approvedLegend,
  CASES_LEGEND,
  COUNT_REASONS,
  expiredApprovedCount,
  expiredPendingCount,
  highRiskCount,
  highRiskLegend,
  pendingLegend,
  queueCount,
  tabBadge,
  visibleApproved,
  withoutProposal,
  type ListState,
  type QueueCount,
} from "./approvals-rules";
import { openCasesQuery, verificationsQuery } from "./approvals-queries";
import { ApprovedTable } from "./approved-queue";
import { ApproveAllDialog, ExecuteAllDialog } from "./bulk-dialogs";
import { CleanupDialog } from "./cleanup-dialog";
import { ResultsSection } from "./results-tab";

type Tab = "pending" | "approved" | "results" | "cases";
type Dialog = "approve-all" | "execute-all" | "enqueue" | "cleanup" | "approve-selected" | null;

const TABS: { key: Tab; label: string }[] = [
  { key: "pending", label: "Pendentes" },
  { key: "approved", label: "Aguardando execução" },
  { key: "results", label: "Resultados" },
  { key: "cases", label: "Sem proposta" },
];

const CASES_SHOWN = 5;

// What the request returned counts against its limit, the rows left out included.
const fetchedOf = (data: readonly unknown[] | Rows<unknown> | undefined) =>
  data === undefined ? 0 : "rows" in data ? data.rows.length + data.leftOut : data.length;

const listState = (query: UseQueryResult<readonly unknown[] | Rows<unknown>>): ListState => ({
  loading: query.isPending,
  failed: query.isError,
  fetched: fetchedOf(query.data),
});

function StripCard({ label, count, legend }: { label: string; count: QueueCount; legend: string }) {
  return (
    <Card kind="grade" density="compact" data-strip={label} className="space-y-1">
      <p className="text-label text-muted uppercase">{label}</p>
      {count.kind === "unmeasured" ? (
        <>
          <p className="text-title text-unmeasured-ink italic">não medido</p>
          <p className="text-caption text-muted">{count.reason}</p>
        </>
      ) : (
        <>
          {count.kind === "atLeast" && <p className="text-caption text-muted">pelo menos</p>}
          <p className="font-mono text-title text-ink">{count.kind === "loading" ? "" : count.count}</p>
          {count.kind === "atLeast" && <p className="text-caption text-muted">{count.reason}</p>}
          <p className="text-caption text-muted">{legend}</p>
        </>
      )}
    </Card>
  );
}

function Rail({ query, cases, now }: { query: UseQueryResult<CaseSummary[]>; cases: CaseSummary[]; now: number }) {
  if (query.isError) return null;
  const first = cases[0];
  return (
    <aside aria-label="Prioridade agora" className="space-y-2" data-rail="">
      <h2 className="text-label text-muted uppercase">Prioridade agora</h2>
      {query.isPending ? (
        <SkeletonCardStack cards={1} lines={3} />
      ) : !first ? (
        <p className="text-body text-muted">Nenhuma tratativa aberta sem proposta agora.</p>
      ) : (
        <Card kind="grade" density="compact" className="space-y-2" data-rail-case={first.id}>
          <div className="flex flex-wrap items-start justify-between gap-2">
            <h3 className="text-body font-semibold text-ink">{first.title}</h3>
            <StatusBadge tone={casePriorityLabel(first.priority).tone}>{casePriorityLabel(first.priority).label}</StatusBadge>
          </div>
          <p className="text-caption text-muted">{first.accountName}</p>
          {first.summary && <p className="text-body text-ink">{first.summary}</p>}
          <p className="text-caption text-muted">{`Origem: ${caseSourceLabel(first.sourceType)}`}</p>
          <p className="text-caption text-muted">
            <DueLine dueAt={first.dueAt} status={first.status} now={now} />
          </p>
          <Link
            to={casePath(first.id)}
            className="inline-block rounded-sm bg-accent px-3 py-1.5 text-body font-semibold text-on-accent focus-visible:outline-2 focus-visible:outline-accent"
          >
            Abrir a tratativa
          </Link>
        </Card>
      )}
    </aside>
  );
}

function TabLoading({ label }: { label: string }) {
  return (
    <div className="space-y-2">
      <p role="status" className="text-caption text-muted">
        {label}
      </p>
      <SkeletonTable rows={3} columns={5} />
    </div>
  );
}

export function ApprovalsScreen() {
  const navigate = useNavigate();
  const now = useNow();
  const [tab, setTab] = useState<Tab>("pending");
  const [dialog, setDialog] = useState<Dialog>(null);
  const [handedOver, setHandedOver] = useState<Proposal[]>([]);
  const pendingEngaged = useEngagedProposals();
  const approvedEngaged = useEngagedProposals(APPROVED_QUEUE_ONLY);

  const pending = useQuery(pendingProposalRowsQuery());
  const approved = useQuery(approvedProposalRowsQuery());
  const verifications = useQuery(verificationsQuery());
  const cases = useQuery(openCasesQuery());

  const pendingShown = pendingEngaged.merge(pending.data?.rows ?? []);
  const approvedShown = visibleApproved(approved.data?.rows ?? [], pendingEngaged.engaged, approvedEngaged.engaged);
  const noProposal = withoutProposal(cases.data ?? []);
  const fetchedApproved = approved.data?.rows ?? [];

  const pendingCount = queueCount(listState(pending), pendingShown.length, COUNT_REASONS.pending);
  const approvedCount = queueCount(listState(approved), approvedShown.length, COUNT_REASONS.approved);
  const highCount = queueCount(listState(pending), highRiskCount(pendingShown), COUNT_REASONS.highRisk);
  const casesCount = queueCount(listState(cases), noProposal.length, COUNT_REASONS.cases);
  const resultsCount = queueCount(listState(verifications), verifications.data?.rows.length ?? 0, COUNT_REASONS.results);
  const badges: Record<Tab, QueueCount> = { pending: pendingCount, approved: approvedCount, results: resultsCount, cases: casesCount };

  const close = () => setDialog(null);
  const actions: ReactNode = (
    <>
      {pendingShown.length > 0 && <Button onClick={() => setDialog("approve-all")}>Aprovar todas</Button>}
      {approvedShown.length > 0 && (
        <>
          <Button variant="secondary" onClick={() => setDialog("enqueue")}>
            Executar por lote
          </Button>
          <Button variant="secondary" onClick={() => setDialog("execute-all")}>
            Executar todas
          </Button>
        </>
      )}
      <Button variant="ghost" onClick={() => navigate("/execucoes")}>
        Ver execuções
      </Button>
      <Button variant="ghost" onClick={() => setDialog("cleanup")}>
        Excluir propostas antigas
      </Button>
    </>
  );

  const stripLoading = pending.isPending || approved.isPending || cases.isPending;

  return (
    <div className="flex flex-col gap-5" data-screen="propostas">
      <PageHeader
        title="Aprovações"
        description="Fila de aprovação de todas as contas — nada é escrito no Mercado Livre sem uma aprovação e uma execução humanas aqui. Abaixo, o que o motor já detectou e ainda não virou proposta."
        helpTopic="propostas"
        actions={actions}
      />
      {stripLoading ? (
        <div role="status" aria-label="Carregando os números da fila…" className="grid gap-3 sm:grid-cols-2 xl:grid-cols-4" data-strip-loading="">
          {Array.from({ length: 4 }, (_, i) => (
            <Card key={i} kind="grade" density="compact" className="h-24 animate-pulse motion-reduce:animate-none">
              <span className="sr-only">Carregando os números da fila…</span>
            </Card>
          ))}
        </div>
      ) : (
        <SectionBoundary>
          <div className="grid gap-3 sm:grid-cols-2 xl:grid-cols-4" data-status-strip="">
            <StripCard label="Pendentes" count={pendingCount} legend={pendingLegend(expiredPendingCount(pendingShown, now))} />
            <StripCard label="Aguardando execução" count={approvedCount} legend={approvedLegend(expiredApprovedCount(approvedShown, now))} />
            <StripCard label="Alto risco" count={highCount} legend={highRiskLegend(highRiskCount(pendingShown), pendingShown.length)} />
            <StripCard label="Sem proposta" count={casesCount} legend={CASES_LEGEND} />
          </div>
        </SectionBoundary>
      )}

      <div className="grid gap-5 xl:grid-cols-[minmax(0,1fr)_20rem]">
        <section className="min-w-0 space-y-4" aria-label="Situação da fila">
          <h2 className="sr-only">Situação da fila</h2>
          <div role="tablist" aria-label="Situação da fila" className="flex flex-wrap gap-1 border-b border-line">
            {TABS.map((t) => {
              const badge = tabBadge(badges[t.key]);
              return (
                <button
                  key={t.key}
                  type="button"
                  role="tab"
                  id={`propostas-tab-${t.key}`}
                  aria-controls={`propostas-panel-${t.key}`}
                  aria-selected={tab === t.key}
                  data-tab={t.key}
                  onClick={() => setTab(t.key)}
                  className={cx(
                    "-mb-px flex items-center gap-2 border-b-2 px-3 py-2 text-body focus-visible:outline-2 focus-visible:outline-accent",
                    tab === t.key ? "border-accent font-semibold text-ink" : "border-transparent text-muted hover:text-ink",
                  )}
                >
                  {t.label}
                  {badge && (
                    <span data-tab-badge="" className={cx("rounded-full bg-surface-2 px-2 font-mono text-caption", badge.muted ? "text-muted italic" : "text-ink")}>
                      {badge.text}
                    </span>
                  )}
                </button>
              );
            })}
          </div>

          <div role="tabpanel" id="propostas-panel-pending" aria-labelledby="propostas-tab-pending" hidden={tab !== "pending"}>
            {pending.isPending ? (
              <TabLoading label="Carregando propostas pendentes…" />
            ) : pending.isError ? (
              <QueryStatePlaceholder state="error" error={pending.error} emptyTitle="" />
            ) : (
              <SectionBoundary>
                <PendingProposalsTable
                  proposals={pendingShown}
                  engagedIds={pendingEngaged.engagedIds}
                  onEngage={pendingEngaged.onEngage}
                  onSettled={pendingEngaged.onSettled}
                  onDismiss={pendingEngaged.onDismiss}
                  onRequestApproveSelected={(chosen) => {
                    setHandedOver(chosen);
                    setDialog("approve-selected");
                  }}
                />
                <LeftOutNote count={pending.data.leftOut} />
              </SectionBoundary>
            )}
          </div>

          <div role="tabpanel" id="propostas-panel-approved" aria-labelledby="propostas-tab-approved" hidden={tab !== "approved"}>
            {(approved.isPending || approved.isError || approvedShown.length > 0 || (approved.data?.leftOut ?? 0) > 0) && (
              <div className="space-y-3" data-approved-queue="">
                <h3 className="text-heading text-ink">Aprovadas — aguardando execução</h3>
                {approved.isPending ? (
                  <TabLoading label="Carregando propostas aprovadas…" />
                ) : approved.isError ? (
                  <QueryStatePlaceholder state="error" error={approved.error} emptyTitle="" />
                ) : (
                  <SectionBoundary>
                    <ApprovedTable
                      proposals={approvedShown}
                      now={now}
                      onEngage={approvedEngaged.onEngage}
                      onSettled={approvedEngaged.onSettled}
                      onDismiss={approvedEngaged.onDismiss}
                    />
                    <LeftOutNote count={approved.data.leftOut} />
                  </SectionBoundary>
                )}
              </div>
            )}
          </div>

          <div role="tabpanel" id="propostas-panel-results" aria-labelledby="propostas-tab-results" hidden={tab !== "results"}>
            <SectionBoundary>
              <ResultsSection query={verifications} />
            </SectionBoundary>
          </div>

          <div role="tabpanel" id="propostas-panel-cases" aria-labelledby="propostas-tab-cases" hidden={tab !== "cases"}>
            <section className="space-y-3" data-no-proposal="">
              <div>
                <h3 className="text-heading text-ink">Detectado, ainda sem proposta</h3>
                <p className="text-body text-muted">
                  O motor de sinais achou isto sozinho e ainda não conseguiu montar uma proposta — abra o caso para revisar e propor uma ação.
                </p>
              </div>
              {cases.isPending ? (
                <SkeletonCardStack cards={2} />
              ) : cases.isError ? (
                <QueryStatePlaceholder state="error" error={cases.error} emptyTitle="" />
              ) : noProposal.length === 0 ? (
                <QueryStatePlaceholder
                  state="empty"
                  error={null}
                  emptyTitle="Nada novo sem tratativa agora"
                  emptyDescription="Todo caso aberto no momento já tem uma proposta vinculada ou já está em tratativa."
                />
              ) : (
                <SectionBoundary>
                  <div className="grid gap-3 lg:grid-cols-2">
                    {noProposal.slice(0, CASES_SHOWN).map((c) => (
                      <CaseCard key={c.id} item={c} now={now} />
                    ))}
                  </div>
                  <Link to="/sinais" className="text-body text-accent-ink hover:underline">
                    ver todos os sinais →
                  </Link>
                </SectionBoundary>
              )}
            </section>
          </div>
        </section>
        <SectionBoundary>
          <Rail query={cases} cases={noProposal} now={now} />
        </SectionBoundary>
      </div>

      {/* The server approves and executes what its queue holds, the rows left out here included. */}
      <ApproveAllDialog open={dialog === "approve-all"} count={fetchedOf(pending.data)} onClose={close} />
      <ExecuteAllDialog
        open={dialog === "execute-all"}
        count={fetchedOf(approved.data)}
        expired={fetchedApproved.filter((p) => isProposalExpired(p, now)).length}
        onClose={close}
      />
      <CleanupDialog open={dialog === "cleanup"} onClose={close} />
      <EnqueueDialog open={dialog === "enqueue"} onClose={close} onEnqueued={() => navigate("/execucoes")} />
      <ApproveSelectedDialog open={dialog === "approve-selected"} proposals={handedOver} onClose={close} />
    </div>
  );
}
