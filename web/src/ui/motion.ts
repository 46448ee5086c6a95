// Motion tokens and the named animation presets. Each preset is built when an animation is set up,
// and under reduced motion it starts and stays at its end state with duration 0.
import type { TargetAndTransition, Transition } from "motion/react";

export const DURATION_MS = { instant: 80, fast: 160, base: 240, slow: 400, pulse: 1600 } as const;

type Bezier = [number, number, number, number];
export const EASE = {
  out: [0, 0, 0.2, 1] as Bezier,
  in: [0.4, 0, 1, 1] as Bezier,
  inOut: [0.4, 0, 0.2, 1] as Bezier,
  spring: [0.34, 1.56, 0.64, 1] as Bezier,
  linear: "linear" as const,
};

export interface MotionPreset {
  initial: TargetAndTransition | false;
  animate: TargetAndTransition;
  exit?: TargetAndTransition;
  transition: Transition;
}

const seconds = (ms: number) => ms / 1000;

export function prefersReducedMotion(): boolean {
  if (typeof globalThis.matchMedia !== "function") return false;
  return globalThis.matchMedia("(prefers-reduced-motion: reduce)").matches;
}

// The end state of a target: the last frame of every keyframe list.
function endState(target: TargetAndTransition): TargetAndTransition {
  const end: Record<string, unknown> = {};
  for (const [key, value] of Object.entries(target)) {
    if (key === "transition") continue;
    end[key] = Array.isArray(value) ? value[value.length - 1] : value;
  }
  return end as TargetAndTransition;
}

function preset(full: MotionPreset): MotionPreset {
  if (!prefersReducedMotion()) return full;
  return { initial: false, animate: endState(full.animate), transition: { duration: 0 } };
}

const clamp = (value: number, low: number, high: number) => Math.min(high, Math.max(low, value));

export function rise(): MotionPreset {
  return preset({
    initial: { opacity: 0, y: 8 },
    animate: { opacity: 1, y: 0 },
    exit: { opacity: 0, y: -8 },
    transition: { duration: seconds(DURATION_MS.base), ease: EASE.out },
  });
}

export function staggeredRise(index: number): MotionPreset {
  const steps = clamp(Math.trunc(index) || 0, 0, 7);
  return preset({
    initial: { opacity: 0, y: 8 },
    animate: { opacity: 1, y: 0 },
    exit: { opacity: 0, y: -8 },
    transition: { duration: seconds(DURATION_MS.base), ease: EASE.out, delay: steps * 0.02 },
  });
}

export function dialogBackdrop(): MotionPreset {
  return preset({
    initial: { opacity: 0 },
    animate: { opacity: 1 },
    exit: { opacity: 0 },
    transition: { duration: seconds(DURATION_MS.fast) },
  });
}

export function dialogContent(): MotionPreset {
  return preset({
    initial: { opacity: 0, scale: 0.97 },
    animate: { opacity: 1, scale: 1 },
    exit: { opacity: 0, scale: 0.97 },
    transition: { duration: seconds(DURATION_MS.base), ease: EASE.out },
  });
}

export function collapse(): MotionPreset {
  return preset({
    initial: { height: 0, opacity: 0 },
    animate: { height: "auto", opacity: 1 },
    exit: { height: 0, opacity: 0 },
    transition: { duration: seconds(DURATION_MS.base), ease: EASE.inOut },
  });
}

export function chevron(open: boolean): MotionPreset {
  return preset({
    initial: false,
    animate: { rotate: open ? 90 : 0 },
    transition: { duration: seconds(DURATION_MS.base), ease: EASE.inOut },
  });
}

export function dropIn(): MotionPreset {
  return preset({
    initial: { opacity: 0, y: -4 },
    animate: { opacity: 1, y: 0 },
    transition: { duration: seconds(DURATION_MS.fast), ease: EASE.out },
  });
}

export function pulse(): MotionPreset {
  return preset({
    initial: { opacity: 1 },
    animate: { opacity: [1, 0.72, 1] },
    transition: { duration: seconds(DURATION_MS.pulse), ease: EASE.inOut, repeat: Infinity },
  });
}

export function spin(): MotionPreset {
  return preset({
    initial: { rotate: 0 },
    animate: { rotate: [0, 360] },
    transition: { duration: seconds(DURATION_MS.pulse), ease: EASE.linear, repeat: Infinity },
  });
}

export function barFill(percent: number): MotionPreset {
  const width = clamp(Number.isFinite(percent) ? percent : 0, 0, 100);
  return preset({
    initial: { width: "0%" },
    animate: { width: `${width}%` },
    transition: { duration: seconds(DURATION_MS.slow), ease: EASE.out },
  });
}

export function shake(): MotionPreset {
  return preset({
    initial: false,
    animate: { x: [0, -4, 4, -3, 0] },
    transition: { duration: seconds(DURATION_MS.fast), ease: EASE.out },
  });
}

export function pop(): MotionPreset {
  return preset({
    initial: false,
    animate: { scale: [1, 1.08, 1] },
    transition: { duration: seconds(DURATION_MS.fast), ease: EASE.spring },
  });
}

// The execution-run indicator: moves from the previous percent to the new one, but not on the
// first value or when the value does not grow.
export function progressStep(previous: number | null | undefined, next: number): MotionPreset {
  const grows = previous !== null && previous !== undefined && next > previous;
  return preset({
    initial: grows ? { width: `${previous}%` } : false,
    animate: { width: `${next}%` },
    transition: grows ? { duration: seconds(DURATION_MS.base), ease: EASE.linear } : { duration: 0 },
  });
}

export function fadeOut(): MotionPreset {
  return preset({
    initial: false,
    animate: { opacity: 1 },
    exit: { opacity: 0 },
    transition: { duration: seconds(DURATION_MS.fast), ease: EASE.in },
  });
}
