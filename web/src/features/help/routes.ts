import type { ScreenRoute } from "@/frame/screen-route";

export const routes: ScreenRoute[] = [{ path: "/ajuda", load: () => import("./help-screen").then((m) => m.HelpScreen) }];
