// Keeps a value 400 ms after its last change, so typing does not write storage on every key.
import { useEffect, useRef } from "react";

export const DRAFT_DEBOUNCE_MS = 400;

export function useDebouncedWrite<T>(value: T, write: (value: T) => void, enabled = true): void {
  const latest = useRef(write);
  latest.current = write;
  const first = useRef(true);
  useEffect(() => {
    // The value the pane starts with is what storage already holds.
    if (first.current) {
      first.current = false;
      return;
    }
    if (!enabled) return;
    const timer = setTimeout(() => latest.current(value), DRAFT_DEBOUNCE_MS);
    return () => clearTimeout(timer);
  }, [value, enabled]);
}
