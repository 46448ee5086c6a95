// The animated background. Loaded on demand; until it is written out it reports failure, so the
// still picture stays.
export interface CompositionCallbacks {
  onRunning: () => void;
  onFail: (error: unknown) => void;
}

export function startAnimatedComposition(_canvas: HTMLCanvasElement, callbacks: CompositionCallbacks): () => void {
  callbacks.onFail(new Error("A cena animada ainda não existe."));
  return () => {};
}
