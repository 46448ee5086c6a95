// One proposal under review: what it changes and why, and its steps — approve, execute on the
// marketplace, reject with a category and reason, delete. Approving does not change the account;
// executing does, at once. While any of its requests runs, every button waits.
import { useState } from "react";
import { useNavigate } from "react-router";
import type { ChatSearch } from "@/domain/labels/chat-drafts";
import { MISSING } from "@/ui/format/numbers";
import { Button } from "@/ui/widgets/button";
import { Card } from "@/ui/widgets/card";
import { cx } from "@/ui/widgets/class-names";
import { Textarea } from "@/ui/widgets/fields";
import { StatusBadge } from "@/ui/widgets/status-badge";
import { AutonomyPolicyDialog } from "./autonomy-policy-dialog";
import { EvidencePanel } from "./evidence-panel";
import { hasText, hasTitle, isProposalExpired, proposalTitle, type CardStep, type Proposal, type ReviewState } from "./proposal";
import {
  allowedActions,
  awaitingOthersText,
  dateTimeText,
  expiryText,
  offersAutonomy,
  REJECTION_CATEGORIES,
  REJECTION_REASON_MAX,
  rejectionCounter,
  technicalRows,
} from "./proposal-language";
import { ChangeLines, ProposalThumbnail, RiskBadge } from "./proposal-views";
import { useNow } from "./use-now";
import { useProposalCard } from "./use-proposal-card";

// The chat opens a new conversation about this proposal.
export function askAiPath(proposalId: string): string {
  const search: Required<Pick<ChatSearch, "originProposalId">> = { originProposalId: proposalId };
  return `/chat?${new URLSearchParams(search).toString()}`;
}

export const EXPIRED_NOTICE = "Proposta expirada — as ações estão desabilitadas. Gere uma nova para revalidar o estado.";

export interface ProposalCardProps {
  proposal: Proposal;
  // Called just before any request starts.
  onEngage?: (proposal: Proposal) => void;
  // Called after any request ends, whatever its outcome.
  onSettled?: () => void;
  // "Concluir", or after a delete.
  onDismiss?: (proposalId: string) => void;
  // A fixed clock for expiry; the current time otherwise.
  now?: number;
}

function ReviewPanel({ review }: { review: ReviewState }) {
  switch (review.state) {
    case "pending":
      return null;
    case "awaiting_others":
      return (
        <p data-review-panel="awaiting_others" className="text-body text-ink">
          {awaitingOthersText(review.approvalCount, review.requiredApprovals)}
        </p>
      );
    case "approved":
      return (
        <p data-review-panel="approved" className="text-body text-ink">
          Aprovada. A alteração ainda não aconteceu no Mercado Livre — falta executar.
        </p>
      );
    case "executed":
      return (
        <div data-review-panel="executed" className="space-y-2 rounded-sm border border-positive p-3">
          <StatusBadge tone="positive">Executada</StatusBadge>
          <p className="text-body text-ink">A alteração foi aplicada no Mercado Livre.</p>
          <EvidencePanel evidence={review.result} />
        </div>
      );
    case "rejected":
      return (
        <div data-review-panel="rejected" className="space-y-1 rounded-sm border border-line p-3">
          <StatusBadge tone="neutral">Rejeitada</StatusBadge>
          <p className="text-body text-ink">A proposta foi rejeitada e sai da fila.</p>
        </div>
      );
  }
}

function TechnicalFields({ change }: { change: Proposal["requestedChange"] }) {
  const rows = technicalRows(change);
  return (
    <details data-technical-fields="">
      <summary className="cursor-pointer text-caption text-muted hover:text-ink">Ver campos técnicos</summary>
      <dl className="mt-2 grid grid-cols-[minmax(6rem,auto)_1fr] gap-x-4 gap-y-1">
        {rows.map((row, i) => (
          <div key={`${row.key}-${i}`} className="contents">
            <dt className="font-mono text-caption text-muted">{row.key}</dt>
            <dd className="font-mono text-caption break-all whitespace-pre-wrap text-ink">{row.value}</dd>
          </div>
        ))}
      </dl>
    </details>
  );
}

function Confirm({ step, text, busy, confirmLabel, busyLabel, destructive, onCancel, onConfirm }: {
  step: CardStep;
  text: string;
  busy: boolean;
  confirmLabel: string;
  busyLabel: string;
  destructive?: boolean;
  onCancel: () => void;
  onConfirm: () => void;
}) {
  return (
    <div data-card-step={step} className="space-y-3 rounded-sm bg-surface-2 p-3">
      <p className="text-body text-ink">{text}</p>
      <div className="flex flex-wrap justify-end gap-3">
        <Button variant="ghost" disabled={busy} onClick={onCancel}>
          Cancelar
        </Button>
        <Button variant={destructive ? "destructive" : "primary"} disabled={busy} onClick={onConfirm}>
          {busy ? busyLabel : confirmLabel}
        </Button>
      </div>
    </div>
  );
}

export function ProposalCard({ proposal, onEngage, onSettled, onDismiss, now: fixedNow }: ProposalCardProps) {
  const now = useNow(fixedNow);
  const navigate = useNavigate();
  const { flow, actions, busy, start, reject, rejection } = useProposalCard(proposal, { onEngage, onSettled, onDismiss });
  const { category, setCategory, reason, setReason, formError } = rejection;
  const [autonomyOpen, setAutonomyOpen] = useState(false);

  const expired = isProposalExpired(proposal, now);
  const review = flow.review.state;
  const allowed = allowedActions(review, expired);
  const anyAction = allowed.approve || allowed.execute || allowed.reject;
  const finished = review === "executed" || review === "rejected";

  const title = proposalTitle(proposal);
  const subLine = [proposal.accountName ?? MISSING, hasTitle(proposal) ? proposal.targetId : undefined].filter(Boolean).join(" · ");
  const expiry = expiryText(proposal.expiresAt, now);
  const expiresAt = dateTimeText(proposal.expiresAt);

  return (
    <Card
      as="article"
      kind="grade"
      aria-label={title}
      data-proposal-card={proposal.id}
      data-step={flow.step}
      data-review={review}
      data-expired={expired ? "" : undefined}
      data-busy={busy ? "" : undefined}
      className="space-y-3"
    >
      <header className="flex items-start gap-3">
        <ProposalThumbnail url={proposal.targetThumbnailUrl} alt={title} />
        <div className="min-w-0 flex-1 space-y-1">
          <div className="flex flex-wrap items-start justify-between gap-2">
            <h3 className="line-clamp-2 text-body font-semibold text-ink" title={title}>
              {title}
            </h3>
            <RiskBadge risk={proposal.riskLevel} expired={expired} />
          </div>
          <p className="text-caption text-muted">
            {subLine}
            {" · "}
            <span title={expiresAt} className={cx(expired && "text-negative")} data-expiry="">
              {expiry}
            </span>
            {` · ${expiresAt}`}
          </p>
        </div>
      </header>

      <ChangeLines kind={proposal.operationType} requestedChange={proposal.requestedChange} previousValues={proposal.previousValues} />
      {hasText(proposal.rationale) && (
        <p className="line-clamp-2 text-body text-muted" title={proposal.rationale}>
          {proposal.rationale}
        </p>
      )}
      <TechnicalFields change={proposal.requestedChange} />

      <ReviewPanel review={flow.review} />
      {expired && !finished && (
        <p data-expired-notice="" className="text-body text-negative">
          {EXPIRED_NOTICE}
        </p>
      )}
      {flow.error && (
        <p role="alert" data-card-error="" className="rounded-sm border border-negative p-3 text-body text-negative">
          {flow.error}
        </p>
      )}

      {flow.step === "idle" && (anyAction || finished || allowed.delete) && (
        <div data-card-step="idle" className="flex flex-wrap items-center gap-2">
          {allowed.approve && (
            <Button size="sm" disabled={busy} onClick={() => start("confirm-approve")}>
              Aprovar
            </Button>
          )}
          {hasText(proposal.accountId) && offersAutonomy(proposal.operationType, proposal.riskLevel, allowed.approve) && (
            <Button size="sm" variant="unselected" disabled={busy} onClick={() => setAutonomyOpen(true)}>
              Aprovar sempre nesta conta
            </Button>
          )}
          {allowed.execute && (
            <Button size="sm" disabled={busy} onClick={() => start("confirm-execute")}>
              Executar no Mercado Livre
            </Button>
          )}
          {allowed.reject && (
            <Button size="sm" variant="unselected" disabled={busy} onClick={() => start("reject")}>
              Rejeitar
            </Button>
          )}
          {anyAction && (
            <Button size="sm" variant="ghost" disabled={busy} onClick={() => navigate(askAiPath(proposal.id))}>
              Perguntar à IA
            </Button>
          )}
          {finished && (
            <Button size="sm" variant="unselected" disabled={busy} onClick={actions.dismiss}>
              Concluir
            </Button>
          )}
          {allowed.delete && (
            <Button size="sm" variant="ghost" disabled={busy} onClick={() => start("confirm-delete")}>
              Excluir
            </Button>
          )}
        </div>
      )}

      {flow.step === "confirm-approve" && (
        <Confirm
          step="confirm-approve"
          text="Aprovar não executa a alteração no Mercado Livre — só libera o passo de execução. Confirmar aprovação desta proposta?"
          busy={busy}
          confirmLabel="Confirmar aprovação"
          busyLabel="Aprovando…"
          onCancel={() => start("idle")}
          onConfirm={actions.approve}
        />
      )}
      {flow.step === "confirm-execute" && (
        <Confirm
          step="confirm-execute"
          text="Este é o clique que altera a conta real no Mercado Livre. A ação é aplicada de imediato e não tem desfazer automático. Confirmar execução?"
          busy={busy}
          confirmLabel="Confirmar execução"
          busyLabel="Executando…"
          onCancel={() => start("idle")}
          onConfirm={actions.execute}
        />
      )}
      {flow.step === "confirm-delete" && (
        <Confirm
          step="confirm-delete"
          text="Excluir apaga esta proposta de vez. Ela não alterou nada no Mercado Livre, então a conta do cliente continua como está — mas o registro dela some e não dá para desfazer."
          busy={busy}
          confirmLabel="Excluir proposta"
          busyLabel="Excluindo…"
          destructive
          onCancel={() => start("idle")}
          onConfirm={actions.remove}
        />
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

      {autonomyOpen && <AutonomyPolicyDialog proposal={proposal} onClose={() => setAutonomyOpen(false)} />}
    </Card>
  );
}

export interface RejectFormProps {
  proposalId: string;
  category: string | null;
  reason: string;
  error: string | null;
  busy: boolean;
  onCategory: (category: string) => void;
  onReason: (reason: string) => void;
  onCancel: () => void;
  onConfirm: () => void;
}

export function RejectForm({ proposalId, category, reason, error, busy, onCategory, onReason, onCancel, onConfirm }: RejectFormProps) {
  const reasonId = `reject-reason-${proposalId}`;
  const errorId = `reject-error-${proposalId}`;
  return (
    <div data-card-step="reject" className="space-y-3 rounded-sm bg-surface-2 p-3">
      <fieldset className="space-y-2">
        <legend className="text-caption text-ink">Tipo da recusa</legend>
        <div className="grid gap-2 sm:grid-cols-3">
          {REJECTION_CATEGORIES.map((c) => {
            const chosen = category === c.value;
            return (
              <button
                key={c.value}
                type="button"
                aria-pressed={chosen}
                disabled={busy}
                data-category={c.value}
                onClick={() => onCategory(c.value)}
                className={cx(
                  "rounded-sm border p-2 text-left focus-visible:outline-2 focus-visible:outline-accent disabled:opacity-50",
                  chosen ? "border-accent-line bg-accent/10" : "border-line-strong",
                )}
              >
                <span className={cx("block text-body", chosen ? "font-bold text-accent-ink" : "text-ink")}>{c.label}</span>
                <span className="block text-caption text-muted">{c.hint}</span>
              </button>
            );
          })}
        </div>
      </fieldset>
      <div className="space-y-1">
        <div className="flex items-baseline justify-between gap-2">
          <label htmlFor={reasonId} className="text-caption text-ink">
            Motivo da rejeição
          </label>
          <span className="font-mono text-caption text-muted" data-reason-counter="">
            {rejectionCounter(reason)}
          </span>
        </div>
        <Textarea
          id={reasonId}
          rows={2}
          maxLength={REJECTION_REASON_MAX}
          placeholder="Por que esta proposta não deve seguir?"
          value={reason}
          disabled={busy}
          aria-invalid={error ? true : undefined}
          aria-describedby={error ? errorId : undefined}
          onChange={(event) => onReason(event.target.value)}
        />
        {error && (
          <p id={errorId} role="alert" data-reject-error="" className="text-caption text-negative">
            {error}
          </p>
        )}
      </div>
      <div className="flex flex-wrap justify-end gap-3">
        <Button variant="ghost" disabled={busy} onClick={onCancel}>
          Cancelar
        </Button>
        <Button variant="destructive" disabled={busy} onClick={onConfirm}>
          {busy ? "Rejeitando…" : "Confirmar rejeição"}
        </Button>
      </div>
    </div>
  );
}
