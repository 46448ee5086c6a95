// The animated scene's timing, apart from drawing: the intro's curves, the tweens that events
// start, the packets' places on an edge, and the frame-time check that lowers the quality.

export const clamp01 = (value: number) => Math.min(1, Math.max(0, value));
export const easeInOut = (t: number) => (t < 0.5 ? 2 * t * t : 1 - (-2 * t + 2) ** 2 / 2);
const span = (time: number, start: number, duration: number) => easeInOut(clamp01((time - start) / duration));

export const INTRO_END_S = 2.5;
export const INTRO_FAST_RATE = 2.6;

export interface IntroState {
  // How far the nodes have come in, before each node's own stagger.
  reveal: number;
  // Drawing progress of the edges (each starts at its offset).
  progress: number;
  camera: number;
  duty: number;
  emphasis: number;
  drift: number;
  done: boolean;
}

// `time` is the intro's own clock: it pauses with the page and runs faster after the first press.
export function introState(time: number): IntroState {
  return {
    reveal: clamp01(time / 0.9),
    progress: clamp01((time - 0.25) / 1.05),
    camera: span(time, 0.6, 0.9),
    duty: span(time, 1.1, 0.5),
    emphasis: span(time, 1.3, 0.7),
    drift: span(time, 1.9, 0.6),
    done: time >= INTRO_END_S,
  };
}

// A node's share of the reveal: accounts first, then listings nearest first, each over 0.45 of it.
export function nodeReveal(reveal: number, order: number, count: number): number {
  const delay = count > 1 ? (0.5 * order) / (count - 1) : 0;
  return easeInOut(clamp01((reveal - delay) / 0.5));
}

// An edge grows from its outer end once the progress passes its offset, full 0.45 later.
export const edgeGrowth = (progress: number, offset: number) => clamp01((progress - offset) / 0.45);

export const edgePhase = (time: number, periodS: number, seed: number) => {
  const phase = (time / periodS + seed) % 1;
  return phase < 0 ? phase + 1 : phase;
};

// Where the inward packet is along the edge (0 outer, 1 inner), or -1 outside its window.
export const inwardPacket = (phase: number, duty: number) => (duty > 0 && phase < duty ? phase / duty : -1);

// The spine's return packet travels back outward in the window after the inward one.
export const returnPacket = (phase: number, duty: number) =>
  duty > 0 && phase >= duty && phase < 2 * duty ? 1 - (phase - duty) / duty : -1;

interface Tween {
  key: string;
  to: number;
  start: number;
  duration: number;
  from?: number;
}

// Tweens on named values. A tween that starts takes over its value from any earlier one.
export class Tweens<K extends string> {
  private list: Tween[] = [];
  constructor(readonly values: Record<K, number>) {}

  to(key: K, to: number, duration: number, now: number, delay = 0): void {
    this.list.push({ key, to, start: now + delay, duration });
  }

  update(now: number): void {
    const values = this.values as Record<string, number>;
    for (const tween of this.list) {
      if (tween.from !== undefined || now < tween.start) continue;
      tween.from = values[tween.key];
      this.list = this.list.filter((other) => other === tween || other.key !== tween.key || other.from === undefined);
    }
    const running: Tween[] = [];
    for (const tween of this.list) {
      if (tween.from === undefined) {
        running.push(tween);
        continue;
      }
      const t = tween.duration > 0 ? clamp01((now - tween.start) / tween.duration) : 1;
      values[tween.key] = tween.from + (tween.to - tween.from) * easeInOut(t);
      if (t < 1) running.push(tween);
    }
    this.list = running;
  }
}

export const QUALITY_WINDOW = 90;
export const SLOW_FRAME_MS = 22;

// Collects frame times after the intro; each full window whose median is slow steps the quality
// down once: 0 full, 1 pixel ratio 1, 2 the lightest tier at 30 frames per second.
export class QualityMeter {
  level = 0;
  private frames: number[] = [];

  add(frameMs: number): number {
    if (this.level >= 2) return this.level;
    this.frames.push(frameMs);
    if (this.frames.length < QUALITY_WINDOW) return this.level;
    const sorted = [...this.frames].sort((a, b) => a - b);
    this.frames = [];
    const median = (sorted[(QUALITY_WINDOW >> 1) - 1] + sorted[QUALITY_WINDOW >> 1]) / 2;
    if (median > SLOW_FRAME_MS) this.level++;
    return this.level;
  }
}
