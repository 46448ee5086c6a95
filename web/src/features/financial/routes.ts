import type { ScreenRoute } from "@/frame/screen-route";

export const routes: ScreenRoute[] = [{ path: "/financial", load: () => import("./financial-screen").then((m) => m.FinancialScreen) }];
