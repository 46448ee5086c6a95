import type { ScreenRoute } from "@/frame/screen-route";

export const routes: ScreenRoute[] = [{ path: "/execucoes", load: () => import("./executions-screen").then((m) => m.ExecutionsScreen) }];
