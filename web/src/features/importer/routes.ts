import type { ScreenRoute } from "@/frame/screen-route";

export const routes: ScreenRoute[] = [{ path: "/importador-local", load: () => import("./importer-screen").then((m) => m.ImporterScreen) }];
