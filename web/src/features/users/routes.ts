import type { ScreenRoute } from "@/frame/screen-route";

export const routes: ScreenRoute[] = [{ path: "/usuarios", load: () => import("./users-screen").then((m) => m.UsersScreen) }];
