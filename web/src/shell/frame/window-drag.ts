// Moving the window by its title bar: a primary press that starts on an element carrying the
// drag-region attribute (not on a button inside it) asks the shell to move the window. Nothing
// else in the page or the shell's injected scripts does this.
import type { MouseEvent } from "react";
import { DRAG_REGION_ATTRIBUTE } from "../../app/window-bar";

export function onDragRegionMouseDown(event: MouseEvent<HTMLElement>): void {
  if (event.button !== 0) return;
  const target = event.target as Element | null;
  if (!target?.hasAttribute?.(DRAG_REGION_ATTRIBUTE)) return;
  import("../../api/native/window")
    .then(({ currentWindow }) => currentWindow.startDragging())
    .catch(() => {
      // The shell refused; the window simply stays where it is.
    });
}
