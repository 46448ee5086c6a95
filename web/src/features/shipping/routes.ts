import type { ScreenRoute } from "@/frame/screen-route";

export const routes: ScreenRoute[] = [{ path: "/expedicao", load: () => import("./shipping-screen").then((m) => m.ShippingScreen) }];
