// The approved queue: a table of what waits for execution and, under each row, its card. An
// interrupted proposal can only be executed again (to reconcile what stayed applied), never
// rejected; an expired one can no longer be executed.
import { useState } from "react";
import { EvidencePanel } from "@/domain/proposals/evidence-panel";
import { hasText, isProposalExpired, proposalTitle, type Proposal, type ReviewState } from "@/domain/proposals/proposal";
import { dateTimeText, riskRank, waitingText } from "@/domain/proposals/proposal-language";
import { RejectForm } from "@/domain/proposals/proposal-card";
import { ChangeLines, CompactChangeCell, ListingTarget, ProposalThumbnail, RiskBadge } from "@/domain/proposals/proposal-views";
import { APPROVED_QUEUE_ONLY } from "@/domain/proposals/proposal-queries";
import { useProposalCard } from "@/domain/proposals/use-proposal-card";
import { MISSING } from "@/ui/format/numbers";
import { DataTable, type Column } from "@/ui/table/data-table";
import { NARROW_WINDOW_QUERY, useMediaQuery } from "@/ui/table/use-media-query";
import { Button } from "@/ui/widgets/button";
import { Card } from "@/ui/widgets/card";
import { cx } from "@/ui/widgets/class-names";
import { StatusBadge } from "@/ui/widgets/status-badge";

const isInterrupted = (p: Proposal) => p.status === "execution_interrupted";
const APPROVED_START: ReviewState = { state: "approved" };

export const INTERRUPTED_NOTICE =
  'Uma tentativa anterior de executar esta proposta parou no meio: parte da alteração pode já estar aplicada no Mercado Livre. Por isso ela não pode ser rejeitada — execute de novo para reconciliar. Se decidir não executar, encerre-a em "Excluir propostas antigas", marcando "Interrompidas no meio".';
export const EXPIRED_INTERRUPTED_NOTICE =
  "Ela também já expirou, mas executar de novo continua permitido: bloquear a nova tentativa deixaria sem reconciliar algo que pode ter sido criado. Revise antes.";
export const EXPIRED_APPROVED_NOTICE =
  'Esta proposta expirou: a plataforma não vai executá-la, porque o anúncio pode ter mudado desde a aprovação — não é uma recusa do Mercado Livre. "Executar no Mercado Livre" não é oferecido. Uma proposta nova revalida o estado; "Rejeitar" a descarta; do contrário, a plataforma a encerra como expirada em até uma hora.';

function StatusBadges({ proposal, expired }: { proposal: Proposal; expired: boolean }) {
  return (
    <span className="inline-flex flex-wrap items-center gap-2">
      {isInterrupted(proposal) ? <StatusBadge tone="warning">Execução interrompida</StatusBadge> : <StatusBadge tone="accent">Aprovada</StatusBadge>}
      <RiskBadge risk={proposal.riskLevel} expired={expired} />
    </span>
  );
}

function timingText(proposal: Proposal, now: number, expired: boolean): string {
  const waiting = waitingText(proposal.approvedAt, now);
  return expired ? `${waiting} · expirou em ${dateTimeText(proposal.expiresAt)}` : waiting;
}

export interface ApprovedCardProps {
  proposal: Proposal;
  now: number;
  onEngage: (proposal: Proposal) => void;
  onSettled: () => void;
  onDismiss: (proposalId: string) => void;
}

export function ApprovedCard({ proposal, now, onEngage, onSettled, onDismiss }: ApprovedCardProps) {
  // In this queue a proposal passed approval, whatever status it came with.
  const { flow, actions, busy, start, reject, rejection } = useProposalCard(
    proposal,
    { onEngage, onSettled, onDismiss, queues: APPROVED_QUEUE_ONLY },
    APPROVED_START,
  );
  const { category, setCategory, reason, setReason, formError } = rejection;
  const expired = isProposalExpired(proposal, now);
  const interrupted = isInterrupted(proposal);
  const review = flow.review.state;
  const awaiting = review === "approved";
  const title = proposalTitle(proposal);

  return (
    <Card
      as="article"
      kind="grade"
      aria-label={title}
      data-approved-card={proposal.id}
      data-review={review}
      data-step={flow.step}
      data-expired={expired ? "" : undefined}
      className="space-y-3"
    >
      <StatusBadges proposal={proposal} expired={expired} />
      <header className="flex items-start gap-3">
        <ProposalThumbnail url={proposal.targetThumbnailUrl} alt={title} />
        <div className="min-w-0 flex-1 space-y-1">
          <h3 className="line-clamp-2 text-body font-semibold text-ink">{title}</h3>
          <p className="text-caption text-muted">
            {proposal.accountName ?? MISSING}
            {" · "}
            <span className={cx(expired && "text-negative")} data-timing="">
              {timingText(proposal, now, expired)}
            </span>
          </p>
        </div>
      </header>
      <ChangeLines kind={proposal.operationType} requestedChange={proposal.requestedChange} previousValues={proposal.previousValues} />
      {hasText(proposal.rationale) && <p className="line-clamp-2 text-body text-muted">{proposal.rationale}</p>}

      {awaiting && interrupted && (
        <div data-notice="interrupted" className="space-y-2 rounded-sm border border-warning p-3 text-body text-warning">
          <p>{INTERRUPTED_NOTICE}</p>
          {expired && <p>{EXPIRED_INTERRUPTED_NOTICE}</p>}
        </div>
      )}
      {awaiting && !interrupted && expired && (
        <p data-notice="expired" className="rounded-sm border border-negative p-3 text-body text-negative">
          {EXPIRED_APPROVED_NOTICE}
        </p>
      )}
      {review === "executed" && (
        <div data-review-panel="executed" className="space-y-2 rounded-sm border border-positive p-3">
          <StatusBadge tone="positive">Executada</StatusBadge>
          <p className="text-body text-ink">A alteração foi aplicada no Mercado Livre.</p>
          <EvidencePanel evidence={flow.review.state === "executed" ? flow.review.result : {}} />
        </div>
      )}
      {review === "rejected" && (
        <div data-review-panel="rejected" className="space-y-1 rounded-sm border border-line p-3">
          <StatusBadge tone="neutral">Rejeitada</StatusBadge>
          <p className="text-body text-ink">A proposta foi rejeitada e sai da lista.</p>
        </div>
      )}
      {flow.error && (
        <p role="alert" data-card-error="" className="rounded-sm border border-negative p-3 text-body text-negative">
          {flow.error}
        </p>
      )}

      {flow.step === "idle" && (
        <div data-card-step="idle" className="flex flex-wrap items-center gap-2">
          {awaiting && (interrupted || !expired) && (
            <Button size="sm" disabled={busy} onClick={() => start("confirm-execute")}>
              Executar no Mercado Livre
            </Button>
          )}
          {awaiting && !interrupted && (
            <Button size="sm" variant="unselected" disabled={busy} onClick={() => start("reject")}>
              Rejeitar
            </Button>
          )}
          {!awaiting && (
            <Button size="sm" variant="unselected" disabled={busy} onClick={actions.dismiss}>
              Concluir
            </Button>
          )}
        </div>
      )}
      {flow.step === "confirm-execute" && (
        <div data-card-step="confirm-execute" className="space-y-3 rounded-sm bg-surface-2 p-3">
          <p className="text-body text-ink">
            Este é o clique que altera a conta real no Mercado Livre. A ação é aplicada de imediato e não tem desfazer automático. Confirmar execução?
          </p>
          <div className="flex flex-wrap justify-end gap-3">
            <Button variant="ghost" disabled={busy} onClick={() => start("idle")}>
              Cancelar
            </Button>
            <Button disabled={busy} onClick={actions.execute}>
              {busy ? "Executando…" : "Confirmar execução"}
            </Button>
          </div>
        </div>
      )}
      {flow.step === "reject" && (
        <RejectForm
          proposalId={proposal.id}
          category={category}
          reason={reason}
          error={formError}
          busy={busy}
          onCategory={setCategory}
          onReason={setReason}
          onCancel={() => start("idle")}
          onConfirm={reject}
        />
      )}
    </Card>
  );
}

export interface ApprovedTableProps {
  proposals: readonly Proposal[];
  now: number;
  onEngage: (proposal: Proposal) => void;
  onSettled: () => void;
  onDismiss: (proposalId: string) => void;
}

export function ApprovedTable({ proposals, now, onEngage, onSettled, onDismiss }: ApprovedTableProps) {
  const narrow = useMediaQuery(NARROW_WINDOW_QUERY);
  const [expanded, setExpanded] = useState<ReadonlySet<string>>(() => new Set());
  const toggle = (id: string) =>
    setExpanded((current) => {
      const next = new Set(current);
      if (!next.delete(id)) next.add(id);
      return next;
    });
  const card = (p: Proposal) => <ApprovedCard key={p.id} proposal={p} now={now} onEngage={onEngage} onSettled={onSettled} onDismiss={onDismiss} />;
  const reviewButton = (p: Proposal) => (
    <Button size="sm" variant="unselected" aria-expanded={expanded.has(p.id)} onClick={() => toggle(p.id)}>
      {expanded.has(p.id) ? "Fechar" : "Revisar"}
    </Button>
  );
  const waiting = (p: Proposal) => {
    const expired = isProposalExpired(p, now);
    return (
      <span
        title={expired ? `expirou em ${dateTimeText(p.expiresAt)}` : dateTimeText(p.expiresAt)}
        className={cx("text-caption whitespace-nowrap", expired ? "text-negative" : "text-ink")}
      >
        {waitingText(p.approvedAt, now)}
      </span>
    );
  };
  const columns: Column<Proposal>[] = [
    {
      key: "listing",
      header: "Anúncio",
      cell: (p) => (
        <div data-approved-row={p.id}>
          <ListingTarget targetId={p.targetId} title={p.targetTitle} thumbnailUrl={p.targetThumbnailUrl} link />
        </div>
      ),
      sort: (p) => proposalTitle(p),
    },
    {
      key: "account",
      header: "Conta",
      cell: (p) => <span className="text-caption text-ink">{p.accountName ?? MISSING}</span>,
      sort: (p) => p.accountName ?? null,
    },
    { key: "change", header: "Mudança", cell: (p) => <CompactChangeCell kind={p.operationType} requestedChange={p.requestedChange} previousValues={p.previousValues} /> },
    {
      key: "rationale",
      header: "Justificativa",
      cell: (p) => (
        <p className="max-w-[24ch] truncate text-caption text-muted" title={p.rationale}>
          {p.rationale}
        </p>
      ),
    },
    { key: "risk", header: "Risco", cell: (p) => <StatusBadges proposal={p} expired={isProposalExpired(p, now)} />, sort: (p) => riskRank(p.riskLevel) },
    {
      key: "waiting",
      header: "Aguardando há",
      cell: waiting,
      sort: (p) => {
        const at = Date.parse(p.approvedAt ?? "");
        return Number.isFinite(at) ? at : null;
      },
    },
    { key: "actions", header: "", cell: reviewButton, align: "right" },
  ];
  return (
    <DataTable
      columns={columns}
      rows={[...proposals]}
      rowKey={(p) => p.id}
      minWidthClassName="min-w-[820px]"
      emptyState={{ title: "Nenhuma proposta aprovada aguardando execução" }}
      initialSort={{ key: "waiting", direction: "asc" }}
      renderRowDetail={narrow ? undefined : card}
      isRowExpanded={(p) => expanded.has(p.id)}
      mobileRow={(p) => (
        <div data-stacked-approved={p.id} className="space-y-2">
          <ListingTarget targetId={p.targetId} title={p.targetTitle} thumbnailUrl={p.targetThumbnailUrl} />
          <p className="text-caption text-ink">{p.accountName ?? MISSING}</p>
          <StatusBadges proposal={p} expired={isProposalExpired(p, now)} />
          {waiting(p)}
          {reviewButton(p)}
          {expanded.has(p.id) && card(p)}
        </div>
      )}
    />
  );
}
