import type { ScreenRoute } from "@/frame/screen-route";

export const routes: ScreenRoute[] = [{ path: "/automacoes", load: () => import("./automations-screen").then((m) => m.AutomationsScreen) }];
