import type { ScreenRoute } from "@/frame/screen-route";

export const routes: ScreenRoute[] = [{ path: "/achados", load: () => import("./findings-screen").then((m) => m.FindingsScreen) }];
