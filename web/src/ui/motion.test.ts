import { afterEach, describe, expect, it } from "vitest";
import * as motion from "./motion";

const scope = globalThis as { matchMedia?: unknown };

function preferReducedMotion(reduce: boolean | undefined) {
  if (reduce === undefined) delete scope.matchMedia;
  else scope.matchMedia = (query: string) => ({ matches: reduce && query === "(prefers-reduced-motion: reduce)" });
}

afterEach(() => preferReducedMotion(undefined));

// Every preset, built with sample arguments.
const presets: [string, () => motion.MotionPreset][] = [
  ["rise", motion.rise],
  ["staggered rise", () => motion.staggeredRise(3)],
  ["dialog backdrop", motion.dialogBackdrop],
  ["dialog content", motion.dialogContent],
  ["collapse", motion.collapse],
  ["chevron", () => motion.chevron(true)],
  ["drop-in", motion.dropIn],
  ["pulse", motion.pulse],
  ["spin", motion.spin],
  ["bar fill", () => motion.barFill(40)],
  ["shake", motion.shake],
  ["pop", motion.pop],
  ["progress step", () => motion.progressStep(10, 60)],
  ["fade out", motion.fadeOut],
];

describe("motion presets", () => {
  it("reads the preference when the animation is set up, false where the query is missing", () => {
    expect(motion.prefersReducedMotion()).toBe(false);
    preferReducedMotion(true);
    expect(motion.prefersReducedMotion()).toBe(true);
    preferReducedMotion(false);
    expect(motion.prefersReducedMotion()).toBe(false);
  });

  it.each(presets)("%s starts and stays at its end state under reduced motion", (_name, build) => {
    const full = build();
    preferReducedMotion(true);
    const reduced = build();
    expect(reduced.initial).toBe(false);
    expect(reduced.exit).toBeUndefined();
    expect(reduced.transition).toEqual({ duration: 0 });
    for (const [key, value] of Object.entries(full.animate)) {
      const end = Array.isArray(value) ? value[value.length - 1] : value;
      expect(reduced.animate).toHaveProperty(key, end);
    }
    expect(JSON.stringify(reduced)).not.toContain("repeat");
  });

  it("uses the token timings", () => {
    expect(motion.rise()).toEqual({
      initial: { opacity: 0, y: 8 },
      animate: { opacity: 1, y: 0 },
      exit: { opacity: 0, y: -8 },
      transition: { duration: 0.24, ease: [0, 0, 0.2, 1] },
    });
    expect(motion.pulse().transition).toEqual({ duration: 1.6, ease: [0.4, 0, 0.2, 1], repeat: Infinity });
    expect(motion.spin().transition).toMatchObject({ duration: 1.6, ease: "linear", repeat: Infinity });
    expect(motion.pop().transition).toEqual({ duration: 0.16, ease: [0.34, 1.56, 0.64, 1] });
    expect(motion.shake().animate).toEqual({ x: [0, -4, 4, -3, 0] });
  });

  it("keeps the stagger index within 0 to 7 and the bar within 0 to 100", () => {
    const delays = [-3, 0, 1, 7, 8, 50].map((i) => motion.staggeredRise(i).transition.delay);
    expect(delays).toEqual([0, 0, 0.02, 0.14, 0.14, 0.14]);
    expect([-5, 0, 42.5, 100, 180].map((n) => motion.barFill(n).animate.width)).toEqual(["0%", "0%", "42.5%", "100%", "100%"]);
  });

  it("animates a progress step only when the value grows from a previous one", () => {
    expect(motion.progressStep(20, 50)).toMatchObject({ initial: { width: "20%" }, animate: { width: "50%" }, transition: { duration: 0.24, ease: "linear" } });
    for (const [previous, next] of [[null, 30], [undefined, 30], [50, 50], [60, 40]] as const) {
      expect(motion.progressStep(previous, next)).toMatchObject({ initial: false, animate: { width: `${next}%` }, transition: { duration: 0 } });
    }
  });
});
