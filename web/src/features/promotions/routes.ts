import type { ScreenRoute } from "@/frame/screen-route";

export const routes: ScreenRoute[] = [
  { path: "/promotions", load: () => import("./promotions-screen").then((m) => m.PromotionsScreen) },
  { path: "/promotions/campaigns/:promotionId", load: () => import("./campaign-screen").then((m) => m.CampaignScreen) },
  { path: "/promotions/available-campaigns/:promotionId", load: () => import("./available-campaign-screen").then((m) => m.AvailableCampaignScreen) },
];
