import type { ScreenRoute } from "@/frame/screen-route";

export const routes: ScreenRoute[] = [
  { path: "/ads", load: () => import("./ads-screen").then((m) => m.AdsScreen) },
  { path: "/ads/campaigns/:campaignId", load: () => import("./campaign-screen").then((m) => m.CampaignScreen) },
];
