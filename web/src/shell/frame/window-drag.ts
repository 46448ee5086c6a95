// Moving the window by its title bar: a primary press that starts on an element carrying the
// drag-region attribute (not on a button inside it) asks the shell to move the window; a double
// press maximises or restores it, as a system title bar would.
import type { MouseEvent } from "react";
import { DRAG_REGION_ATTRIBUTE } from "../../app/window-bar";

export function onDragRegionMouseDown(event: MouseEvent<HTMLElement>): void {
  if (event.button !== 0) return;
  const target = event.target as Element | null;
  if (!target?.hasAttribute?.(DRAG_REGION_ATTRIBUTE)) return;
  const action = event.detail === 2 ? "toggleMaximize" : "startDragging";
  import("../../api/native/window")
    .then(({ currentWindow }) => currentWindow[action]())
    .catch(() => {
      // The shell refused; the window simply stays where it is.
    });
}
