import type { ScreenRoute } from "@/frame/screen-route";

export const routes: ScreenRoute[] = [{ path: "/atendimento", load: () => import("./service-screen").then((m) => m.ServiceScreen) }];
