// Approves the proposals marked in a table, in one request confirmed by the current password:
// password, then a confirmation that names what changes price, promotion or carries risk, then
// each proposal's outcome. Approving does not execute anything.
import { useId, useState } from "react";
import { toast } from "@/core/toasts";
import { Button } from "@/ui/widgets/button";
import { LeftOutNote } from "@/ui/widgets/left-out-note";
import { PasswordInput } from "@/ui/widgets/password-input";
import { StatusBadge } from "@/ui/widgets/status-badge";
import {
  APPROVE_SELECTED_DESCRIPTION,
  APPROVE_SELECTED_TITLE,
  approveSelectedIntro,
  approveSelectedQuestion,
  batchRiskNote,
  confirmApproveSelectedText,
  priceOrPromotionNote,
} from "./batches";
import { proposalTitle, type Proposal } from "./proposal";
import { DialogStep, ProposalDialog } from "./proposal-dialog";
import type { BulkResultItem, BulkResults } from "./proposal-answers";
import { bulkBadgeTexts, bulkOutcome, bulkSummary, bulkToast, proposalErrorText } from "./proposal-language";
import { CompactChangeCell, ListingTarget, RiskBadge } from "./proposal-views";
import { useApproveSelected, useApproveSelectedRunning } from "./proposal-queries";

export interface ApproveSelectedDialogProps {
  proposals: readonly Proposal[];
  open?: boolean;
  onClose: () => void;
}

export function ApproveSelectedDialog({ proposals, open = true, onClose }: ApproveSelectedDialogProps) {
  const running = useApproveSelectedRunning();
  return (
    <ProposalDialog
      open={open}
      onClose={onClose}
      name="approve-selected"
      title={APPROVE_SELECTED_TITLE}
      description={APPROVE_SELECTED_DESCRIPTION}
      closable={!running}
      wide
    >
      <ApproveSelectedSteps proposals={proposals} onClose={onClose} />
    </ProposalDialog>
  );
}

type Step = { step: "password" } | { step: "confirm" } | { step: "result"; results: BulkResults };

export interface ApproveSelectedStepsProps {
  proposals: readonly Proposal[];
  onClose: () => void;
}

// The dialog's body, which also stands alone on a test page.
export function ApproveSelectedSteps({ proposals, onClose }: ApproveSelectedStepsProps) {
  const approve = useApproveSelected();
  const [step, setStep] = useState<Step>({ step: "password" });
  const [password, setPassword] = useState("");
  const [failure, setFailure] = useState<string | null>(null);
  const passwordId = useId();
  const n = proposals.length;
  const busy = approve.isPending;

  const confirm = () => {
    if (busy || n === 0) return;
    setFailure(null);
    approve.mutate(
      { ids: proposals.map((p) => p.id), password },
      {
        onSuccess: ({ results }) => {
          const note = bulkToast(bulkSummary(results.rows));
          if (note.tone === "error") toast.error(note.message, note.detail);
          else toast.success(note.message);
          setStep({ step: "result", results });
        },
        // The password stays and so does the step, to try again.
        onError: (error) => {
          const text = proposalErrorText(error);
          setFailure(text);
          toast.error("Não foi possível aprovar as propostas selecionadas.", text);
        },
      },
    );
  };

  if (step.step === "password") {
    const canContinue = password !== "" && n > 0;
    return (
      <form
        className="flex min-h-0 flex-col"
        onSubmit={(event) => {
          event.preventDefault();
          if (canContinue) setStep({ step: "confirm" });
        }}
      >
        <DialogStep
          step="password"
          actions={
            <>
              <Button variant="ghost" onClick={onClose}>
                Cancelar
              </Button>
              <Button type="submit" disabled={!canContinue}>
                Continuar
              </Button>
            </>
          }
        >
          <p className="text-body text-ink">{approveSelectedIntro(n)}</p>
          <div className="space-y-1">
            <label htmlFor={passwordId} className="block text-caption text-ink">
              Confirme sua senha atual
            </label>
            <PasswordInput
              id={passwordId}
              autoComplete="current-password"
              value={password}
              onChange={(event) => setPassword(event.target.value)}
            />
          </div>
        </DialogStep>
      </form>
    );
  }

  if (step.step === "confirm") {
    const priceNote = priceOrPromotionNote(proposals);
    const riskNote = batchRiskNote(proposals);
    return (
      <DialogStep
        step="confirm"
        actions={
          <>
            <Button variant="ghost" disabled={busy} onClick={() => setStep({ step: "password" })}>
              Voltar
            </Button>
            <Button disabled={busy || n === 0} onClick={confirm}>
              {busy ? "Aprovando…" : confirmApproveSelectedText(n)}
            </Button>
          </>
        }
      >
        <p className="text-body text-ink">{approveSelectedQuestion(n)}</p>
        {priceNote && (
          <p data-note="price-or-promotion" className="text-body text-warning">
            {priceNote}
          </p>
        )}
        {riskNote && (
          <p data-note="risk" className="text-body text-warning">
            {riskNote}
          </p>
        )}
        <ul className="divide-y divide-line">
          {proposals.map((p) => (
            <li key={p.id} data-selected-proposal={p.id} className="grid gap-2 py-3 sm:grid-cols-[minmax(0,1fr)_auto]">
              <div className="min-w-0 space-y-1">
                <ListingTarget targetId={p.targetId} title={p.targetTitle} thumbnailUrl={p.targetThumbnailUrl} />
                <p className="text-caption text-muted">{p.accountName}</p>
                <CompactChangeCell kind={p.operationType} requestedChange={p.requestedChange} previousValues={p.previousValues} />
              </div>
              <RiskBadge risk={p.riskLevel} />
            </li>
          ))}
        </ul>
        {failure && (
          <p role="alert" className="rounded-sm border border-negative p-3 text-body text-negative">
            {failure}
          </p>
        )}
      </DialogStep>
    );
  }

  return <ApproveSelectedResult results={step.results.rows} leftOut={step.results.leftOut} proposals={proposals} onClose={onClose} />;
}

export interface ApproveSelectedResultProps {
  results: readonly BulkResultItem[];
  // Results the answer held that named no proposal.
  leftOut?: number;
  proposals: readonly Proposal[];
  onClose: () => void;
}

export function ApproveSelectedResult({ results, leftOut = 0, proposals, onClose }: ApproveSelectedResultProps) {
  const badges = bulkBadgeTexts(bulkSummary(results));
  const byId = new Map(proposals.map((p) => [p.id, p]));
  return (
    <DialogStep
      step="result"
      actions={
        <Button variant="primary" onClick={onClose}>
          Fechar
        </Button>
      }
    >
      <div className="flex flex-wrap gap-3">
        <StatusBadge tone="positive">{badges.approved}</StatusBadge>
        <StatusBadge tone="warning">{badges.awaiting}</StatusBadge>
        <StatusBadge tone="negative">{badges.errors}</StatusBadge>
      </div>
      <ul className="divide-y divide-line">
        {results.map((result, i) => {
          const proposal = byId.get(result.proposalId);
          const outcome = bulkOutcome(result.outcome);
          return (
            <li key={`${result.proposalId}-${i}`} data-bulk-result={result.proposalId} data-outcome={result.outcome} className="flex items-start justify-between gap-3 py-2">
              <div className="min-w-0">
                <p className="line-clamp-2 text-body text-ink">{proposal ? proposalTitle(proposal) : result.proposalId}</p>
                {result.detail && <p className="text-caption text-muted">{result.detail}</p>}
              </div>
              <StatusBadge tone={outcome.tone}>{outcome.label}</StatusBadge>
            </li>
          );
        })}
      </ul>
      <LeftOutNote count={leftOut} />
    </DialogStep>
  );
}
