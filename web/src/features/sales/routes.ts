import type { ScreenRoute } from "@/frame/screen-route";

export const routes: ScreenRoute[] = [
  { path: "/vendas", load: () => import("./sales-screen").then((m) => m.SalesScreen) },
  { path: "/vendas/categorias", load: () => import("./categories-screen").then((m) => m.CategoriesScreen) },
  { path: "/vendas/sazonalidade", load: () => import("./seasonality-screen").then((m) => m.SeasonalityScreen) },
  { path: "/vendas/previsao", load: () => import("./forecast-screen").then((m) => m.ForecastScreen) },
];
