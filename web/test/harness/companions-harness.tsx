// Mounts the page's root with the importer gate as the page hands it in, the importer screen as
// the route table lists it, and a bare screen with the Brain panel.
import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import { PAGE_PARTS } from "@/app/page-parts";
import { AppPartsProvider, DEFAULT_PARTS } from "@/frame/parts";
import { Root } from "@/app/root";
import { SCREEN_ROUTES, type ScreenRoute } from "@/app/routes";
import { getToasts } from "@/core/toasts";
import { BrainLocalPanel } from "@/features/brain-local/brain-local-panel";

const SCREENS: ScreenRoute[] = [
  ...SCREEN_ROUTES.filter((route) => route.path === "/importador-local"),
  { path: "/brain", guard: "shell", navKey: "configuracoes", title: "Brain", Screen: BrainLocalPanel },
  { path: "/login", guard: "none", Screen: () => <p data-screen="login">entrar</p> },
];

function mount(): void {
  const container = document.createElement("div");
  container.id = "root";
  container.style.height = "100vh";
  document.body.append(container);
  createRoot(container).render(
    <StrictMode>
      <AppPartsProvider value={{ ...DEFAULT_PARTS, ImporterGate: PAGE_PARTS.ImporterGate, BrainLocalPanel }}>
        <Root screens={SCREENS} />
      </AppPartsProvider>
    </StrictMode>,
  );
}

export const companionsHarness = {
  mount,
  toasts: () => getToasts().map((t) => `${t.tone}: ${t.message}`),
};
