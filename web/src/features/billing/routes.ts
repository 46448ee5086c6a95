import type { ScreenRoute } from "@/frame/screen-route";

export const routes: ScreenRoute[] = [
  { path: "/plano-cobranca", load: () => import("./billing-screen").then((m) => m.BillingScreen) },
  { path: "/saude-operacao", load: () => import("./health-screen").then((m) => m.HealthScreen) },
];
