import type { ScreenRoute } from "@/frame/screen-route";

export const routes: ScreenRoute[] = [
  { path: "/inventory", load: () => import("./inventory-screen").then((m) => m.InventoryScreen) },
  { path: "/inventory/vinculos", load: () => import("./links-screen").then((m) => m.LinksScreen) },
  { path: "/inventory/autopiloto", load: () => import("./autopilot-screen").then((m) => m.AutopilotScreen) },
  { path: "/inventory/full", load: () => import("./full-screen").then((m) => m.FullScreen) },
];
