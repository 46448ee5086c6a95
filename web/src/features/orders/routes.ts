import type { ScreenRoute } from "@/frame/screen-route";

export const routes: ScreenRoute[] = [{ path: "/vendas/pedidos", load: () => import("./orders-screen").then((m) => m.OrdersScreen) }];
