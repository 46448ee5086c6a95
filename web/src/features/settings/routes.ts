import type { ScreenRoute } from "@/frame/screen-route";

export const routes: ScreenRoute[] = [{ path: "/configuracoes", load: () => import("./settings-screen").then((m) => m.SettingsScreen) }];
