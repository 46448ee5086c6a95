// "Aprovar todas" and "Executar todas": each asks for the current password, then a confirmation,
// then shows what happened to each proposal. Executing writes to the clients' accounts for real,
// page by page, and the dialog cannot be closed while it runs.
import { useMutation, useQueryClient } from "@tanstack/react-query";
import { useEffect, useState, type ReactNode } from "react";
import { NO_ROWS, reads } from "@/api/answer";
import { panelApi } from "@/api/panel";
import { toast } from "@/core/toasts";
import { DialogStep } from "@/domain/proposals/proposal-dialog";
import { BulkAnswer, type BulkResults } from "@/domain/proposals/proposal-answers";
import { bulkBadgeTexts, bulkOutcome, bulkSummary, proposalErrorText } from "@/domain/proposals/proposal-language";
import { LOCAL, refreshQueues } from "@/domain/proposals/proposal-queries";
import { Button } from "@/ui/widgets/button";
import { cx } from "@/ui/widgets/class-names";
import { LeftOutNote } from "@/ui/widgets/left-out-note";
import { StatusBadge } from "@/ui/widgets/status-badge";
import { TONE_TEXT } from "@/ui/widgets/tone";
import {
  APPROVE_ALL_LIMIT_NOTE,
  QUEUE_LIMIT,
  approveAllButton,
  approveAllIntro,
  approveAllQuestion,
  executeAllButton,
  executeAllIntro,
  executeAllNotes,
  executeAllQuestion,
} from "./approvals-rules";
import { BulkDialog, DialogFailure, OutcomeRow, PasswordField } from "./dialog-parts";
import {
  EXECUTE_ALL_BUSY,
  EXECUTE_ALL_PAGE_SIZE,
  executeAll,
  progressText,
  runningExecuteAll,
  stopText,
  type ExecuteAllOutcome,
  type ExecuteAllProgress,
  type RunningExecuteAll,
  type ExecuteResult,
  type StopReason,
} from "./execute-all-loop";

function PasswordStep({ password, onPassword, onCancel, onContinue, children }: {
  password: string;
  onPassword: (value: string) => void;
  onCancel: () => void;
  onContinue: () => void;
  children: ReactNode;
}) {
  return (
    <form
      className="flex min-h-0 flex-col"
      onSubmit={(event) => {
        event.preventDefault();
        if (password !== "") onContinue();
      }}
    >
      <DialogStep
        step="password"
        actions={
          <>
            <Button variant="ghost" onClick={onCancel}>
              Cancelar
            </Button>
            <Button type="submit" disabled={password === ""}>
              Continuar
            </Button>
          </>
        }
      >
        {children}
        <PasswordField value={password} onChange={onPassword} />
      </DialogStep>
    </form>
  );
}

// ---- Approve all --------------------------------------------------------------------------------

export function ApproveAllDialog({ open, count, onClose }: { open: boolean; count: number; onClose: () => void }) {
  return (
    <BulkDialog
      open={open}
      onClose={onClose}
      name="approve-all"
      title="Aprovar todas as propostas"
      description="Aprova em lote todas as propostas pendentes visíveis nesta fila. Aprovar não executa — a execução continua manual, card por card."
    >
      {(onRunning) => <ApproveAllSteps count={count} onClose={onClose} onRunning={onRunning} />}
    </BulkDialog>
  );
}

function ApproveAllSteps({ count, onClose, onRunning }: { count: number; onClose: () => void; onRunning: (running: boolean) => void }) {
  const client = useQueryClient();
  const [step, setStep] = useState<"password" | "confirm" | "result">("password");
  const [password, setPassword] = useState("");
  const [failure, setFailure] = useState<string | null>(null);
  const [results, setResults] = useState<BulkResults>(NO_ROWS);
  const approve = useMutation({
    mutationFn: () => panelApi.approveAllProposals(password).then(reads(BulkAnswer)),
    meta: LOCAL,
    onMutate: () => {
      setFailure(null);
      onRunning(true);
    },
    // An answer that could not be read may follow approvals that happened: the queues are asked again.
    onSettled: () => {
      onRunning(false);
      void refreshQueues(client);
    },
    onSuccess: (answer) => {
      setResults(answer.results);
      setPassword("");
      setStep("result");
    },
    onError: (error) => {
      const text = proposalErrorText(error);
      setFailure(text);
      toast.error("Não foi possível aprovar as propostas em lote.", text);
    },
  });
  const note = count >= QUEUE_LIMIT ? <p className="text-body text-warning" data-note="approve-limit">{APPROVE_ALL_LIMIT_NOTE}</p> : null;

  if (step === "password") {
    return (
      <PasswordStep password={password} onPassword={setPassword} onCancel={onClose} onContinue={() => setStep("confirm")}>
        <p className="text-body text-ink">{approveAllIntro(count)}</p>
        {note}
      </PasswordStep>
    );
  }
  if (step === "confirm") {
    return (
      <DialogStep
        step="confirm"
        actions={
          <>
            <Button variant="ghost" disabled={approve.isPending} onClick={() => setStep("password")}>
              Voltar
            </Button>
            <Button disabled={approve.isPending} onClick={() => approve.mutate()}>
              {approve.isPending ? "Aprovando…" : approveAllButton(count)}
            </Button>
          </>
        }
      >
        <p className="text-body text-ink">{approveAllQuestion(count)}</p>
        {note}
        <DialogFailure text={failure} />
      </DialogStep>
    );
  }
  const badges = bulkBadgeTexts(bulkSummary(results.rows));
  return (
    <DialogStep step="result" actions={<Button onClick={onClose}>Fechar</Button>}>
      <div className="flex flex-wrap gap-3">
        <StatusBadge tone="positive">{badges.approved}</StatusBadge>
        <StatusBadge tone="warning">{badges.awaiting}</StatusBadge>
        <StatusBadge tone="negative">{badges.errors}</StatusBadge>
      </div>
      {results.rows.length === 0 && results.leftOut === 0 ? (
        <p className="text-body text-muted">Nenhuma proposta pendente foi processada.</p>
      ) : (
        <ul className="divide-y divide-line">
          {results.rows.map((r, i) => {
            const outcome = bulkOutcome(r.outcome);
            return <OutcomeRow key={`${r.proposalId}-${i}`} name={r.proposalId} detail={r.detail ?? ""} mono {...outcome} data={{ "data-bulk-result": r.proposalId }} />;
          })}
        </ul>
      )}
      <LeftOutNote count={results.leftOut} />
    </DialogStep>
  );
}

// ---- Execute all --------------------------------------------------------------------------------

export interface ExecuteAllDialogProps {
  open: boolean;
  // The fetched approved proposals, and how many of them expired.
  count: number;
  expired: number;
  onClose: () => void;
}

export function ExecuteAllDialog({ open, count, expired, onClose }: ExecuteAllDialogProps) {
  return (
    <BulkDialog
      open={open}
      onClose={onClose}
      name="execute-all"
      title="Executar todas as propostas aprovadas"
      description="Executa em lote a fila de propostas já aprovadas e aguardando execução. Cada execução escreve de verdade na conta do cliente no Mercado Livre."
    >
      {(onRunning) => <ExecuteAllSteps count={count} expired={expired} onClose={onClose} onRunning={onRunning} />}
    </BulkDialog>
  );
}

type ExecuteStep =
  | { step: "password" }
  | { step: "confirm" }
  | { step: "running"; progress: ExecuteAllProgress | null }
  | { step: "result"; results: ExecuteResult[]; leftOut: number; stop: StopReason; message: string | null; executed: number; failed: number };

function ExecuteAllSteps({ count, expired, onClose, onRunning }: { count: number; expired: number; onClose: () => void; onRunning: (running: boolean) => void }) {
  const client = useQueryClient();
  // A loop already going when the dialog opens (started before the user left the screen and came
  // back) is what the dialog shows, until it ends.
  const [joined] = useState(runningExecuteAll);
  const [step, setStep] = useState<ExecuteStep>(() => (joined ? { step: "running", progress: joined.progress } : { step: "password" }));
  const [password, setPassword] = useState("");
  const [failure, setFailure] = useState<string | null>(null);
  const notes = executeAllNotes(count, expired).map((note, i) => (
    <p key={i} className={cx("text-body", TONE_TEXT[note.tone])} data-note="execute-all">
      {note.text}
    </p>
  ));

  // How a loop's end is drawn; a failure goes back to where a new start is asked for.
  const show = (outcome: ExecuteAllOutcome, backTo: "password" | "confirm") => {
    onRunning(false);
    if (!outcome.ok) {
      setFailure(proposalErrorText(outcome.error));
      setStep({ step: backTo });
      return;
    }
    // The password is not kept once the run is over.
    setPassword("");
    const { results, leftOut, stop, message, progress } = outcome;
    setStep({ step: "result", results, leftOut, stop, message, executed: progress.executed, failed: progress.failed });
  };

  // Follows a loop this dialog did not start. The one that started it refreshes the queues and
  // toasts at its end, so this only draws.
  const follow = (current: RunningExecuteAll, backTo: "password" | "confirm") => {
    let live = true;
    onRunning(true);
    setStep({ step: "running", progress: current.progress });
    const stop = current.follow((progress) => setStep({ step: "running", progress }));
    void current.outcome.then((outcome) => {
      stop();
      if (live) show(outcome, backTo);
    });
    return () => {
      live = false;
      stop();
    };
  };

  // The dialog holds no password for a loop it found running: a failure of that loop asks for one.
  useEffect(() => (joined ? follow(joined, "password") : undefined), [joined]);

  const run = async () => {
    setFailure(null);
    const secret = password;
    const started = executeAll(() => panelApi.executeAllProposals(secret, EXECUTE_ALL_PAGE_SIZE), count, (progress) =>
      setStep({ step: "running", progress }),
    );
    // A second start is refused before any request, and the dialog shows the loop that runs.
    const outcome = await started;
    if ("busy" in outcome) {
      toast.error(EXECUTE_ALL_BUSY);
      const current = runningExecuteAll();
      if (current) follow(current, "confirm");
      else show({ ok: false, error: new Error(EXECUTE_ALL_BUSY) }, "confirm");
      return;
    }
    void refreshQueues(client);
    show(outcome, "confirm");
    if (!outcome.ok) toast.error("Não foi possível executar as propostas em lote.", proposalErrorText(outcome.error));
    else if (outcome.stop !== "drained") toast.error("O lote parou antes do fim da fila.", stopText(outcome.stop, outcome.message));
  };

  const start = () => {
    if (step.step === "running") {
      toast.error(EXECUTE_ALL_BUSY);
      return;
    }
    onRunning(true);
    setStep({ step: "running", progress: null });
    void run();
  };

  if (step.step === "password") {
    return (
      <PasswordStep password={password} onPassword={setPassword} onCancel={onClose} onContinue={() => setStep({ step: "confirm" })}>
        <p className="text-body text-ink">{executeAllIntro(count)}</p>
        {notes}
        <DialogFailure text={failure} />
      </PasswordStep>
    );
  }
  if (step.step === "confirm") {
    return (
      <DialogStep
        step="confirm"
        actions={
          <>
            <Button variant="ghost" onClick={() => setStep({ step: "password" })}>
              Voltar
            </Button>
            <Button variant="destructive" onClick={start}>
              {executeAllButton(count)}
            </Button>
          </>
        }
      >
        <p className="text-body text-ink">{executeAllQuestion(count)}</p>
        {notes}
        <DialogFailure text={failure} />
      </DialogStep>
    );
  }
  if (step.step === "running") {
    return (
      <DialogStep step="running">
        <p role="status" className="text-body text-ink" data-execute-progress="">
          {step.progress ? progressText(step.progress) : "Executando a primeira página…"}
        </p>
        <p className="text-body text-muted">Não feche o app. O lote continua página a página até a fila esvaziar; o resultado completo aparece aqui no final.</p>
      </DialogStep>
    );
  }
  const errors = step.results.filter((r) => r.outcome !== "executed");
  return (
    <DialogStep step="result" actions={<Button onClick={onClose}>Fechar</Button>}>
      <div className="flex flex-wrap gap-3">
        <StatusBadge tone="positive">{`${step.executed} executada(s)`}</StatusBadge>
        <StatusBadge tone="negative">{`${step.failed} com erro`}</StatusBadge>
      </div>
      <p className={cx("text-body", step.stop === "drained" ? "text-muted" : "text-negative")} data-stop={step.stop}>
        {stopText(step.stop, step.message)}
      </p>
      {step.results.length === 0 && step.leftOut === 0 && (
        <p className="text-body text-muted">Nenhuma proposta aguardando execução foi processada.</p>
      )}
      {errors.length > 0 && (
        <ul className="divide-y divide-line">
          {errors.map((r) => (
            <OutcomeRow key={r.proposalId} name={r.proposalId} detail={r.detail ?? ""} label="Erro" tone="negative" mono data={{ "data-execute-error": r.proposalId }} />
          ))}
        </ul>
      )}
      <LeftOutNote count={step.leftOut} />
    </DialogStep>
  );
}
