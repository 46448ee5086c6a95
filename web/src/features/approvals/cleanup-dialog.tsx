// "Excluir propostas antigas": choose what and whose, see how many, confirm with the current
// password (deleting is for good), then the summary of what was deleted and what was closed.
import { useMutation, useQuery, useQueryClient } from "@tanstack/react-query";
import { useId, useState } from "react";
import { reads } from "@/api/answer";
import { toApiError } from "@/api/errors";
import { panelApi } from "@/api/panel";
import { toast } from "@/core/toasts";
import { accountsQuery } from "@/core/identity-queries";
import { DialogStep } from "@/domain/proposals/proposal-dialog";
import { LOCAL, refreshQueues } from "@/domain/proposals/proposal-queries";
import { enqueueAccountName } from "@/domain/runs/enqueue-dialog";
import { Button } from "@/ui/widgets/button";
import { Select } from "@/ui/widgets/fields";
import {
  CLEANUP_INTERRUPTED_WARNING,
  CLEANUP_KEEPS_EXECUTED,
  CLEANUP_NONE_CHOSEN,
  CLEANUP_STATUSES,
  INITIAL_CLEANUP_STATUSES,
  canContinueCleanup,
  canonicalStatuses,
  cleanupButtonText,
  cleanupConfirmText,
  cleanupCountText,
  cleanupSummary,
  readCleanupAnswer,
  type CleanupStatus,
} from "./approvals-rules";
import { CleanupAnswer } from "./approvals-answers";
import { cleanupCountQuery } from "./approvals-queries";
import { BulkDialog, DialogFailure, PasswordField } from "./dialog-parts";
import { approvalKeys } from "./keys";

export function CleanupDialog({ open, onClose }: { open: boolean; onClose: () => void }) {
  return (
    <BulkDialog
      open={open}
      onClose={onClose}
      name="cleanup"
      title="Excluir propostas antigas"
      description="Tira da fila o que virou entulho: apaga de vez o que nunca chegou a alterar um anúncio, e encerra — sem apagar — o que ficou interrompido no meio."
    >
      {(onRunning) => <CleanupSteps onClose={onClose} onRunning={onRunning} />}
    </BulkDialog>
  );
}

function CleanupSteps({ onClose, onRunning }: { onClose: () => void; onRunning: (running: boolean) => void }) {
  const client = useQueryClient();
  const id = useId();
  const [step, setStep] = useState<"scope" | "confirm" | "result">("scope");
  const [chosen, setChosen] = useState<readonly CleanupStatus[]>(INITIAL_CLEANUP_STATUSES);
  const [accountId, setAccountId] = useState("");
  const [password, setPassword] = useState("");
  const [failure, setFailure] = useState<string | null>(null);
  const [summary, setSummary] = useState("");
  const accounts = useQuery(accountsQuery());
  const statuses = canonicalStatuses(chosen);
  const count = useQuery(cleanupCountQuery(accountId || null, statuses));
  const account = accounts.data?.find((a) => a.id === accountId);
  const clientName = account ? enqueueAccountName(account) : null;
  const total = count.isSuccess ? count.data : null;
  const interrupted = statuses.includes("execution_interrupted");

  const cleanup = useMutation({
    mutationFn: () => panelApi.runProposalCleanup(statuses, accountId || undefined, password).then(reads(CleanupAnswer)),
    meta: LOCAL,
    onMutate: () => {
      setFailure(null);
      onRunning(true);
    },
    // An answer that could not be read may follow a clean-up that happened: the queues are asked again.
    onSettled: () => {
      onRunning(false);
      void refreshQueues(client);
      void client.invalidateQueries({ queryKey: approvalKeys.deletableCounts() });
    },
    onSuccess: (answer) => {
      const text = cleanupSummary(readCleanupAnswer(answer));
      toast.success("Limpeza concluída.", text);
      setPassword("");
      setSummary(text);
      setStep("result");
    },
    onError: (error) => setFailure(toApiError(error).message),
  });

  const toggle = (status: CleanupStatus) => setChosen((current) => (current.includes(status) ? current.filter((s) => s !== status) : [...current, status]));

  if (step === "scope") {
    return (
      <DialogStep
        step="scope"
        actions={
          <>
            <Button variant="ghost" onClick={onClose}>
              Cancelar
            </Button>
            <Button disabled={!canContinueCleanup(statuses, count.isSuccess ? count.data : null) || count.isLoading} onClick={() => setStep("confirm")}>
              Continuar
            </Button>
          </>
        }
      >
        <fieldset className="space-y-2">
          <legend className="text-label text-muted uppercase">O que excluir</legend>
          {/* The checkbox is named by its label alone; the hint under it is its description. */}
          {CLEANUP_STATUSES.map((s) => (
            <label key={s.value} className="flex gap-2" data-cleanup-status={s.value}>
              <input
                type="checkbox"
                className="mt-1"
                checked={chosen.includes(s.value)}
                onChange={() => toggle(s.value)}
                aria-labelledby={`${id}-${s.value}-label`}
                aria-describedby={`${id}-${s.value}-hint`}
              />
              <span>
                <span id={`${id}-${s.value}-label`} className="block text-body text-ink">
                  {s.label}
                </span>
                <span id={`${id}-${s.value}-hint`} className="block text-caption text-muted">
                  {s.hint}
                </span>
              </span>
            </label>
          ))}
        </fieldset>
        <div className="space-y-1">
          <label htmlFor={`${id}-client`} className="text-label text-muted uppercase">
            De qual cliente
          </label>
          <Select id={`${id}-client`} value={accountId} onChange={(event) => setAccountId(event.target.value)} className="w-full">
            <option value="">{accounts.isPending ? "Carregando clientes…" : "Todos os clientes"}</option>
            {(accounts.data ?? []).map((a) => (
              <option key={a.id} value={a.id}>
                {enqueueAccountName(a)}
              </option>
            ))}
          </Select>
        </div>
        {statuses.length === 0 ? (
          <p role="alert" className="text-body text-negative" data-cleanup-count="">
            {CLEANUP_NONE_CHOSEN}
          </p>
        ) : count.isLoading ? (
          <p className="text-body text-muted" data-cleanup-count="">
            Contando…
          </p>
        ) : total !== null ? (
          <p className="text-body text-ink" data-cleanup-count="">
            {cleanupCountText(total, statuses, clientName)}
          </p>
        ) : null}
        {interrupted && <p className="text-body text-warning">{CLEANUP_INTERRUPTED_WARNING}</p>}
        <p className="text-caption text-muted">{CLEANUP_KEEPS_EXECUTED}</p>
      </DialogStep>
    );
  }

  if (step === "confirm") {
    return (
      <form
        className="flex min-h-0 flex-col"
        onSubmit={(event) => {
          event.preventDefault();
          if (password !== "" && !cleanup.isPending) cleanup.mutate();
        }}
      >
        <DialogStep
          step="confirm"
          actions={
            <>
              <Button variant="ghost" disabled={cleanup.isPending} onClick={() => setStep("scope")}>
                Voltar
              </Button>
              <Button type="submit" variant="destructive" disabled={password === "" || cleanup.isPending}>
                {cleanup.isPending ? "Excluindo…" : cleanupButtonText(statuses)}
              </Button>
            </>
          }
        >
          <p className="text-body text-ink">{cleanupConfirmText(total, statuses, clientName)}</p>
          <PasswordField value={password} onChange={setPassword} />
          <DialogFailure text={failure} />
        </DialogStep>
      </form>
    );
  }

  return (
    <DialogStep step="result" actions={<Button onClick={onClose}>Fechar</Button>}>
      <p className="text-body text-ink" data-cleanup-summary="">
        {summary}
      </p>
    </DialogStep>
  );
}
