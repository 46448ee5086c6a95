import type { ScreenRoute } from "@/frame/screen-route";

export const routes: ScreenRoute[] = [{ path: "/erp", load: () => import("./erp-screen").then((m) => m.ErpScreen) }];
