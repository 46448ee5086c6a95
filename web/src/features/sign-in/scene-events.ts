// What the sign-in and sign-up screens tell the background. Only the animated scene listens, and
// a listener that throws must not break the form that published.
export type LoginSceneEvent = "focus" | "submit" | "accept" | "reject";
export type LoginSceneListener = (event: LoginSceneEvent) => void;

export function createSceneEvents() {
  const listeners = new Set<LoginSceneListener>();
  return {
    publish(event: LoginSceneEvent): void {
      for (const listener of [...listeners]) {
        try {
          listener(event);
        } catch {
          // Ignored: the background is decoration.
        }
      }
    },
    subscribe(listener: LoginSceneListener): () => void {
      listeners.add(listener);
      return () => {
        listeners.delete(listener);
      };
    },
  };
}

export type SceneEvents = ReturnType<typeof createSceneEvents>;

export const loginSceneEvents: SceneEvents = createSceneEvents();
