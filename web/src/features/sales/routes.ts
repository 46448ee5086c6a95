import type { ScreenRoute } from "@/frame/screen-route";

export const routes: ScreenRoute[] = [{ path: "/vendas", load: () => import("./sales-screen").then((m) => m.SalesScreen) }];
