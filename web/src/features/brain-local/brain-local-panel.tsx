// The local Brain: where its folder is, what is installed there, and installing, checking,
// updating and opening it. In a browser only a notice that it needs the desktop program.
import { useCallback, useEffect, useState, useSyncExternalStore } from "react";
import { isDesktopShell } from "@/api/transport";
import { Button } from "@/ui/widgets/button";
import { Card, CardDescription, CardTitle } from "@/ui/widgets/card";
import { Input } from "@/ui/widgets/fields";
import { StatusBadge } from "@/ui/widgets/status-badge";
import { BrainCompanionNotice } from "./brain-companion-notice";
import { createCompanionStore } from "@/domain/companions/companion-store";
import { pageBrainCalls } from "./brain-calls";
import { BrainPanelModel } from "./panel-model";
import { brainBadge, hasUpdate, readBrainPath, storeBrainPath } from "./status";

const BROWSER_TEXT =
  "Só está disponível no Quorvane Desktop instalado. O Brain local grava e sincroniza uma pasta neste computador — o navegador não tem acesso ao disco da sua máquina para guardar essa pasta.";

const DESKTOP_TEXT =
  "Pasta dedicada com o conhecimento e a memória da consultoria neste computador, configurada automaticamente com a sua sessão já autenticada — sem código para copiar ou colar.";

const REINSTALL_TEXT =
  'Esta pasta já tem um Brain instalado. Instalar de novo emite uma nova credencial para esta máquina — se você só queria a versão mais recente, use "Atualizar agora" em vez disso.';

export function BrainLocalPanel() {
  if (!isDesktopShell()) {
    return (
      <Card kind="grade" data-brain-local-panel="browser">
        <CardTitle>Brain local</CardTitle>
        <CardDescription muted className="mt-1 line-clamp-none">
          {BROWSER_TEXT}
        </CardDescription>
      </Card>
    );
  }
  return <DesktopBrainPanel />;
}

function DesktopBrainPanel() {
  const [companion] = useState(() => createCompanionStore("brain"));
  const [model] = useState(() => new BrainPanelModel(pageBrainCalls, { read: readBrainPath, store: storeBrainPath }, companion));
  const view = useSyncExternalStore(model.subscribe, model.getView, model.getView);
  const [companionReady, setCompanionReady] = useState(false);
  const onReadyChange = useCallback((ready: boolean) => setCompanionReady(ready), []);

  useEffect(() => {
    void model.open();
    return () => model.dispose();
  }, [model]);

  const { path, status, busy, pendingMessage, confirmingReinstall } = view;
  const badge = brainBadge(status);
  const hasPath = path.trim() !== "";
  const blocked = busy !== null || !hasPath || !companionReady;

  return (
    <Card kind="grade" data-brain-local-panel="desktop" className="flex flex-col gap-4">
      <div className="flex flex-wrap items-start justify-between gap-3">
        <div className="min-w-0 flex-1">
          <CardTitle>Brain local</CardTitle>
          <CardDescription muted className="mt-1 line-clamp-none">
            {DESKTOP_TEXT}
          </CardDescription>
        </div>
        <span data-brain-badge="">
          <StatusBadge tone={badge.tone}>{badge.text}</StatusBadge>
        </span>
      </div>

      <BrainCompanionNotice store={companion} onReadyChange={onReadyChange} />

      <label className="flex flex-col gap-1.5">
        <span className="text-label text-muted uppercase">Pasta do Brain</span>
        <span className="flex gap-2">
          <Input readOnly value={path} placeholder={"Documentos\\Quorvane\\quorvane-brain"} aria-label="Pasta do Brain" />
          <Button variant="unselected" onClick={() => void model.changeLocation()} disabled={busy !== null}>
            Mudar local
          </Button>
        </span>
      </label>

      {status?.installed && (
        <div className="flex flex-col gap-0.5 text-body text-ink" data-brain-installed="">
          {status.profile && <p>{`${status.profile.consultancyName} · ${status.profile.displayName}`}</p>}
          <p className="font-mono text-caption text-muted">
            {`Core instalado ${status.currentVersion ?? "—"} · disponível ${status.availableVersion ?? "—"}`}
          </p>
        </div>
      )}

      {pendingMessage !== null && (
        <p role="alert" className="text-body text-negative">{`Atualização automática pendente: ${pendingMessage}`}</p>
      )}

      <div className="flex flex-wrap items-center gap-2">
        <Button variant="unselected" onClick={() => void model.openFolder()} disabled={busy !== null || !hasPath}>
          Abrir pasta
        </Button>
        <Button variant="unselected" onClick={() => void model.verify()} disabled={blocked}>
          {busy === "check" ? "Verificando…" : "Verificar"}
        </Button>
        {hasUpdate(status) && (
          <Button variant="primary" onClick={() => void model.updateNow()} disabled={blocked}>
            Atualizar agora
          </Button>
        )}
        {!confirmingReinstall && (
          <Button variant="primary" onClick={() => void model.install()} disabled={blocked}>
            {busy === "install" ? "Instalando…" : "Instalar Brain"}
          </Button>
        )}
      </div>

      {confirmingReinstall && (
        <div role="alertdialog" aria-label="Instalar de novo" data-brain-reinstall="" className="flex flex-col gap-3 rounded-sm border border-warning/40 p-4">
          <p className="text-body text-ink">{REINSTALL_TEXT}</p>
          <div className="flex gap-2">
            <Button variant="ghost" onClick={model.cancelReinstall} disabled={busy !== null}>
              Cancelar
            </Button>
            <Button variant="destructive" onClick={() => void model.confirmReinstall()} disabled={busy !== null}>
              {busy === "install" ? "Instalando…" : "Confirmar instalação"}
            </Button>
          </div>
        </div>
      )}
    </Card>
  );
}
