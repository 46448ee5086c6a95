import type { ScreenRoute } from "@/frame/screen-route";

export const routes: ScreenRoute[] = [{ path: "/brain-vault", load: () => import("./vault-screen").then((m) => m.BrainVaultScreen) }];
