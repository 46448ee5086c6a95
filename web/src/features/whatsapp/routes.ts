import type { ScreenRoute } from "@/frame/screen-route";

export const routes: ScreenRoute[] = [{ path: "/whatsapp", load: () => import("./whatsapp-screen").then((m) => m.WhatsappScreen) }];
