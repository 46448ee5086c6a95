import type { ScreenRoute } from "@/frame/screen-route";

export const routes: ScreenRoute[] = [{ path: "/", load: () => import("./overview-screen").then((m) => m.OverviewScreen) }];
