// Mounts the page's root with the real sign-in and sign-up routes and a signed-in home of the
// tests' own, so the browser tests can drive both flows to their end.
import { useQuery } from "@tanstack/react-query";
import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import { DEFAULT_PARTS, AppPartsProvider } from "@/frame/parts";
import { identityQuery } from "@/core/identity-queries";
import { Root } from "@/app/root";
import { SCREEN_ROUTES, type ScreenRoute } from "@/app/routes";
import { applyTheme } from "@/core/theme";
import { loginSceneEvents, type LoginSceneEvent } from "@/features/sign-in/scene-events";

function Home() {
  const identity = useQuery(identityQuery());
  return <p data-screen="home">{identity.data?.user.displayName}</p>;
}

const SIGN_IN_PATHS = new Set(["/login", "/signup"]);

// The page's styles, loaded only by the tests that mount these screens.
async function mount(): Promise<void> {
  await import("./sign-in.css");
  const screens: ScreenRoute[] = [
    ...SCREEN_ROUTES.filter((route) => SIGN_IN_PATHS.has(route.path)),
    { path: "/", guard: "signed-in", navKey: "home", title: "Visão geral", Screen: Home },
  ];
  const container = document.createElement("div");
  container.id = "root";
  container.style.height = "100vh";
  container.style.display = "flex";
  container.style.flexDirection = "column";
  document.body.append(container);
  createRoot(container).render(
    <StrictMode>
      <AppPartsProvider value={DEFAULT_PARTS}>
        <Root screens={screens} />
      </AppPartsProvider>
    </StrictMode>,
  );
}

const published: LoginSceneEvent[] = [];
loginSceneEvents.subscribe((event) => published.push(event));

export const signInHarness = { mount, applyTheme, published };
