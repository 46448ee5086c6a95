import type { ScreenRoute } from "@/frame/screen-route";

export const routes: ScreenRoute[] = [
  { path: "/login", load: () => import("./login-screen").then((m) => m.LoginScreen) },
  { path: "/signup", load: () => import("./signup-screen").then((m) => m.SignupScreen) },
];
