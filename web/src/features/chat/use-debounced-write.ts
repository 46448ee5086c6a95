// Keeps a value 400 ms after its last change, so typing does not write storage on every key. What
// is still held back when the writer is left (another thread, another tab, another screen) is
// written then, not dropped.
import { useEffect, useRef, useState } from "react";

export const DRAFT_DEBOUNCE_MS = 400;

export class DebouncedWriter<T> {
  private pending: { value: T } | null = null;
  private timer: ReturnType<typeof setTimeout> | undefined;

  constructor(
    private readonly write: (value: T) => void,
    private readonly delayMs = DRAFT_DEBOUNCE_MS,
  ) {}

  schedule(value: T): void {
    clearTimeout(this.timer);
    this.pending = { value };
    this.timer = setTimeout(() => this.flush(), this.delayMs);
  }

  flush(): void {
    clearTimeout(this.timer);
    const held = this.pending;
    this.pending = null;
    if (held) this.write(held.value);
  }

  // For a caller that has just removed what was being written: the held value must not bring it back.
  cancel(): void {
    clearTimeout(this.timer);
    this.pending = null;
  }
}

// While `enabled` is false nothing is scheduled; turning it off writes what was held.
export function useDebouncedWrite<T>(value: T, write: (value: T) => void, enabled = true): Pick<DebouncedWriter<T>, "cancel"> {
  const latest = useRef(write);
  latest.current = write;
  const [writer] = useState(() => new DebouncedWriter<T>((held) => latest.current(held)));
  const first = useRef(true);
  useEffect(() => {
    // The value the pane starts with is what storage already holds.
    if (first.current) {
      first.current = false;
      return;
    }
    if (enabled) writer.schedule(value);
    else writer.flush();
  }, [writer, value, enabled]);
  useEffect(() => () => writer.flush(), [writer]);
  return writer;
}
