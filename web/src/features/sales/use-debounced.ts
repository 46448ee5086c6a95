// A typed text applied once typing has paused.
import { useEffect, useState } from "react";

export const SEARCH_DELAY_MS = 400;

export function useDebouncedText(text: string, onApply?: (text: string) => void): string {
  const [applied, setApplied] = useState(text);
  useEffect(() => {
    if (text === applied) return;
    const timer = setTimeout(() => {
      setApplied(text);
      onApply?.(text);
    }, SEARCH_DELAY_MS);
    return () => clearTimeout(timer);
  });
  return applied;
}
