// A part of the page that only some screens draw, loaded the first time one does.
import { lazy, Suspense, type ComponentType } from "react";

export function lazyPart<P extends object = object>(load: () => Promise<ComponentType<P>>): ComponentType<P> {
  const Lazy = lazy(() => load().then((Part) => ({ default: Part })));
  return function LazyPart(props: P) {
    return (
      <Suspense fallback={null}>
        <Lazy {...props} />
      </Suspense>
    );
  };
}
