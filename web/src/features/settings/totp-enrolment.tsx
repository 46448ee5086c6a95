// The verification-code enrolment: turning it on with a QR code and recovery codes, or off with
// the password. In its required mode the workspace leaves no way back.
import { useMutation, useQuery, useQueryClient } from "@tanstack/react-query";
import { useState } from "react";
import { reads } from "@/api/answer";
import { toApiError } from "@/api/errors";
import { panelApi } from "@/api/panel";
import { identityKey, identityQuery } from "@/core/identity-queries";
import { toast } from "@/core/toasts";
import { Button } from "@/ui/widgets/button";
import { Input } from "@/ui/widgets/fields";
import { TotpConfirmAnswer, TotpSetupAnswer, type TotpSetup } from "./settings-answers";

export type EnrolmentMode = "optional" | "required";

type View = { name: "idle" } | { name: "enrolling"; setup: TotpSetup } | { name: "recovery"; codes: string[] } | { name: "disabling" };

function Failure({ error }: { error: unknown }) {
  return (
    <p role="alert" className="text-caption text-negative">
      {toApiError(error).message}
    </p>
  );
}

export function idleNote(enabled: boolean, mode: EnrolmentMode): string {
  if (enabled) return "Um código do aplicativo autenticador é pedido a cada novo login.";
  if (mode === "required") return "Este workspace exige 2FA para continuar usando o Quorvane.";
  return "Recomendado para contas owner e admin.";
}

export function TotpEnrolment({ enabled, mode }: { enabled: boolean; mode: EnrolmentMode }) {
  const client = useQueryClient();
  const [view, setView] = useState<View>({ name: "idle" });
  const [code, setCode] = useState("");
  const [password, setPassword] = useState("");
  const reloadIdentity = () => client.invalidateQueries({ queryKey: identityKey() });

  const setup = useMutation({
    mutationFn: () => panelApi.setupTotp().then(reads(TotpSetupAnswer)),
    meta: { errorHandledLocally: true },
    onSuccess: (answer) => {
      setCode("");
      setView({ name: "enrolling", setup: answer });
    },
  });
  const confirm = useMutation({
    mutationFn: (typed: string) => panelApi.confirmTotp(typed).then(reads(TotpConfirmAnswer)),
    meta: { errorHandledLocally: true },
    onSuccess: (answer) => {
      setCode("");
      setView({ name: "recovery", codes: answer.recoveryCodes });
      // In the required mode the fresh identity lifts the gate that draws this widget, which
      // would take the codes off screen before they are kept: it is read once they are.
      if (mode === "optional") void reloadIdentity();
    },
  });
  const disable = useMutation({
    mutationFn: (typed: string) => panelApi.disableTotp(typed),
    meta: { errorHandledLocally: true },
    onSuccess: () => {
      setPassword("");
      setView({ name: "idle" });
      toast.success("2FA desativado.");
      void reloadIdentity();
    },
  });

  if (view.name === "enrolling") {
    const trimmed = code.trim();
    return (
      <form
        className="flex max-w-md flex-col gap-3"
        data-totp-view="enrolling"
        onSubmit={(event) => {
          event.preventDefault();
          if (trimmed.length >= 6 && !confirm.isPending) confirm.mutate(trimmed);
        }}
      >
        <p className="text-body font-semibold text-ink">Escaneie o QR no seu aplicativo autenticador</p>
        {view.setup.qrDataUrl !== undefined && (
          <img src={view.setup.qrDataUrl} width={160} height={160} className="size-40" alt="QR code para configurar a verificação em duas etapas" />
        )}
        <p className="text-caption text-muted">
          Ou digite manualmente: <span className="font-mono text-ink break-all">{view.setup.secret ?? "—"}</span>
        </p>
        <label className="flex flex-col gap-1">
          <span className="text-caption text-muted">Código de 6 dígitos</span>
          <Input inputMode="numeric" maxLength={20} autoComplete="one-time-code" autoFocus value={code} onChange={(event) => setCode(event.target.value)} />
        </label>
        <div className="flex gap-2">
          <Button type="submit" disabled={trimmed.length < 6 || confirm.isPending}>
            {confirm.isPending ? "Confirmando…" : "Confirmar"}
          </Button>
          {mode === "optional" && (
            <Button
              variant="ghost"
              disabled={confirm.isPending}
              onClick={() => {
                confirm.reset();
                setView({ name: "idle" });
              }}
            >
              Cancelar
            </Button>
          )}
        </div>
        {confirm.isError && <Failure error={confirm.error} />}
      </form>
    );
  }

  if (view.name === "recovery") {
    return (
      <div className="flex flex-col gap-3" data-totp-view="recovery">
        <p className="text-body font-semibold text-ink">2FA ativado — guarde estes códigos de recuperação agora</p>
        <p className="text-caption text-muted">
          Cada código funciona uma única vez, no lugar do código do aplicativo, se você perder o celular. Eles não serão mostrados de novo.
        </p>
        <ul className="grid grid-cols-2 gap-2 lg:grid-cols-5" data-recovery-codes="">
          {view.codes.map((recovery, i) => (
            <li key={i} className="rounded-sm border border-line bg-surface-2 px-2 py-1 text-center font-mono text-body text-ink">
              {recovery}
            </li>
          ))}
        </ul>
        <div>
          <Button
            onClick={() => {
              setView({ name: "idle" });
              setup.reset();
              confirm.reset();
              if (mode === "required") void reloadIdentity();
            }}
          >
            Guardei os códigos
          </Button>
        </div>
      </div>
    );
  }

  if (view.name === "disabling") {
    return (
      <form
        className="flex max-w-md flex-col gap-3"
        data-totp-view="disabling"
        onSubmit={(event) => {
          event.preventDefault();
          if (password !== "" && !disable.isPending) disable.mutate(password);
        }}
      >
        <label className="flex flex-col gap-1">
          <span className="text-caption text-muted">Confirme sua senha atual para desativar o 2FA</span>
          <Input type="password" autoComplete="current-password" autoFocus value={password} onChange={(event) => setPassword(event.target.value)} />
        </label>
        <div className="flex gap-2">
          <Button type="submit" variant="destructive" disabled={password === "" || disable.isPending}>
            {disable.isPending ? "Desativando…" : "Desativar 2FA"}
          </Button>
          <Button
            variant="ghost"
            disabled={disable.isPending}
            onClick={() => {
              setPassword("");
              disable.reset();
              setView({ name: "idle" });
            }}
          >
            Cancelar
          </Button>
        </div>
        {disable.isError && <Failure error={disable.error} />}
      </form>
    );
  }

  return (
    <div className="flex flex-col gap-2" data-totp-view="idle" data-totp-enabled={String(enabled)}>
      <p className="text-body font-semibold text-ink">{enabled ? "Verificação em duas etapas ativada" : "Verificação em duas etapas desativada"}</p>
      <p className="text-caption text-muted">{idleNote(enabled, mode)}</p>
      <div>
        {enabled ? (
          <Button variant="secondary" onClick={() => setView({ name: "disabling" })}>
            Desativar 2FA
          </Button>
        ) : (
          <Button onClick={() => setup.mutate()} disabled={setup.isPending}>
            {setup.isPending ? "Gerando…" : "Ativar 2FA"}
          </Button>
        )}
      </div>
      {setup.isError && <Failure error={setup.error} />}
    </div>
  );
}

// The enrolment gate's widget: the workspace requires the code for everyone.
export function RequiredTotpEnrolment() {
  const identity = useQuery(identityQuery());
  return <TotpEnrolment enabled={identity.data?.user?.totpEnabled === true} mode="required" />;
}
