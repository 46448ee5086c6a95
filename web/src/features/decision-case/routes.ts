import type { ScreenRoute } from "@/frame/screen-route";

export const routes: ScreenRoute[] = [{ path: "/decisoes/:caseId", title: "Tratativa", load: () => import("./case-screen").then((m) => m.CaseScreen) }];
