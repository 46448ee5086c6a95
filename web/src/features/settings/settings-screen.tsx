// /configuracoes: what belongs to this computer and this user, section by section.
import { useQuery } from "@tanstack/react-query";
import { useState, type ReactNode } from "react";
import { Link, useNavigate } from "react-router";
import { openExternalUrl } from "@/api/external";
import { isDesktopShell } from "@/api/transport";
import { panelPage } from "@/core/panel-origin";
import { identityQuery } from "@/core/identity-queries";
import { signOut } from "@/core/session";
import { THEME_LABELS, applyTheme, useThemeChoice, type ThemeChoice } from "@/core/theme";
import { toast } from "@/core/toasts";
import { ZOOM_LEVELS, setZoomLevel, useZoomLevel, zoomPercentText } from "@/core/zoom";
import { Button } from "@/ui/widgets/button";
import { SectionBoundary } from "@/ui/error-boundary";
import { Card, CardDescription, CardTitle } from "@/ui/widgets/card";
import { PageHeader } from "@/ui/widgets/page-header";
import { CURRENT_RELEASE_NOTE } from "@/domain/release-note";
import { updater, useUpdaterState, type UpdaterStore } from "@/core/updater-store";
import { useAppParts } from "@/frame/parts";
import { OpenSessions } from "./sessions-section";
import { appVersionQuery } from "./settings-queries";
import { PasswordForm } from "./password-form";
import { TotpEnrolment } from "./totp-enrolment";

export const ROLE_LABELS: Record<string, string> = {
  owner: "Proprietário",
  admin: "Administrador",
  consultant: "Consultor",
  viewer: "Leitura",
};

function Section({ title, text, children, id }: { title: string; text: string; children: ReactNode; id: string }) {
  return (
    <Card data-settings-section={id}>
      <CardTitle>{title}</CardTitle>
      <CardDescription muted>{text}</CardDescription>
      {/* A section that cannot be drawn is held in its card; the others stay. */}
      <div className="mt-4 flex flex-col gap-4">
        <SectionBoundary>{children}</SectionBoundary>
      </div>
    </Card>
  );
}

function ButtonGroup({ label, children }: { label: string; children: ReactNode }) {
  return (
    <div role="group" aria-label={label} className="flex flex-col gap-2">
      <p className="text-caption text-muted">{label}</p>
      <div className="flex flex-wrap gap-2">{children}</div>
    </div>
  );
}

function Appearance() {
  const theme = useThemeChoice();
  const zoom = useZoomLevel();
  return (
    <Section
      id="aparencia"
      title="Aparência"
      text="Vale para este computador. O zoom usa a ampliação nativa da janela, então gráfico e tabela crescem junto com o texto."
    >
      <ButtonGroup label="Tema">
        {(["light", "dark", "system"] as ThemeChoice[]).map((choice) => (
          <Button key={choice} size="sm" variant={theme === choice ? "selected" : "unselected"} aria-pressed={theme === choice} onClick={() => applyTheme(choice)}>
            {THEME_LABELS[choice]}
          </Button>
        ))}
      </ButtonGroup>
      <ButtonGroup label="Zoom da interface">
        {ZOOM_LEVELS.map(({ level, label }) => (
          <Button key={level} size="sm" variant={zoom === level ? "selected" : "unselected"} aria-pressed={zoom === level} onClick={() => void setZoomLevel(level)}>
            {label}
            <span>{zoomPercentText(level)}</span>
          </Button>
        ))}
      </ButtonGroup>
      <p className="text-caption text-muted">Ctrl + e Ctrl − ajustam o zoom de qualquer tela; Ctrl 0 volta para 100%.</p>
    </Section>
  );
}

function Row({ label, value }: { label: string; value: ReactNode }) {
  return (
    <div className="flex flex-wrap gap-x-4 gap-y-1" data-row={label}>
      <dt className="w-40 text-caption text-muted">{label}</dt>
      <dd className="text-body text-ink">{value}</dd>
    </div>
  );
}

function AccountAndSession() {
  const identity = useQuery(identityQuery());
  const navigate = useNavigate();
  const [asking, setAsking] = useState(false);
  const [leaving, setLeaving] = useState(false);
  const user = identity.data?.user;
  const userText = user ? (user.username ? `${user.displayName} (${user.username})` : user.displayName) : "—";
  return (
    <Section id="conta" title="Conta e sessão" text="Quem está usando o Quorvane neste computador.">
      <dl className="flex flex-col gap-2">
        <Row label="Usuário" value={userText} />
        <Row label="Consultoria" value={identity.data?.consultancy.name ?? "—"} />
        <Row label="Papel" value={user ? (ROLE_LABELS[user.role] ?? user.role) : "—"} />
      </dl>
      {asking ? (
        <div className="flex flex-col gap-2 rounded-sm border border-line bg-surface-2 p-3" data-question="">
          <p className="text-body text-ink">Encerrar a sessão neste computador?</p>
          <div className="flex gap-2">
            <Button size="sm" variant="ghost" onClick={() => setAsking(false)} disabled={leaving}>
              Cancelar
            </Button>
            <Button
              size="sm"
              variant="destructive"
              disabled={leaving}
              onClick={() => {
                setLeaving(true);
                void signOut(() => navigate("/login"));
              }}
            >
              {leaving ? "Saindo…" : "Confirmar saída"}
            </Button>
          </div>
        </div>
      ) : (
        <div>
          <Button variant="secondary" onClick={() => setAsking(true)}>
            Sair
          </Button>
        </div>
      )}
    </Section>
  );
}

function Security() {
  const identity = useQuery(identityQuery());
  return (
    <Section id="seguranca" title="Segurança" text="Trocar a própria senha e ativar a verificação em duas etapas.">
      <div className="flex flex-col gap-2">
        <h3 className="text-body font-semibold text-ink">Senha</h3>
        <p className="text-caption text-muted">Ao confirmar, outras sessões deste usuário são encerradas.</p>
        <PasswordForm />
      </div>
      <div className="flex flex-col gap-2" data-totp-block="">
        <h3 className="text-body font-semibold text-ink">Verificação em duas etapas</h3>
        {identity.data?.user && <TotpEnrolment enabled={identity.data.user.totpEnabled === true} mode="optional" />}
      </div>
    </Section>
  );
}

// The on-demand check: it tells what it found, or why it could not look.
export async function checkFromSettings(store: UpdaterStore = updater): Promise<void> {
  const before = store.getState();
  if (before.status === "installing") {
    toast.info(`A versão ${before.info.version} já está sendo instalada.`);
    return;
  }
  if (before.status === "checking") {
    toast.info("Uma verificação já está em andamento.");
    return;
  }
  await store.checkForUpdate();
  const after = store.getState();
  const failure = store.getCheckFailure();
  if (after.status === "available") toast.success(`Versão ${after.info.version} disponível para instalar.`);
  else if (failure !== null) toast.error(`Não consegui verificar: ${failure}`);
  else toast.success("Nenhuma atualização encontrada agora.");
}

function useInstalledVersion(): string {
  const desktop = isDesktopShell();
  const shellVersion = useQuery(appVersionQuery());
  return desktop && typeof shellVersion.data === "string" ? shellVersion.data : CURRENT_RELEASE_NOTE.version;
}

function Application({ store = updater }: { store?: UpdaterStore }) {
  const version = useInstalledVersion();
  const state = useUpdaterState(store);
  return (
    <Section id="aplicativo" title="Aplicativo" text="Versão instalada neste computador e o que mudou nela.">
      <dl>
        <Row label="Versão instalada" value={<span className="font-mono" data-installed-version="">{version}</span>} />
      </dl>
      <div className="flex flex-wrap items-center gap-4">
        {isDesktopShell() ? (
          <Button variant="secondary" aria-busy={state.status === "checking"} onClick={() => void checkFromSettings(store)}>
            {state.status === "checking" ? "Verificando…" : "Verificar atualização"}
          </Button>
        ) : (
          <a
            href="/baixar"
            className="border-b border-line-strong text-body font-semibold text-ink hover:text-accent-ink focus-visible:outline-2 focus-visible:outline-offset-2 focus-visible:outline-accent"
          >
            Baixar o app para Windows
          </a>
        )}
        <Link to="/novidades" className="text-body text-accent-ink underline-offset-4 hover:underline">
          Novidades da versão
        </Link>
      </div>
    </Section>
  );
}

const LEGAL_LINKS = [
  ["Privacidade", "/privacy"],
  ["Termos de Uso", "/terms"],
  ["Exclusão de Dados", "/data-deletion"],
] as const;

function AboutAndLegal() {
  return (
    <Section
      id="legal"
      title="Sobre e legal"
      text="Abrem no navegador. Saíram do rodapé do menu para cá — continuam a um clique, sem ocupar espaço permanente."
    >
      <div className="flex flex-wrap gap-4">
        {LEGAL_LINKS.map(([label, path]) => (
          <Button key={path} variant="secondary" onClick={() => void openExternalUrl(panelPage(path)).catch(() => {})}>
            {label}
          </Button>
        ))}
      </div>
    </Section>
  );
}

export function SettingsScreen() {
  const { BrainLocalPanel } = useAppParts();
  return (
    <div className="flex flex-col gap-6" data-screen="configuracoes">
      <PageHeader title="Configurações" description="Aparência, sessão, versão instalada e o Brain deste computador." helpTopic="configuracoes" />
      <Appearance />
      <AccountAndSession />
      <Section
        id="sessoes"
        title="Sessões abertas"
        text="Onde a sua conta está aberta agora. Encerrar uma sessão desconecta na hora quem estiver com o Quorvane aberto naquele dispositivo."
      >
        <OpenSessions />
      </Section>
      <Security />
      <Application />
      {BrainLocalPanel ? <BrainLocalPanel /> : null}
      <AboutAndLegal />
    </div>
  );
}
