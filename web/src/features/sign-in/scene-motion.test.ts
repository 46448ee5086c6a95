import { describe, expect, it } from "vitest";
import { edgeGrowth, edgePhase, introState, inwardPacket, nodeReveal, QualityMeter, returnPacket, Tweens } from "./scene-motion";

describe("intro", () => {
  it.each([
    [0, { reveal: 0, progress: 0, camera: 0, duty: 0, emphasis: 0, drift: 0, done: false }],
    [0.9, { reveal: 1, progress: expect.closeTo(0.619, 3), camera: expect.closeTo(0.222, 3), duty: 0, emphasis: 0, drift: 0, done: false }],
    [1.5, { reveal: 1, progress: 1, camera: 1, duty: expect.closeTo(0.92, 3), emphasis: expect.closeTo(0.163, 3), drift: 0, done: false }],
    [2.5, { reveal: 1, progress: 1, camera: 1, duty: 1, emphasis: 1, drift: 1, done: true }],
  ])("at %s s", (time, state) => {
    expect(introState(time)).toEqual(state);
  });

  it("reveals nodes in order and grows each edge from its offset over 0.45", () => {
    expect(nodeReveal(0.5, 0, 138)).toBe(1);
    expect(nodeReveal(0.5, 137, 138)).toBe(0);
    expect(nodeReveal(1, 137, 138)).toBe(1);
    expect([edgeGrowth(0.4, 0.4), edgeGrowth(0.625, 0.4), edgeGrowth(0.9, 0.4)]).toEqual([0, expect.closeTo(0.5, 10), 1]);
  });
});

describe("packets", () => {
  it("run inward inside the duty window and, on spines, back outward in the next one", () => {
    expect(edgePhase(10, 4, 0.25)).toBeCloseTo(0.75);
    expect(edgePhase(361, 4, 0.9)).toBeCloseTo(0.15);
    expect([inwardPacket(0, 0.34), inwardPacket(0.17, 0.34), inwardPacket(0.34, 0.34), inwardPacket(0.1, 0)]).toEqual([0, 0.5, -1, -1]);
    expect([returnPacket(0.2, 0.34), returnPacket(0.34, 0.34), returnPacket(0.51, 0.34), returnPacket(0.68, 0.34)]).toEqual([-1, 1, 0.5, -1]);
  });
});

describe("tweens", () => {
  it("a later tween on the same value takes over when it starts, from where the value is", () => {
    const values = { duty: 0.42 };
    const tweens = new Tweens(values);
    tweens.to("duty", 0.1, 0.16, 0);
    tweens.to("duty", 0.42, 0.4, 0, 0.8);
    tweens.update(0.16);
    expect(values.duty).toBeCloseTo(0.1);
    tweens.update(0.5);
    expect(values.duty).toBeCloseTo(0.1);
    tweens.update(1.0);
    expect(values.duty).toBeCloseTo(0.1 + 0.32 * 0.5);
    tweens.update(1.2);
    expect(values.duty).toBeCloseTo(0.42);
  });

  it("a tween that starts cuts one still running", () => {
    const values = { z: 6.4 };
    const tweens = new Tweens(values);
    tweens.to("z", 6.1, 0.5, 0);
    tweens.update(0.25);
    const midway = values.z;
    tweens.to("z", 6.4, 0.5, 0.25);
    tweens.update(0.25);
    tweens.update(0.5);
    expect(values.z).toBeGreaterThan(midway);
    tweens.update(0.75);
    expect(values.z).toBeCloseTo(6.4);
  });
});

describe("quality", () => {
  it("steps down once per slow window of 90 frames, and not past the lightest tier", () => {
    const meter = new QualityMeter();
    const feed = (ms: number, frames = 90) => {
      for (let i = 0; i < frames; i++) meter.add(ms);
      return meter.level;
    };
    expect(feed(16)).toBe(0);
    expect(feed(30, 89)).toBe(0);
    expect(feed(30, 1)).toBe(1);
    // A window whose median is fast does not step, even with slow outliers.
    for (let i = 0; i < 90; i++) meter.add(i < 40 ? 100 : 10);
    expect(meter.level).toBe(1);
    expect(feed(40)).toBe(2);
    expect(feed(40)).toBe(2);
  });
});
