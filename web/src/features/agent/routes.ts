import type { ScreenRoute } from "@/frame/screen-route";

export const routes: ScreenRoute[] = [{ path: "/conectar-agente", load: () => import("./agent-screen").then((m) => m.AgentScreen) }];
