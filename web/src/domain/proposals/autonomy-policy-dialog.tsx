// "Aprovar sempre nesta conta": signs a policy under which later proposals of the same kind in the
// account execute by themselves, within an hourly cap. Signing needs a session whose identity has
// two-step verification on, since what it switches on acts without anyone reviewing it.
import { useQuery } from "@tanstack/react-query";
import { useId, useState } from "react";
import { toApiError } from "@/api/errors";
import { identityQuery, isOwnerOrAdmin } from "@/core/identity-queries";
import { toast } from "@/core/toasts";
import { MISSING } from "@/ui/format/numbers";
import { Button } from "@/ui/widgets/button";
import { Input } from "@/ui/widgets/fields";
import { StatusBadge } from "@/ui/widgets/status-badge";
import type { Proposal } from "./proposal";
import { DialogStep, ProposalDialog } from "./proposal-dialog";
import {
  AUTONOMY_CAP_DEFAULT,
  AUTONOMY_CAP_ERROR,
  AUTONOMY_TOTP_REQUIRED,
  autonomyDescription,
  autonomyHistoryText,
  autonomySignedText,
  autonomyStatement,
  canSignAutonomy,
  measurementRow,
  parseAutonomyCap,
} from "./proposal-language";
import { autonomyMeasurementQuery, useSignAutonomyPolicy, useSignAutonomyRunning } from "./proposal-queries";

export const AUTONOMY_DIALOG_TITLE = "Aprovar sempre nesta conta";

export interface AutonomyPolicyDialogProps {
  proposal: Proposal;
  open?: boolean;
  onClose: () => void;
  onSigned?: () => void;
}

// The card offers the policy only for a proposal that names its account and a kind the policy covers.
const accountOf = (proposal: Proposal) => proposal.accountId ?? "";

export function AutonomyPolicyDialog({ proposal, open = true, onClose, onSigned }: AutonomyPolicyDialogProps) {
  const running = useSignAutonomyRunning(accountOf(proposal));
  return (
    <ProposalDialog
      open={open}
      onClose={onClose}
      name="autonomy-policy"
      title={AUTONOMY_DIALOG_TITLE}
      description={autonomyDescription(proposal.operationType, proposal.accountName)}
      closable={!running}
    >
      <AutonomyPolicyForm proposal={proposal} onClose={onClose} onSigned={onSigned} />
    </ProposalDialog>
  );
}

function History({ accountId, kind }: { accountId: string; kind: string }) {
  const measurement = useQuery(autonomyMeasurementQuery(accountId));
  let text: string;
  if (measurement.isPending) text = "Carregando o histórico…";
  else if (measurement.isError) text = "Não foi possível carregar o histórico agora.";
  else text = autonomyHistoryText(measurementRow(measurement.data, kind));
  return (
    <section data-autonomy-history={measurement.status} className="rounded-sm bg-surface-2 p-3">
      <h3 className="text-label text-muted uppercase">Nos últimos 30 dias, nesta conta</h3>
      <p className="mt-1 text-body text-ink" role={measurement.isPending ? "status" : undefined}>
        {text}
      </p>
    </section>
  );
}

export interface AutonomyPolicyFormProps {
  proposal: Proposal;
  onClose: () => void;
  onSigned?: () => void;
}

// The dialog's body, which also stands alone on a test page.
export function AutonomyPolicyForm({ proposal, onClose, onSigned }: AutonomyPolicyFormProps) {
  const identity = useQuery(identityQuery());
  const accountId = accountOf(proposal);
  const kind = proposal.operationType ?? "";
  const sign = useSignAutonomyPolicy(accountId);
  const [capText, setCapText] = useState(String(AUTONOMY_CAP_DEFAULT));
  const [allAccounts, setAllAccounts] = useState(false);
  const [signed, setSigned] = useState(false);
  const capId = useId();
  const capHintId = useId();
  const capErrorId = useId();

  const admin = isOwnerOrAdmin(identity.data);
  const wide = admin && allAccounts;
  const cap = parseAutonomyCap(capText);
  const totpEnabled = identity.data?.user?.totpEnabled;
  // Said once the identity answered (or failed): while it loads the button only waits.
  const totpMissing = !identity.isPending && totpEnabled !== true;
  const canSign = canSignAutonomy(capText, totpEnabled, sign.isPending);

  const submit = () => {
    if (!canSign || cap === undefined) return;
    sign.mutate(
      { operationType: kind, maxActionsPerHour: cap, allAccounts: wide },
      {
        onSuccess: () => {
          toast.success("Política assinada — a fila vai executar sozinha as próximas propostas deste tipo.");
          setSigned(true);
          onSigned?.();
        },
        onError: (error) => {
          toast.error("Não foi possível assinar a política.", toApiError(error).message);
        },
      },
    );
  };

  if (signed) {
    return (
      <DialogStep
        step="signed"
        actions={
          <Button variant="primary" onClick={onClose}>
            Fechar
          </Button>
        }
      >
        <StatusBadge tone="positive">Política assinada</StatusBadge>
        <p className="text-body text-ink">{autonomySignedText(proposal.operationType)}</p>
      </DialogStep>
    );
  }

  return (
    <DialogStep
      step="sign"
      actions={
        <Button variant="primary" disabled={!canSign} onClick={submit} data-autonomy-sign="">
          {sign.isPending ? "Assinando…" : "Assinar e aprovar sempre"}
        </Button>
      }
    >
      <History accountId={accountId} kind={kind} />
      <div className="space-y-1">
        <label htmlFor={capId} className="block text-caption text-ink">
          Teto de execuções por hora
        </label>
        <Input
          id={capId}
          inputMode="numeric"
          value={capText}
          onChange={(event) => setCapText(event.target.value)}
          aria-invalid={cap === undefined}
          aria-describedby={cap === undefined ? `${capErrorId} ${capHintId}` : capHintId}
          disabled={sign.isPending}
          className="w-32"
        />
        {cap === undefined && (
          <p id={capErrorId} role="alert" className="text-caption text-negative">
            {AUTONOMY_CAP_ERROR}
          </p>
        )}
        <p id={capHintId} className="text-caption text-muted">
          Orçamento da política, não um alarme de segurança — o disjuntor (falhas seguidas) continua existindo por cima disto.
        </p>
      </div>
      {admin && (
        <div className="space-y-1" data-autonomy-scope="">
          <label className="flex items-start gap-2 text-body text-ink">
            <input
              type="checkbox"
              checked={allAccounts}
              disabled={sign.isPending}
              onChange={(event) => setAllAccounts(event.target.checked)}
              className="mt-1 size-4 accent-accent"
            />
            Todas as contas desta consultoria, inclusive as conectadas depois
          </label>
          <p className="text-caption text-muted">{`Sem marcar, a política vale só para ${proposal.accountName ?? MISSING}. Restrito a owner/admin.`}</p>
        </div>
      )}
      <section className="rounded-sm border border-line p-3">
        <h3 className="text-label text-muted uppercase">Você está assinando</h3>
        <p data-autonomy-statement="" className="mt-1 text-body text-ink">
          {autonomyStatement(proposal.operationType, wide, capText)}
        </p>
      </section>
      {totpMissing && (
        <p data-autonomy-blocked="totp" className="rounded-sm border border-warning p-3 text-body text-ink">
          {AUTONOMY_TOTP_REQUIRED}
        </p>
      )}
    </DialogStep>
  );
}
