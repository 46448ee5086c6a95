import type { ScreenRoute } from "@/frame/screen-route";

export const routes: ScreenRoute[] = [{ path: "/clientes", load: () => import("./clients-screen").then((m) => m.ClientsScreen) }];
