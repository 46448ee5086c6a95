// One loader per lazily loaded screen or part of the page: the module is asked for once, however
// many times it is drawn or preloaded. A failed load stays failed, so that the boundary around it
// shows it, until a retry: the boundary's redraw, or pointing at the screen's entry again.
import { createElement, lazy, type ComponentType, type LazyExoticComponent } from "react";

export const SCREEN_LOAD_FAILED = "Não foi possível carregar esta tela.";

export interface LoadedScreen<P extends object = object> {
  // Starts the load unless it is under way or done; never rejects.
  preload(): void;
  // Draws the screen: synchronously once loaded, else suspending until it is.
  Component: ComponentType<P>;
}

const failedLoads = new Set<() => void>();

// Lets every screen whose module failed to load ask for it again the next time it is drawn.
export function retryFailedScreens(): void {
  for (const retry of [...failedLoads]) retry();
}

export function screenLoader<P extends object = object>(load: () => Promise<ComponentType<P>>): LoadedScreen<P> {
  let loaded: ComponentType<P> | undefined;
  let pending: Promise<ComponentType<P>> | undefined;

  const fetchModule = () =>
    (pending ??= load().then(
      (Screen) => {
        loaded = Screen;
        return Screen;
      },
      (cause: unknown) => {
        failedLoads.add(retry);
        throw new Error(SCREEN_LOAD_FAILED, { cause });
      },
    ));
  // Once the module is here the lazy component is answered in the same call, so a first draw
  // after a preload does not suspend.
  const makeLazy = () =>
    lazy(() => {
      const Screen = loaded;
      if (Screen === undefined) return fetchModule().then((module) => ({ default: module }));
      const now = { then: (resolve: (module: { default: ComponentType<P> }) => void) => resolve({ default: Screen }) };
      return now as unknown as Promise<{ default: ComponentType<P> }>;
    });
  let Lazy: LazyExoticComponent<ComponentType<P>> = makeLazy();

  // A rejected lazy component throws the same failure forever: a retry starts with a new one.
  function retry() {
    if (!failedLoads.delete(retry)) return;
    pending = undefined;
    Lazy = makeLazy();
  }

  // Always the lazy component, never the module's own once loaded: a draw that switched from one
  // to the other would be a new component to React, which would drop the part's state and
  // elements the next time its parent drew.
  function Component(props: P) {
    return createElement(Lazy, props);
  }
  return {
    preload: () => {
      retry();
      fetchModule().catch(() => {});
    },
    Component,
  };
}
