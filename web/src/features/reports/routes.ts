import type { ScreenRoute } from "@/frame/screen-route";

export const routes: ScreenRoute[] = [{ path: "/relatorios", load: () => import("./reports-screen").then((m) => m.ReportsScreen) }];
