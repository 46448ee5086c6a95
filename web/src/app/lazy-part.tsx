// A part of the page that only some screens draw, loaded the first time one does.
import { lazy, Suspense, type ComponentType } from "react";

export function lazyPart(load: () => Promise<ComponentType>): ComponentType {
  const Lazy = lazy(() => load().then((Part) => ({ default: Part })));
  return function LazyPart() {
    return (
      <Suspense fallback={null}>
        <Lazy />
      </Suspense>
    );
  };
}
