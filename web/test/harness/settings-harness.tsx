// Mounts the page's root with the settings and release-notes screens, the update pill in a top
// strip and the required enrolment in the gate, as the real page hands them in.
import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import { startBackgroundWork } from "@/app/background";
import { PAGE_PARTS } from "@/app/page-parts";
import { AccountProvider } from "@/core/selected-account";
import { AppPartsProvider, DEFAULT_PARTS, type ShellProps } from "@/frame/parts";
import { Root } from "@/app/root";
import { SCREEN_ROUTES, type ScreenRoute } from "@/app/routes";
import { getToasts } from "@/core/toasts";
import { RequiredTotpEnrolment } from "@/features/settings/totp-enrolment";
import { UpdatePill } from "@/features/updates/update-pill";
import { updater } from "@/core/updater-store";

function Shell({ navKey, children }: ShellProps) {
  return (
    <AccountProvider>
      <div className="flex min-h-0 flex-1 flex-col" data-nav-key={navKey}>
        <div data-top-strip="" className="flex h-12 items-center justify-end gap-3 border-b border-line px-4">
          <UpdatePill />
        </div>
        <div className="min-h-0 flex-1 overflow-auto p-6">{children}</div>
      </div>
    </AccountProvider>
  );
}

const SCREENS: ScreenRoute[] = [
  ...SCREEN_ROUTES.filter((route) => route.path !== "/login" && route.path !== "/"),
  { path: "/", guard: "signed-in", navKey: "home", title: "Visão geral", Screen: () => <p data-screen="home">início</p> },
  { path: "/login", guard: "none", Screen: () => <p data-screen="login">entrar</p> },
];

async function mount(options: { background?: boolean } = {}): Promise<void> {
  await import("./settings.css");
  const container = document.createElement("div");
  container.id = "root";
  container.style.height = "100vh";
  document.body.append(container);
  createRoot(container).render(
    <StrictMode>
      <AppPartsProvider value={{ ...DEFAULT_PARTS, Shell, UpdatePill, RequiredTotpEnrolment, BrainLocalPanel: PAGE_PARTS.BrainLocalPanel }}>
        <Root screens={SCREENS} />
      </AppPartsProvider>
    </StrictMode>,
  );
  if (options.background) startBackgroundWork();
}

export const settingsHarness = {
  mount,
  updaterState: () => updater.getState(),
  toasts: () => getToasts().map(({ tone, message, detail }) => ({ tone, message, ...(detail !== undefined ? { detail } : {}) })),
};
