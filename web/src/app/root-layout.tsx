// The router's root: the title bar, then the current screen behind the importer gate and the
// verification-code enrolment gate, inside a boundary that keeps the title bar working.
import { useQuery } from "@tanstack/react-query";
import type { ReactNode } from "react";
import { Outlet, useLocation } from "react-router";
import { isDesktopShell } from "@/api/transport";
import { ErrorBoundary } from "@/ui/error-boundary";
import { useAppParts } from "@/frame/parts";
import { identityQuery } from "@/core/identity-queries";

export function TotpEnrolmentGate({ children }: { children: ReactNode }) {
  const { pathname } = useLocation();
  const { RequiredTotpEnrolment } = useAppParts();
  const onLogin = pathname === "/login";
  const identity = useQuery({ ...identityQuery(), enabled: !onLogin });
  if (onLogin || identity.data?.totpEnrollmentRequired !== true) return children;
  return (
    <div className="grid flex-1 place-items-center overflow-auto p-6" data-totp-enrolment-gate="">
      <section className="flex w-full max-w-xl flex-col gap-3">
        <h1 className="text-title text-ink">Verificação em duas etapas obrigatória</h1>
        <p className="text-body text-muted">
          {`${identity.data.consultancy.name} exige 2FA para todo mundo. Ative agora para continuar usando o Quorvane — leva menos de um minuto.`}
        </p>
        {RequiredTotpEnrolment ? <RequiredTotpEnrolment /> : null}
      </section>
    </div>
  );
}

export function RootLayout() {
  const { TitleBar, ImporterGate } = useAppParts();
  const { pathname } = useLocation();
  const screen = (
    <TotpEnrolmentGate>
      <Outlet />
    </TotpEnrolmentGate>
  );
  return (
    <div className="flex h-full flex-col" data-app-root="">
      {TitleBar && isDesktopShell() ? <TitleBar /> : null}
      <div className="flex min-h-0 flex-1 flex-col">
        <ErrorBoundary resetKey={pathname}>{ImporterGate ? <ImporterGate>{screen}</ImporterGate> : screen}</ErrorBoundary>
      </div>
    </div>
  );
}
