import type { ScreenRoute } from "@/frame/screen-route";

export const routes: ScreenRoute[] = [{ path: "/anuncios", load: () => import("./listings-screen").then((m) => m.ListingsScreen) }];
