// The clock the review pieces read expiry against, moving on every half minute. A given time
// stands still, for pages that must draw the same thing every time.
import { useEffect, useState } from "react";

export const NOW_TICK_MS = 30_000;

export function useNow(fixed?: number): number {
  const [now, setNow] = useState(() => fixed ?? Date.now());
  useEffect(() => {
    if (fixed !== undefined) return;
    const timer = setInterval(() => setNow(Date.now()), NOW_TICK_MS);
    return () => clearInterval(timer);
  }, [fixed]);
  return fixed ?? now;
}
