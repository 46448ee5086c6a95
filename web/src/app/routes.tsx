// The route table. A screen is listed here when it is built; an address without a screen draws
// the signed-in frame with nothing in it, so the navigation stays at hand.
import { useQuery } from "@tanstack/react-query";
import type { ComponentType } from "react";
import { Navigate, useLocation, type RouteObject } from "react-router";
import { ReleaseNotesScreen } from "@/features/release-notes/release-notes-screen";
import { SettingsScreen } from "@/features/settings/settings-screen";
import { LoginScreen } from "@/features/sign-in/login-screen";
import { SignupScreen } from "@/features/sign-in/signup-screen";
import { useAppParts } from "@/frame/parts";
import { identityQuery, isOwnerOrAdmin } from "@/core/identity-queries";
import { ImporterScreen } from "@/features/importer/importer-screen";
import { navItemOfPath } from "@/frame/navigation";
import { RootLayout } from "./root-layout";

// signed-in: the identity guard; owner-or-admin: the same, and only those two roles; shell: the
// frame without asking who is signed in; none: the screen alone (or with its own guard).
export type Guard = "signed-in" | "owner-or-admin" | "shell" | "none";

interface FramedRoute {
  path: string;
  guard: Exclude<Guard, "none">;
  // The screen's navigation entry: the shell's active item.
  navKey: string;
  // Shown in the page header while the identity loads.
  title: string;
  Screen: ComponentType;
}

interface BareRoute {
  path: string;
  guard: "none";
  Screen: ComponentType;
}

export type ScreenRoute = FramedRoute | BareRoute;

export interface RedirectRoute {
  path: string;
  to: string;
}

// One line per built screen; path parameters are written ":name" ("/clientes/:accountId").
export const SCREEN_ROUTES: ScreenRoute[] = [
  { path: "/importador-local", guard: "signed-in", navKey: "importador-local", title: "Importador Local", Screen: ImporterScreen },
  { path: "/configuracoes", guard: "shell", navKey: "configuracoes", title: "Configurações", Screen: SettingsScreen },
  { path: "/novidades", guard: "shell", navKey: "novidades", title: "Novidades", Screen: ReleaseNotesScreen },
  { path: "/login", guard: "none", Screen: LoginScreen },
  { path: "/signup", guard: "none", Screen: SignupScreen },
];

export const REDIRECTS: RedirectRoute[] = [
  // The window opens the entry page by its file name.
  { path: "/index.html", to: "/" },
  { path: "/decisoes", to: "/sinais" },
  { path: "/configuracoes/conectar-agente", to: "/conectar-agente" },
  { path: "/notificacoes/regras", to: "/automacoes" },
];

function ScreenGuard({ route }: { route: FramedRoute }) {
  const { Shell, ScreenPlaceholder } = useAppParts();
  const identity = useQuery(identityQuery());
  if (identity.isPending) return <ScreenPlaceholder navKey={route.navKey} title={route.title} />;
  if (identity.isError) return <Navigate to="/login" replace />;
  if (route.guard === "owner-or-admin" && !isOwnerOrAdmin(identity.data)) return <Navigate to="/" replace />;
  return (
    <Shell navKey={route.navKey}>
      <route.Screen />
    </Shell>
  );
}

function ShellOnly({ route }: { route: FramedRoute }) {
  const { Shell } = useAppParts();
  return (
    <Shell navKey={route.navKey}>
      <route.Screen />
    </Shell>
  );
}

function NothingYet() {
  return null;
}

function UnbuiltScreen() {
  const { pathname } = useLocation();
  const entry = navItemOfPath(pathname);
  return <ScreenGuard route={{ path: pathname, guard: "signed-in", navKey: entry?.key ?? "", title: entry?.label ?? "Quorvane", Screen: NothingYet }} />;
}

function screenElement(route: ScreenRoute) {
  if (route.guard === "none") return <route.Screen />;
  return route.guard === "shell" ? <ShellOnly route={route} /> : <ScreenGuard route={route} />;
}

export function buildRoutes(screens: readonly ScreenRoute[] = SCREEN_ROUTES, redirects: readonly RedirectRoute[] = REDIRECTS): RouteObject[] {
  return [
    {
      element: <RootLayout />,
      children: [
        ...screens.map((route) => ({ path: route.path, element: screenElement(route) })),
        ...redirects.map((r) => ({ path: r.path, element: <Navigate to={r.to} replace /> })),
        { path: "*", element: <UnbuiltScreen /> },
      ],
    },
  ];
}
