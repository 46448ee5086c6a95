// Mounts the page's root with the real shell around a few screens of the tests' own, so the
// browser tests can drive the frame as the page draws it.
import { StrictMode, useState } from "react";
import { createRoot } from "react-dom/client";
import { useLocation } from "react-router";
import { AppPartsProvider, DEFAULT_PARTS, type AppParts } from "@/frame/parts";
import { queryClient } from "@/core/query-client";
import { Root } from "@/app/root";
import type { ScreenRoute } from "@/app/routes";
import { AppShell, ShellScreenPlaceholder, TitleBar, useScreenContext, useSetAgentFocus } from "@/frame";

function Screen({ name }: { name: string }) {
  const { pathname, search } = useLocation();
  return (
    <div data-screen={name}>
      <p data-location="">{pathname + search}</p>
    </div>
  );
}

function FocusedListing() {
  useSetAgentFocus(" Anúncio aberto: Caneca (MLB1) ");
  return <p>anúncio aberto</p>;
}

// A field to type in, and a part that sets the agent's focus while it is shown.
function Clients() {
  const [open, setOpen] = useState(false);
  const context = useScreenContext("clientes");
  return (
    <div data-screen="clientes">
      <input aria-label="Filtrar clientes" />
      <button type="button" onClick={() => setOpen(!open)}>
        Alternar anúncio
      </button>
      {open ? <FocusedListing /> : null}
      <pre data-screen-context="">{JSON.stringify(context)}</pre>
    </div>
  );
}

const framed = (path: string, navKey: string, title: string, guard: "signed-in" | "owner-or-admin" | "shell" = "signed-in"): ScreenRoute => ({
  path,
  guard,
  navKey,
  title,
  Screen: () => <Screen name={navKey} />,
});

const SCREENS: ScreenRoute[] = [
  framed("/", "home", "Visão geral"),
  { path: "/clientes", guard: "signed-in", navKey: "clientes", title: "Clientes", Screen: Clients },
  framed("/chat", "chat", "Agente"),
  framed("/automacoes", "automacoes", "Automações", "owner-or-admin"),
  framed("/propostas", "propostas", "Aprovações"),
  framed("/vendas", "vendas", "Vendas · Desempenho"),
  framed("/vendas/categorias", "vendas-categorias", "Categorias"),
  framed("/inventory", "inventory", "Depósito"),
  framed("/ajuda", "ajuda", "Ajuda"),
  framed("/configuracoes", "configuracoes", "Configurações", "shell"),
  { path: "/login", guard: "none", Screen: () => <Screen name="login" /> },
];

function UpdatePill() {
  return <span data-update-pill="">Atualização pronta</span>;
}

interface MountOptions {
  updatePill?: boolean;
}

// The page's styles come with the shell only, so the other tests of this page keep a bare document.
async function mount(options: MountOptions = {}): Promise<void> {
  await import("./shell.css");
  const container = document.createElement("div");
  container.id = "root";
  // Over the harness page's own controls, as the real page fills the window.
  container.style.cssText = "position: fixed; inset: 0;";
  document.body.append(container);
  const parts: AppParts = {
    ...DEFAULT_PARTS,
    Shell: AppShell,
    ScreenPlaceholder: ShellScreenPlaceholder,
    TitleBar,
    ...(options.updatePill ? { UpdatePill } : {}),
  };
  createRoot(container).render(
    <StrictMode>
      <AppPartsProvider value={parts}>
        <Root screens={SCREENS} />
      </AppPartsProvider>
    </StrictMode>,
  );
}

export const shellHarness = { mount, queryClient };
