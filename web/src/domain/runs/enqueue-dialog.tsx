// "Executar propostas aprovadas": choose a batch or a client, confirm with the password, and the
// run goes to the server's queue. Each row of a run writes to the client's marketplace account.
import { useIsMutating, useMutation, useQuery, useQueryClient } from "@tanstack/react-query";
import { useId, useState } from "react";
import { reads } from "@/api/answer";
import { toApiError } from "@/api/errors";
import { panelApi } from "@/api/panel";
import { firstText, type Account } from "@/core/accounts";
import { accountsQuery } from "@/core/identity-queries";
import { kindShortLabel } from "@/domain/proposals/proposal-language";
import { proposalKeys } from "@/domain/proposals/keys";
import { DialogStep } from "@/domain/proposals/proposal-dialog";
import { MISSING } from "@/ui/format/numbers";
import { Button } from "@/ui/widgets/button";
import { EmptyState, LoadErrorCard, LoadingCard } from "@/ui/widgets/card";
import { cx } from "@/ui/widgets/class-names";
import { LeftOutNote } from "@/ui/widgets/left-out-note";
import { Select } from "@/ui/widgets/fields";
import { ModalDialog } from "@/ui/widgets/modal-dialog";
import { PasswordInput } from "@/ui/widgets/password-input";
import { StatusBadge } from "@/ui/widgets/status-badge";
import { approvedBatchesQuery, withEnqueuedRun } from "./execution-runs";
import { runKeys } from "./keys";
import { RunDetailShape, type ApprovedBatchRows, type RunDetail, type RunRows } from "./run-answers";
import { batchName, batchOperationSummary, batchRiskSummary, batchRunBlocker, countText, noun, type ApprovedBatch } from "./run-texts";

type Scope = "batch" | "account";

// The name the dialog gives a client: its label, else its name, else the client's, else the nickname.
export const enqueueAccountName = (account: Account): string =>
  firstText(account.label, account.name, account.clientName, account.nickname)?.trim() ?? account.id;

export function batchApprovalLine(batch: ApprovedBatch): string {
  const { approved, total } = batch;
  const words = noun(total ?? 0, "proposta aprovada", "propostas aprovadas");
  return `${batch.accountName ?? MISSING} · ${countText(approved)} de ${countText(total)} ${words}`;
}

export function enqueueDestination(scope: Scope, batch: ApprovedBatch | undefined, account: Account | undefined): string {
  if (scope === "batch" && batch) {
    const { approved } = batch;
    return `Vai para a fila: ${batchName(batch)} — ${countText(approved)} ${noun(approved ?? 0, "anúncio aprovado", "anúncios aprovados")}.`;
  }
  return `Vai para a fila: tudo que já está aprovado de ${account ? enqueueAccountName(account) : "o cliente escolhido"}.`;
}

export interface EnqueueDialogProps {
  open: boolean;
  onClose: () => void;
  onEnqueued: (run: RunDetail) => void;
}

const ENQUEUE_MUTATION = ["proposal-execution-runs", "enqueue"] as const;

// The steps mount with the dialog's opening, so each opening starts from the first step; the
// dialog stays while the request runs.
export function EnqueueDialog({ open, onClose, onEnqueued }: EnqueueDialogProps) {
  const sending = useIsMutating({ mutationKey: ENQUEUE_MUTATION }) > 0;
  return (
    <ModalDialog
      open={open}
      onClose={onClose}
      closable={!sending}
      bare
      title="Executar propostas aprovadas"
      description="Escolha o que executar. Cada linha escreve de verdade na conta do cliente no Mercado Livre."
    >
      <EnqueueSteps onClose={onClose} onEnqueued={onEnqueued} />
    </ModalDialog>
  );
}

function EnqueueSteps({ onClose, onEnqueued }: Omit<EnqueueDialogProps, "open">) {
  const client = useQueryClient();
  const [step, setStep] = useState<"scope" | "password">("scope");
  const [scope, setScope] = useState<Scope>("batch");
  const [batchId, setBatchId] = useState<string | null>(null);
  const [accountId, setAccountId] = useState("");
  const [password, setPassword] = useState("");
  const passwordId = useId();
  const batches = useQuery(approvedBatchesQuery());
  const accounts = useQuery(accountsQuery());

  const batch = batches.data?.rows.find((b) => b.batchId === batchId);
  const account = accounts.data?.find((a) => a.id === accountId);
  const canContinue = scope === "batch" ? batch !== undefined && (batch.approved ?? 0) > 0 : accountId !== "";

  const enqueue = useMutation({
    mutationKey: ENQUEUE_MUTATION,
    mutationFn: () =>
      panelApi.enqueueProposalExecutionRun(
        scope === "batch" && batch
          ? { currentPassword: password, batchId: batch.batchId, accountId: batch.accountId }
          : { currentPassword: password, accountId, label: account ? enqueueAccountName(account) : undefined },
      ).then(reads(RunDetailShape)),
    meta: { errorHandledLocally: true },
    // An answer that could not be read may follow a run that was queued: the lists are asked again.
    onSettled: () => {
      void client.invalidateQueries({ queryKey: runKeys.list() });
      void client.invalidateQueries({ queryKey: proposalKeys.all() });
    },
    onSuccess: (run) => {
      client.setQueryData(runKeys.run(run.runId), run);
      client.setQueryData<RunRows>(runKeys.list(), (list) => withEnqueuedRun(list, run));
      onEnqueued(run);
    },
  });

  const scopeStep = (
    <div className="flex flex-col gap-4" data-enqueue-step="scope">
      <fieldset className="flex flex-col gap-2">
        <legend className="mb-1 text-label text-muted uppercase">O que executar</legend>
        {(
          [
            ["batch", "Um lote específico"],
            ["account", "Tudo que já está aprovado de um cliente"],
          ] as const
        ).map(([value, label]) => (
          <label key={value} className="flex items-center gap-2 text-body text-ink">
            <input type="radio" name="enqueue-scope" checked={scope === value} onChange={() => setScope(value)} />
            {label}
          </label>
        ))}
      </fieldset>
      {scope === "batch" ? <BatchChoice query={batches} chosen={batchId} onChoose={setBatchId} /> : null}
      {scope === "account" ? (
        <div className="flex flex-col gap-1.5">
          <label htmlFor={`${passwordId}-account`} className="text-label text-muted uppercase">
            Cliente
          </label>
          <Select id={`${passwordId}-account`} value={accountId} onChange={(event) => setAccountId(event.target.value)} className="w-full">
            <option value="">{accounts.isPending ? "Carregando clientes…" : "Escolha um cliente…"}</option>
            {(accounts.data ?? []).map((a) => (
              <option key={a.id} value={a.id}>
                {enqueueAccountName(a)}
              </option>
            ))}
          </Select>
          <p className="text-caption text-muted">Executa todas as propostas já aprovadas deste cliente, de qualquer lote.</p>
        </div>
      ) : null}
    </div>
  );

  const passwordStep = (
    <div className="flex flex-col gap-3" data-enqueue-step="password">
      <p className="text-body text-ink">{enqueueDestination(scope, batch, account)}</p>
      <p className="text-body text-muted">
        O Quorvane executa um anúncio por vez, na ordem da fila. Você pode fechar esta janela e continuar trabalhando — o progresso fica na
        tela de execuções.
      </p>
      <div className="flex flex-col gap-1.5">
        <label htmlFor={passwordId} className="text-label text-muted uppercase">
          Confirme sua senha atual
        </label>
        <PasswordInput id={passwordId} autoComplete="current-password" value={password} onChange={(event) => setPassword(event.target.value)} />
        {enqueue.isError ? (
          <p role="alert" className="text-body text-negative" data-enqueue-error="">
            {toApiError(enqueue.error).message}
          </p>
        ) : null}
      </div>
    </div>
  );

  const actions =
    step === "scope" ? (
      <>
        <Button variant="secondary" onClick={onClose}>
          Cancelar
        </Button>
        <Button disabled={!canContinue} onClick={() => setStep("password")}>
          Continuar
        </Button>
      </>
    ) : (
      <>
        <Button variant="secondary" disabled={enqueue.isPending} onClick={() => setStep("scope")}>
          Voltar
        </Button>
        <Button disabled={password === "" || enqueue.isPending} onClick={() => enqueue.mutate()}>
          {enqueue.isPending ? "Enviando para a fila…" : "Executar"}
        </Button>
      </>
    );

  return (
    <DialogStep step={step} actions={actions}>
      <div data-enqueue-dialog="">{step === "scope" ? scopeStep : passwordStep}</div>
    </DialogStep>
  );
}

interface BatchChoiceProps {
  query: { isPending: boolean; error: unknown; data: ApprovedBatchRows | undefined };
  chosen: string | null;
  onChoose: (batchId: string) => void;
}

function BatchChoice({ query, chosen, onChoose }: BatchChoiceProps) {
  const idBase = useId();
  if (query.isPending) return <LoadingCard label="Carregando lotes…" />;
  if (query.error) return <LoadErrorCard error={query.error} />;
  const { rows: batches, leftOut } = query.data ?? { rows: [], leftOut: 0 };
  if (batches.length === 0) {
    return (
      <>
        <EmptyState title="Nenhum lote com propostas aprovadas aguardando execução." description="Aprove um lote na fila de Aprovações e ele aparece aqui." />
        <LeftOutNote count={leftOut} />
      </>
    );
  }
  return (
    <fieldset className="flex flex-col gap-2" data-batch-choice="">
      <legend className="sr-only">Lote</legend>
      {batches.map((batch, index) => {
        const blocker = batchRunBlocker(batch);
        const risk = batchRiskSummary(batch);
        const kinds = batchOperationSummary(batch, kindShortLabel);
        // Named by the batch; its risk, approvals, kinds and what blocks it describe the choice.
        const ids = `${idBase}-${index}`;
        const described = [risk && `${ids}-risk`, `${ids}-approval`, kinds && `${ids}-kinds`, blocker && `${ids}-blocker`].filter(Boolean).join(" ");
        return (
          <label
            key={batch.batchId}
            data-batch={batch.batchId}
            className={cx(
              "flex gap-3 rounded-md border p-3",
              chosen === batch.batchId ? "border-accent bg-accent/10" : "border-line",
              blocker ? "cursor-not-allowed opacity-70" : "cursor-pointer",
            )}
          >
            <input
              type="radio"
              name="enqueue-batch"
              disabled={blocker !== null}
              checked={chosen === batch.batchId}
              onChange={() => onChoose(batch.batchId)}
              aria-labelledby={`${ids}-name`}
              aria-describedby={described}
            />
            <span className="flex min-w-0 flex-col gap-1">
              <span className="flex flex-wrap items-center gap-2 text-body font-semibold text-ink">
                <span id={`${ids}-name`}>{batchName(batch)}</span>
                {risk ? (
                  <span id={`${ids}-risk`}>
                    <StatusBadge tone="warning">{risk}</StatusBadge>
                  </span>
                ) : null}
              </span>
              <span id={`${ids}-approval`} className="text-caption text-muted">
                {batchApprovalLine(batch)}
              </span>
              {kinds ? (
                <span id={`${ids}-kinds`} className="text-caption text-muted">
                  {kinds}
                </span>
              ) : null}
              {blocker ? (
                <span id={`${ids}-blocker`} className="text-caption text-warning">
                  {blocker}
                </span>
              ) : null}
            </span>
          </label>
        );
      })}
      <LeftOutNote count={leftOut} />
    </fieldset>
  );
}
