import type { ScreenRoute } from "@/frame/screen-route";

export const routes: ScreenRoute[] = [{ path: "/sinais", load: () => import("./signals-screen").then((m) => m.SignalsScreen) }];
