// The update's modal: the notes, a confirmation, the download's progress, or the failure.
import { motion } from "motion/react";
import { useEffect, useState } from "react";
import { toast } from "@/core/toasts";
import { barFill } from "@/ui/motion";
import { Button } from "@/ui/widgets/button";
import { ModalDialog } from "@/ui/widgets/modal-dialog";
import { installPercent, updater, useUpdaterState, type UpdaterState, type UpdaterStore, type UpdateInfo } from "@/core/updater-store";

export type UpdateModalView = "notes" | "confirm" | "progress" | "error";
type UserStep = "notes" | "confirm";

export function updateModalView(state: UpdaterState, step: UserStep): UpdateModalView {
  if (state.status === "installing") return "progress";
  if (state.status === "error") return "error";
  return step;
}

// The bar's width: the download's percent, or a small sliver while its size is unknown.
export const progressBarPercent = (state: UpdaterState) => installPercent(state) ?? 8;

export const INSTALL_FAILED_TEXT = "Não foi possível instalar a atualização agora.";

export function UpdateModal({ open, onClose, store = updater }: { open: boolean; onClose: () => void; store?: UpdaterStore }) {
  const state = useUpdaterState(store);
  const [step, setStep] = useState<UserStep>("notes");
  const [running, setRunning] = useState(false);
  const [info, setInfo] = useState<UpdateInfo | null>(null);
  const current = "info" in state ? state.info : null;

  useEffect(() => {
    if (open) setStep("notes");
  }, [open]);
  // The last update this modal showed stays on screen while a new check runs.
  useEffect(() => {
    if (current) setInfo(current);
  }, [current]);

  const shown = current ?? info;
  if (!shown) return null;
  const view = updateModalView(state, step);

  const install = () => {
    setRunning(true);
    store
      .installUpdate()
      .catch((error: unknown) => {
        toast.error(INSTALL_FAILED_TEXT, error instanceof Error ? error.message : String(error));
      })
      .finally(() => setRunning(false));
  };

  let body;
  let actions;
  switch (view) {
    case "notes":
      body = <p className="text-body whitespace-pre-line text-ink" data-update-notes="">{shown.notes}</p>;
      actions = (
        <>
          <Button variant="ghost" onClick={onClose}>
            Depois
          </Button>
          <Button onClick={() => setStep("confirm")}>Continuar</Button>
        </>
      );
      break;
    case "confirm":
      body = (
        <p className="text-body text-ink">
          {`Instalar a versão ${shown.version} agora? O Quorvane Desktop será fechado durante a atualização e reaberto automaticamente ao final.`}
        </p>
      );
      actions = (
        <>
          <Button variant="ghost" onClick={() => setStep("notes")} disabled={running}>
            Voltar
          </Button>
          <Button onClick={install} disabled={running}>
            {running ? "Instalando…" : "Instalar agora"}
          </Button>
        </>
      );
      break;
    case "progress": {
      const percent = progressBarPercent(state);
      const fill = barFill(percent);
      body = (
        <div className="flex flex-col gap-3" role="status">
          <p className="text-body text-ink">Baixando e verificando a atualização…</p>
          <div className="h-2 w-full overflow-hidden rounded-full bg-surface-2">
            <motion.div
              data-update-bar={percent}
              className="h-full rounded-full bg-accent"
              initial={fill.initial}
              animate={fill.animate}
              transition={fill.transition}
            />
          </div>
          <p className="text-caption text-muted">Não feche o aplicativo até a atualização terminar.</p>
        </div>
      );
      break;
    }
    case "error":
      body = (
        <p role="alert" className="text-body text-negative" data-update-failure="">
          {state.status === "error" ? state.message : ""}
        </p>
      );
      actions = (
        <>
          <Button variant="ghost" onClick={onClose}>
            Fechar
          </Button>
          <Button onClick={install} disabled={running}>
            {running ? "Instalando…" : "Tentar novamente"}
          </Button>
        </>
      );
      break;
  }

  return (
    <ModalDialog
      open={open}
      onClose={onClose}
      title="Atualização do Quorvane Desktop"
      description={`Versão ${shown.version} disponível. A assinatura do pacote é validada antes de qualquer instalação.`}
      actions={actions}
    >
      <div data-update-view={view}>{body}</div>
    </ModalDialog>
  );
}
