import { useEffect, useState } from "react";

// Runs after the frame that holds what is drawn now: one animation frame, then the task after it.
// Gives back a function that calls it off.
export function afterPaint(run: () => void): () => void {
  let timer: ReturnType<typeof setTimeout> | undefined;
  const frame = requestAnimationFrame(() => {
    timer = setTimeout(run, 0);
  });
  return () => {
    cancelAnimationFrame(frame);
    clearTimeout(timer);
  };
}

let pagePainted = false;

// False until the page has painted a frame with the caller in it, true from then on for every
// caller: what is left out of the first frame comes in the next, and at once for what is drawn later.
export function usePagePainted(): boolean {
  const [painted, setPainted] = useState(pagePainted);
  useEffect(() => {
    if (painted) return;
    return afterPaint(() => {
      pagePainted = true;
      setPainted(true);
    });
  }, [painted]);
  return painted;
}
