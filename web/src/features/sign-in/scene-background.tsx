// The decoration behind the sign-in card. The still picture under reduced motion or where WebGL2
// cannot start; otherwise the animated scene, loaded on demand, with the still picture shown while
// it loads and for good when it fails.
import { useEffect, useRef, useState, type CSSProperties } from "react";
import { afterPaint } from "@/ui/after-paint";
import { prefersReducedMotion } from "@/ui/motion";
import { StillPicture } from "./still-picture";

export type BackgroundKind = "still" | "animated";

export const CARD_SELECTOR = "[data-login-card]";

export const FALLBACK_LOG = "[login-choreography] composição animada falhou, caindo para estática:";

export function canCreateWebGL2(doc: Document = document): boolean {
  try {
    const context = doc.createElement("canvas").getContext("webgl2");
    if (!context) return false;
    context.getExtension("WEBGL_lose_context")?.loseContext();
    return true;
  } catch {
    return false;
  }
}

export function chooseBackground(): BackgroundKind {
  return prefersReducedMotion() || !canCreateWebGL2() ? "still" : "animated";
}

const GRID: CSSProperties = {
  opacity: 0.28,
  backgroundImage: "linear-gradient(to right, var(--line) 1px, transparent 1px), linear-gradient(to bottom, var(--line) 1px, transparent 1px)",
  backgroundSize: "88px 88px",
};

type AnimatedState = "loading" | "running" | "failed";

export function SceneBackground() {
  // Undecided until the card has been painted; the still picture shows meanwhile.
  const [kind, setKind] = useState<BackgroundKind | null>(() => (prefersReducedMotion() ? "still" : null));
  const [animated, setAnimated] = useState<AnimatedState>("loading");
  const canvas = useRef<HTMLCanvasElement>(null);

  useEffect(() => {
    if (kind !== null) return;
    // Starting WebGL costs a software renderer a good part of a second: the card is painted
    // first, over the still picture, and the scene is looked at in the task after that frame.
    return afterPaint(() => setKind(chooseBackground()));
  }, [kind]);

  useEffect(() => {
    if (kind !== "animated" || !canvas.current) return;
    const target = canvas.current;
    let cancelled = false;
    let stop: (() => void) | undefined;
    const fail = (error: unknown) => {
      stop?.();
      stop = undefined;
      if (cancelled) return;
      console.error(FALLBACK_LOG, error);
      setAnimated("failed");
    };
    import("./animated-composition")
      .then(({ startAnimatedComposition }) => {
        if (cancelled) return;
        stop = startAnimatedComposition(target, {
          onRunning: () => !cancelled && setAnimated("running"),
          onFail: fail,
          card: () => document.querySelector(CARD_SELECTOR),
        });
      })
      .catch(fail);
    return () => {
      cancelled = true;
      stop?.();
    };
  }, [kind]);

  const showStill = kind === "still" || animated !== "running";
  return (
    <div
      aria-hidden="true"
      className="pointer-events-none absolute inset-0 overflow-hidden"
      data-background={kind ?? undefined}
      data-animated-state={kind === "animated" ? animated : undefined}
    >
      <div className="absolute inset-0" style={GRID} />
      {showStill && <StillPicture />}
      {kind === "animated" && animated !== "failed" && <canvas ref={canvas} data-scene-canvas="" className="absolute inset-0 h-full w-full" />}
    </div>
  );
}
