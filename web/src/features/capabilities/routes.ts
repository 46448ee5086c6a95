import type { ScreenRoute } from "@/frame/screen-route";

export const routes: ScreenRoute[] = [
  { path: "/capacidades", load: () => import("./capabilities-screen").then((m) => m.CapabilitiesScreen) },
  { path: "/dev/capacidades-lista", load: () => import("./demo-screen").then((m) => m.DemoScreen) },
];
