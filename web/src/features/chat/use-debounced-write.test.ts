import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { DebouncedWriter, DRAFT_DEBOUNCE_MS } from "./use-debounced-write";

describe("a draft's held-back write", () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it("writes the last value once typing pauses, and what is still held when left", () => {
    const written: string[] = [];
    const writer = new DebouncedWriter<string>((value) => written.push(value));
    writer.schedule("o");
    vi.advanceTimersByTime(DRAFT_DEBOUNCE_MS - 1);
    writer.schedule("ola");
    vi.advanceTimersByTime(DRAFT_DEBOUNCE_MS - 1);
    expect(written).toEqual([]);
    vi.advanceTimersByTime(1);
    expect(written).toEqual(["ola"]);
    // Leaving within the pause writes the last keystrokes at once, and only once.
    writer.schedule("ola mundo");
    writer.flush();
    vi.advanceTimersByTime(DRAFT_DEBOUNCE_MS);
    writer.flush();
    expect(written).toEqual(["ola", "ola mundo"]);
  });

  it("drops the held value when the caller removed what it was writing", () => {
    const written: string[] = [];
    const writer = new DebouncedWriter<string>((value) => written.push(value));
    writer.schedule("enviado");
    writer.cancel();
    writer.flush();
    vi.advanceTimersByTime(DRAFT_DEBOUNCE_MS);
    expect(written).toEqual([]);
  });
});
