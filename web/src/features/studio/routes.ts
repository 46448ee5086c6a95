import type { ScreenRoute } from "@/frame/screen-route";

export const routes: ScreenRoute[] = [{ path: "/estudio", load: () => import("./studio-screen").then((m) => m.StudioScreen) }];
