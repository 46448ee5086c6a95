import type { ScreenRoute } from "@/frame/screen-route";
import { LoginScreen } from "./login-screen";

// The sign-in screen comes with the entry: a signed-out start draws it right after the identity
// answer, with nothing more to load.
export const routes: ScreenRoute[] = [
  { path: "/login", Screen: LoginScreen },
  { path: "/signup", load: () => import("./signup-screen").then((m) => m.SignupScreen) },
];
