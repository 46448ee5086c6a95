// /login: workspace, user and password, then the verification code when the workspace asks.
import { useQuery } from "@tanstack/react-query";
import type { FormEvent } from "react";
import { Link } from "react-router";
import { openExternalUrl } from "@/api/external";
import { panelPage } from "@/core/panel-origin";
import { Button } from "@/ui/widgets/button";
import { Input } from "@/ui/widgets/fields";
import { loginSceneEvents } from "./scene-events";
import { CardHeading, ErrorLine, Field, PasswordInput, SceneCard, SceneFrame } from "./scene-frame";
import { canSubmitCode, useSignIn, type SignInField, type SignInState } from "./sign-in-flow";
import { signupAvailabilityQuery } from "./signup-queries";

// For the start-up bench: the sign-in screen's module has arrived and is evaluated.
performance.mark("quorvane:sign-in-loaded");

const submitted = (run: () => void) => (event: FormEvent) => {
  event.preventDefault();
  run();
};

function openPasswordRecovery() {
  openExternalUrl(panelPage("/forgot-password")).catch(() => {
    // Ignored: the user can still reach the page in a browser.
  });
}

interface StepProps {
  state: SignInState;
  edit: (field: SignInField, value: string) => void;
}

function CredentialsStep({ state, edit, onSubmit, signupOpen }: StepProps & { onSubmit: () => void; signupOpen: boolean }) {
  return (
    <>
      <CardHeading title="Entrar no Quorvane" text="Use as credenciais do seu workspace." />
      <form className="flex flex-col gap-4" onSubmit={submitted(onSubmit)} onFocus={() => loginSceneEvents.publish("focus")}>
        <Field label="Workspace">
          {(id) => (
            <Input id={id} name="workspace" autoComplete="organization" autoFocus value={state.workspace} onChange={(e) => edit("workspace", e.target.value)} />
          )}
        </Field>
        <Field label="Usuário">
          {(id) => <Input id={id} name="username" autoComplete="username" value={state.username} onChange={(e) => edit("username", e.target.value)} />}
        </Field>
        <Field label="Senha">
          {(id) => (
            <PasswordInput id={id} name="password" autoComplete="current-password" value={state.password} onChange={(e) => edit("password", e.target.value)} />
          )}
        </Field>
        <ErrorLine message={state.error} />
        <Button type="submit" disabled={state.running}>
          {state.running ? "Entrando…" : "Entrar"}
        </Button>
      </form>
      <div className="flex items-center justify-between gap-4">
        <Button variant="secondary" size="sm" onClick={openPasswordRecovery}>
          Esqueci minha senha
        </Button>
        {signupOpen && (
          <Link to="/signup" className="text-caption font-semibold text-accent-ink hover:underline">
            Criar conta
          </Link>
        )}
      </div>
    </>
  );
}

function VerificationStep({ state, edit, onSubmit, onBack }: StepProps & { onSubmit: () => void; onBack: () => void }) {
  return (
    <>
      <CardHeading
        title="Verificação em duas etapas"
        text="Digite o código do aplicativo autenticador no seu celular, ou um dos códigos de recuperação que você guardou ao ativar a verificação em duas etapas."
      />
      <form className="flex flex-col gap-4" onSubmit={submitted(onSubmit)} onFocus={() => loginSceneEvents.publish("focus")}>
        <Field label="Código">
          {(id) => (
            <Input
              id={id}
              name="code"
              autoComplete="one-time-code"
              inputMode="numeric"
              maxLength={20}
              autoFocus
              value={state.code}
              onChange={(e) => edit("code", e.target.value)}
            />
          )}
        </Field>
        <ErrorLine message={state.error} />
        <Button type="submit" disabled={!canSubmitCode(state)}>
          {state.running ? "Confirmando…" : "Confirmar"}
        </Button>
        <Button variant="ghost" disabled={state.running} onClick={onBack}>
          Voltar
        </Button>
      </form>
    </>
  );
}

export function LoginScreen() {
  const { state, edit, submitCredentials, submitCode, back } = useSignIn();
  const availability = useQuery(signupAvailabilityQuery());
  return (
    <SceneFrame>
      <SceneCard drawKey={`${state.step}:${state.attempts}`}>
        {state.step === "credentials" ? (
          <CredentialsStep state={state} edit={edit} onSubmit={() => void submitCredentials()} signupOpen={availability.isSuccess} />
        ) : (
          <VerificationStep state={state} edit={edit} onSubmit={() => void submitCode()} onBack={back} />
        )}
      </SceneCard>
    </SceneFrame>
  );
}
