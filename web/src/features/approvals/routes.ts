import type { ScreenRoute } from "@/frame/screen-route";

export const routes: ScreenRoute[] = [{ path: "/propostas", load: () => import("./approvals-screen").then((m) => m.ApprovalsScreen) }];
