import type { ScreenRoute } from "@/frame/screen-route";

export const routes: ScreenRoute[] = [
  {
    path: "/clientes/:accountId",
    title: "Raio X da conta",
    load: () => import("./client-detail-screen").then((m) => m.ClientDetailScreen),
  },
];
