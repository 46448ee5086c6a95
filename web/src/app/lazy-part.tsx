// A part of the page that only some screens draw, loaded the first time one does, the way a screen
// loads: asked for once, and after a failure asked for again by its card's redraw, which stands in
// the part's place rather than taking the screen down with it.
import { Suspense, type ComponentType } from "react";
import { ErrorBoundary } from "@/ui/error-boundary";
import { retryFailedScreens, screenLoader } from "./screen-loader";

export function lazyPart<P extends object = object>(load: () => Promise<ComponentType<P>>): ComponentType<P> {
  const { Component } = screenLoader(load);
  return function LazyPart(props: P) {
    return (
      <ErrorBoundary onRedraw={retryFailedScreens}>
        <Suspense fallback={null}>
          <Component {...props} />
        </Suspense>
      </ErrorBoundary>
    );
  };
}
