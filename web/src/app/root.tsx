// What the page draws into #root: the request cache, the router inside a boundary that keeps the
// window's controls, and the toasts beside it.
import { QueryClientProvider, type QueryClient } from "@tanstack/react-query";
import { lazy, Suspense, useMemo } from "react";
import { BrowserRouter, useRoutes } from "react-router";
import { ErrorBoundary } from "@/ui/error-boundary";
import { queryClient } from "@/core/query-client";
import { REDIRECTS, type Redirect } from "@/frame/navigation";
import type { ScreenRoute } from "@/frame/screen-route";
import { buildRoutes, SCREEN_ROUTES } from "./routes";

interface AppRoutesProps {
  screens?: readonly ScreenRoute[];
  redirects?: readonly Redirect[];
}

export function AppRoutes({ screens = SCREEN_ROUTES, redirects = REDIRECTS }: AppRoutesProps) {
  const routes = useMemo(() => buildRoutes(screens, redirects), [screens, redirects]);
  return useRoutes(routes);
}

interface RootProps extends AppRoutesProps {
  client?: QueryClient;
}

// Toasts are kept in their store until the viewport that draws them has loaded.
const ToastViewport = lazy(() => import("@/ui/toast-viewport").then((m) => ({ default: m.ToastViewport })));

export function Root({ client = queryClient, screens, redirects }: RootProps) {
  return (
    <QueryClientProvider client={client}>
      <ErrorBoundary windowBar>
        <BrowserRouter>
          <AppRoutes screens={screens} redirects={redirects} />
        </BrowserRouter>
      </ErrorBoundary>
      <Suspense fallback={null}>
        <ToastViewport />
      </Suspense>
    </QueryClientProvider>
  );
}
