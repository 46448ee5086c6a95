import type { ScreenRoute } from "@/frame/screen-route";

export const routes: ScreenRoute[] = [{ path: "/brain-share", load: () => import("./brain-share-screen").then((m) => m.BrainShareScreen) }];
