// The window's own controls: the page draws them because the desktop window has no system
// decorations. A primary press that starts on an element carrying the drag-region attribute (not
// on a button inside it) asks the shell to move the window.
import type { MouseEvent } from "react";
import { isDesktopShell } from "@/api/transport";

export const DRAG_REGION_ATTRIBUTE = "data-quorvane-drag-region";
export const dragRegion = { [DRAG_REGION_ATTRIBUTE]: "" } as const;

// One load for every control, so that presses made while it loads reach the shell in the order
// they were made (each import of its own could settle in another order).
let windowModule: Promise<typeof import("@/api/native/window")> | undefined;
function loadWindow() {
  windowModule ??= import("@/api/native/window").catch((error: unknown) => {
    windowModule = undefined;
    throw error;
  });
  return windowModule;
}

export function onDragRegionMouseDown(event: MouseEvent<HTMLElement>): void {
  if (event.button !== 0) return;
  const target = event.target as Element | null;
  if (!target?.hasAttribute?.(DRAG_REGION_ATTRIBUTE)) return;
  loadWindow()
    .then(({ currentWindow }) => currentWindow.startDragging())
    .catch(() => {
      // The shell refused; the window simply stays where it is.
    });
}

type WindowAction = "minimize" | "toggleMaximize" | "close";

async function windowAction(action: WindowAction): Promise<void> {
  try {
    const { currentWindow } = await loadWindow();
    await currentWindow[action]();
  } catch {
    // The shell refused or is gone; the button simply does nothing.
  }
}

const BUTTON = "grid h-8 w-11 place-items-center text-muted hover:bg-surface-2 hover:text-ink focus-visible:outline-2 outline-accent";

function Glyph({ d }: { d: string }) {
  return (
    <svg viewBox="0 0 10 10" className="size-2.5" aria-hidden="true" fill="none" stroke="currentColor" strokeWidth="1">
      <path d={d} />
    </svg>
  );
}

export function WindowButtons() {
  return (
    <div className="flex h-8">
      <button type="button" aria-label="Minimizar janela" title="Minimizar janela" className={BUTTON} onClick={() => void windowAction("minimize")}>
        <Glyph d="M1 5.5h8" />
      </button>
      <button
        type="button"
        aria-label="Maximizar ou restaurar janela"
        title="Maximizar ou restaurar janela"
        className={BUTTON}
        onClick={() => void windowAction("toggleMaximize")}
      >
        <Glyph d="M1.5 1.5h7v7h-7z" />
      </button>
      <button
        type="button"
        aria-label="Fechar janela"
        title="Fechar janela"
        className={`${BUTTON} hover:bg-negative hover:text-on-accent`}
        onClick={() => void windowAction("close")}
      >
        <Glyph d="M1.5 1.5l7 7M8.5 1.5l-7 7" />
      </button>
    </div>
  );
}

// Drawn by the root error boundary, so that a page that failed to draw can still be moved and
// closed. In a browser the browser's own window does that.
export function FallbackWindowBar() {
  if (!isDesktopShell()) return null;
  return (
    <div
      {...dragRegion}
      className="flex h-8 shrink-0 items-center justify-between border-b border-line bg-canvas"
      data-window-bar=""
      onMouseDown={onDragRegionMouseDown}
    >
      <span {...dragRegion} className="px-3 font-mono text-label uppercase text-muted">
        Quorvane
      </span>
      <WindowButtons />
    </div>
  );
}
