import type { ScreenRoute } from "@/frame/screen-route";

export const routes: ScreenRoute[] = [{ path: "/chat", load: () => import("./chat-screen").then((m) => m.ChatScreen) }];
