// Mounts the page's real root with a few screens of the tests' own, so the browser tests can drive
// the guards, boundaries, stores and sign-out as the page runs them.
import { useMutation } from "@tanstack/react-query";
import { StrictMode, useState } from "react";
import { createRoot } from "react-dom/client";
import { useNavigate } from "react-router";
import { panelApi } from "@/api/panel";
import { AppPartsProvider, DEFAULT_PARTS } from "@/frame/parts";
import { queryClient } from "@/core/query-client";
import { Root } from "@/app/root";
import type { ScreenRoute } from "@/app/routes";
import { useSelectedAccount } from "@/core/selected-account";
import { removeBrainVaultData, clearLocalSession, signOut } from "@/core/session";
import { applyTheme, readThemeChoice } from "@/core/theme";
import { getToasts, toast } from "@/core/toasts";
import { readZoomLevel, setZoomLevel } from "@/core/zoom";
import { AccountPicker } from "@/domain/accounts/account-picker";

interface Switches {
  breakScreen?: boolean;
  breakTitleBar?: boolean;
}
const switches = (): Switches => ((window as unknown as { __qvSwitches?: Switches }).__qvSwitches ??= {});

function Home() {
  const navigate = useNavigate();
  const { accounts, selectedAccountId, selectAccount, accountOptions, isLoading } = useSelectedAccount();
  const [leaving, setLeaving] = useState(false);
  const saveCost = useMutation({
    mutationFn: () => panelApi.upsertProductCost("acc-1", { itemId: "MLB1", unitCost: 10, source: "manual", status: "approved" }),
    meta: { errorSubject: "Custo do MLB1" },
  });
  return (
    <div data-screen="home">
      <p data-selected={selectedAccountId ?? ""} data-loading={String(isLoading)}>
        {accountOptions.map((o) => o.label).join(" | ")}
      </p>
      <AccountPicker accounts={accounts} selectedId={selectedAccountId} onChange={selectAccount} />
      <button type="button" onClick={() => saveCost.mutate()}>
        Salvar custo
      </button>
      <button
        type="button"
        disabled={leaving}
        onClick={() => {
          setLeaving(true);
          void signOut(() => navigate("/login"));
        }}
      >
        Sair
      </button>
    </div>
  );
}

function Breaking() {
  if (switches().breakScreen) throw new Error("Falha ao desenhar o gráfico.");
  return <p data-screen="quebra">desenhado</p>;
}

function TitleBar() {
  if (switches().breakTitleBar) throw new Error("Barra de título quebrada.");
  return <div data-title-bar="">barra</div>;
}

const SCREENS: ScreenRoute[] = [
  { path: "/", guard: "signed-in", navKey: "home", title: "Visão geral", Screen: Home },
  { path: "/usuarios", guard: "owner-or-admin", navKey: "usuarios", title: "Usuários", Screen: () => <p data-screen="usuarios">usuários</p> },
  { path: "/configuracoes", guard: "shell", navKey: "configuracoes", title: "Configurações", Screen: () => <p data-screen="configuracoes">ajustes</p> },
  { path: "/login", guard: "none", Screen: () => <p data-screen="login">entrar</p> },
  { path: "/quebra", guard: "signed-in", navKey: "ajuda", title: "Quebra", Screen: Breaking },
];

function mount(): void {
  const container = document.createElement("div");
  container.id = "root";
  container.style.height = "100vh";
  document.body.append(container);
  createRoot(container).render(
    <StrictMode>
      <AppPartsProvider value={{ ...DEFAULT_PARTS, TitleBar }}>
        <Root screens={SCREENS} />
      </AppPartsProvider>
    </StrictMode>,
  );
}

export const appHarness = {
  mount,
  switches,
  queryClient,
  // Keys of the cached queries that hold an answer or a failure.
  cachedKeys: () =>
    queryClient
      .getQueryCache()
      .getAll()
      .filter((q) => q.state.status !== "pending")
      .map((q) => q.queryKey),
  fetchWithPolicy: (key: string, call: () => Promise<unknown>) => queryClient.fetchQuery({ queryKey: [key], queryFn: call }),
  clearLocalSession: () => clearLocalSession(),
  removeBrainVaultData,
  toast,
  getToasts,
  applyTheme,
  readThemeChoice,
  setZoomLevel,
  readZoomLevel,
};
