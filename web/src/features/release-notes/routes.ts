import type { ScreenRoute } from "@/frame/screen-route";

export const routes: ScreenRoute[] = [{ path: "/novidades", load: () => import("./release-notes-screen").then((m) => m.ReleaseNotesScreen) }];
