import type { ScreenRoute } from "@/frame/screen-route";

export const routes: ScreenRoute[] = [{ path: "/historico", load: () => import("./history-screen").then((m) => m.HistoryScreen) }];
