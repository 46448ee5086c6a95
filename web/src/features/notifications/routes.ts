import type { ScreenRoute } from "@/frame/screen-route";

export const routes: ScreenRoute[] = [{ path: "/notificacoes", load: () => import("./notifications-screen").then((m) => m.NotificationsScreen) }];
