// The route table: every address of the navigation table, under one layout per guard that draws
// the frame once around the suspended screen. A screen not built yet draws its guard's frame with
// an empty main area, so the navigation stays at hand and the guard still holds.
import { useQuery } from "@tanstack/react-query";
import { Suspense, useEffect, type ComponentType, type ReactNode } from "react";
import { matchPath, matchRoutes, Navigate, Outlet, useLocation, type RouteObject } from "react-router";
import { identityQuery, isOwnerOrAdmin } from "@/core/identity-queries";
import { ADDRESSES, addressOf, addressTitle, navItemOfPath, REDIRECTS, type Address, type Guard, type Redirect } from "@/frame/navigation";
import { useAppParts } from "@/frame/parts";
import { ScreenPreloadProvider, type PreloadScreen } from "@/frame/screen-preload";
import type { ScreenLoader, ScreenRoute } from "@/frame/screen-route";
import { ErrorBoundary } from "@/ui/error-boundary";
import { RootLayout } from "./root-layout";
import { SCREEN_ROUTES } from "./screens";
import { retryFailedScreens, screenLoader, type LoadedScreen } from "./screen-loader";

export { SCREEN_ROUTES };
export type { Redirect as RedirectRoute, ScreenRoute };

interface FrameHandle {
  navKey: string;
  title: string;
}

interface ResolvedRoute {
  path: string;
  guard: Guard;
  frame: FrameHandle;
  Screen: ComponentType;
  preload?: () => void;
}

function NothingYet() {
  return null;
}

// One loader per row for the page's life, so a screen's module is asked for once.
const loaders = new WeakMap<ScreenRoute, LoadedScreen>();
function loaderOf(row: ScreenRoute, load: ScreenLoader): LoadedScreen {
  let loader = loaders.get(row);
  if (!loader) loaders.set(row, (loader = screenLoader(load)));
  return loader;
}

export function resolveRoutes(rows: readonly ScreenRoute[], addresses: readonly Address[] = ADDRESSES): ResolvedRoute[] {
  const resolved = rows.map((row): ResolvedRoute => {
    const address = addressOf(row.path, addresses);
    if (address && row.guard !== undefined && row.guard !== address.guard) {
      throw new Error(`${row.path}: the address's guard is ${address.guard}, not ${row.guard}`);
    }
    const guard = address?.guard ?? row.guard;
    if (guard === undefined) throw new Error(`${row.path}: an address without a guard`);
    const navKey = row.navKey ?? address?.navKey ?? "";
    const frame = { navKey, title: row.title ?? addressTitle({ navKey, title: address?.title }) };
    if (row.Screen) return { path: row.path, guard, frame, Screen: row.Screen };
    if (!row.load) throw new Error(`${row.path}: a screen row needs load or Screen`);
    const loader = loaderOf(row, row.load);
    return { path: row.path, guard, frame, Screen: loader.Component, preload: loader.preload };
  });
  const built = new Set(rows.map((row) => row.path));
  const unbuilt = addresses
    .filter((address) => !built.has(address.path))
    .map((address): ResolvedRoute => ({ path: address.path, guard: address.guard, frame: { navKey: address.navKey ?? "", title: addressTitle(address) }, Screen: NothingYet }));
  return [...resolved, ...unbuilt];
}

// The frame's navigation key and loading title for the address being shown.
function useFrameHandle(children: readonly RouteObject[]): FrameHandle {
  const location = useLocation();
  const handle = matchRoutes([...children], location)?.[0]?.route.handle as FrameHandle | undefined;
  if (handle) return handle;
  const entry = navItemOfPath(location.pathname);
  return { navKey: entry?.key ?? "", title: entry?.label ?? "Quorvane" };
}

// The skeleton a loading screen shows belongs with the frame, which loads after the entry: it is
// asked for as a frame starts to load, and is here by the time the frame draws a screen slot.
const placeholder = screenLoader(() => import("@/ui/widgets/skeletons").then((m) => m.ScreenPlaceholder));
const usePlaceholderLoad = () => useEffect(placeholder.preload, []);

// The screen's own boundary sits inside the frame: a screen that fails to load or draw leaves the
// navigation in place and offers another try.
function ScreenSlot({ title }: { title: string }) {
  const { pathname } = useLocation();
  const loading = (
    <Suspense fallback={null}>
      <placeholder.Component title={title} />
    </Suspense>
  );
  return (
    <ErrorBoundary resetKey={pathname} onRedraw={retryFailedScreens}>
      <Suspense fallback={loading}>
        <Outlet />
      </Suspense>
    </ErrorBoundary>
  );
}

function GuardedFrame({ guard, routes }: { guard: "signed-in" | "owner-or-admin"; routes: readonly RouteObject[] }) {
  const { Shell, ScreenPlaceholder: IdentityPlaceholder } = useAppParts();
  const frame = useFrameHandle(routes);
  usePlaceholderLoad();
  const identity = useQuery(identityQuery());
  if (identity.isPending) return <IdentityPlaceholder navKey={frame.navKey} title={frame.title} />;
  if (identity.isError) return <Navigate to="/login" replace />;
  if (guard === "owner-or-admin" && !isOwnerOrAdmin(identity.data)) return <Navigate to="/" replace />;
  return (
    <Shell navKey={frame.navKey}>
      <ScreenSlot title={frame.title} />
    </Shell>
  );
}

function ShellFrame({ routes }: { routes: readonly RouteObject[] }) {
  const { Shell } = useAppParts();
  const frame = useFrameHandle(routes);
  usePlaceholderLoad();
  return (
    <Shell navKey={frame.navKey}>
      <ScreenSlot title={frame.title} />
    </Shell>
  );
}

function BareScreen({ children }: { children: ReactNode }) {
  const { pathname } = useLocation();
  return (
    <ErrorBoundary resetKey={pathname} onRedraw={retryFailedScreens}>
      <Suspense fallback={null}>{children}</Suspense>
    </ErrorBoundary>
  );
}

export function preloaderOf(routes: readonly ResolvedRoute[]): PreloadScreen {
  return (to) => {
    const pathname = to.split(/[?#]/)[0];
    routes.find((route) => matchPath(route.path, pathname))?.preload?.();
  };
}

function PreloadingLayout({ preload }: { preload: PreloadScreen }) {
  return (
    <ScreenPreloadProvider value={preload}>
      <RootLayout />
    </ScreenPreloadProvider>
  );
}

export function buildRoutes(rows: readonly ScreenRoute[] = SCREEN_ROUTES, redirects: readonly Redirect[] = REDIRECTS): RouteObject[] {
  const routes = resolveRoutes(rows);
  const childrenOf = (guard: Guard): RouteObject[] =>
    routes.filter((route) => route.guard === guard).map((route) => ({ path: route.path, element: <route.Screen />, handle: route.frame }));
  const signedIn = [...childrenOf("signed-in"), { path: "*", element: <NothingYet /> }];
  const ownerOrAdmin = childrenOf("owner-or-admin");
  const shell = childrenOf("shell");
  const bare = routes
    .filter((route) => route.guard === "none")
    .map((route) => ({ path: route.path, element: <BareScreen><route.Screen /></BareScreen> }));
  return [
    {
      element: <PreloadingLayout preload={preloaderOf(routes)} />,
      children: [
        { element: <GuardedFrame guard="signed-in" routes={signedIn} />, children: signedIn },
        { element: <GuardedFrame guard="owner-or-admin" routes={ownerOrAdmin} />, children: ownerOrAdmin },
        { element: <ShellFrame routes={shell} />, children: shell },
        ...bare,
        ...redirects.map((r) => ({ path: r.path, element: <Navigate to={r.to} replace /> })),
      ],
    },
  ];
}
