// The desktop window's own title bar: the window has no system decorations, so moving, zooming and
// closing it happen here.
import { useQuery } from "@tanstack/react-query";
import { ArrowLeft, Search } from "lucide-react";
import { useEffect } from "react";
import { useLocation, useNavigate } from "react-router";
import { isDesktopShell } from "@/api/transport";
import { identityQuery } from "@/core/identity-queries";
import { dragRegion, onDragRegionMouseDown, WindowButtons } from "@/ui/window-bar";
import { applyStoredZoom, handleZoomKey, resetZoom, useZoomLevel, zoomLabel, zoomPercentText } from "@/core/zoom";
import { BrandMark } from "@/ui/brand";
import { isApplePlatform, PALETTE_SHORTCUT, shortcutText } from "./platform";
import { ThemeButton } from "./theme-button";

// The router keeps the entry's position in the history state; 0 is the first page of this tab.
const canGoBack = () => {
  const state = globalThis.history?.state as { idx?: unknown } | null | undefined;
  return typeof state?.idx === "number" && state.idx > 0;
};

// The shell listens on the page for its shortcuts; the search button presses them.
export function pressPaletteShortcut(): void {
  document.dispatchEvent(new KeyboardEvent("keydown", { key: "k", code: "KeyK", ctrlKey: true, bubbles: true, cancelable: true }));
}

const ICON_BUTTON =
  "grid size-7 place-items-center rounded-sm text-muted hover:bg-surface-2 hover:text-ink focus-visible:outline-2 focus-visible:outline-accent disabled:pointer-events-none disabled:opacity-40";

function ZoomButton() {
  const level = useZoomLevel();
  const label = zoomLabel(level);
  return (
    <button
      type="button"
      aria-label={`Zoom da interface: ${label}, ${zoomPercentText(level)}. Ctrl mais e Ctrl menos ajustam; este botão restaura 100%.`}
      title={`Zoom ${label} · Ctrl + / Ctrl - · clique para restaurar`}
      onClick={() => void resetZoom()}
      className="h-7 rounded-sm px-2 font-mono text-caption text-muted tabular-nums hover:bg-surface-2 hover:text-ink focus-visible:outline-2 focus-visible:outline-accent"
    >
      {zoomPercentText(level)}
    </button>
  );
}

function SearchButton() {
  const shortcut = shortcutText(PALETTE_SHORTCUT, isApplePlatform());
  return (
    <button
      type="button"
      aria-label={`Buscar tela, conta ou tema (${shortcut})`}
      title={`Buscar · ${shortcut}`}
      aria-keyshortcuts="Control+K Meta+K"
      onClick={pressPaletteShortcut}
      className="flex h-6 w-full items-center gap-2 rounded-sm border border-line bg-surface px-2 text-caption text-muted hover:border-line-strong hover:text-ink focus-visible:outline-2 focus-visible:outline-accent"
    >
      <Search aria-hidden="true" className="size-3.5 shrink-0" />
      <span className="min-w-0 flex-1 truncate text-left">Buscar tela, conta ou tema…</span>
      <kbd className="font-mono text-[10px] tracking-normal">{shortcut}</kbd>
    </button>
  );
}

function ConsultancyName() {
  const identity = useQuery(identityQuery());
  const name = identity.data?.consultancy?.name;
  if (!name) return null;
  return (
    <span {...dragRegion} className="truncate text-caption text-muted" data-consultancy-name="">
      {name}
    </span>
  );
}

// The stored zoom is applied once per page, when the bar is first drawn.
let storedZoomApplied = false;

export function TitleBar() {
  const { pathname } = useLocation();
  const navigate = useNavigate();
  const onLogin = pathname === "/login";

  useEffect(() => {
    if (!isDesktopShell()) return;
    if (!storedZoomApplied) {
      storedZoomApplied = true;
      void applyStoredZoom();
    }
    const onKey = (event: KeyboardEvent) => void handleZoomKey(event);
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  }, []);

  if (!isDesktopShell()) return null;
  return (
    <header
      {...dragRegion}
      data-title-bar=""
      onMouseDown={onDragRegionMouseDown}
      className="grid h-8 shrink-0 grid-cols-[minmax(0,1fr)_minmax(0,26rem)_minmax(0,1fr)] items-center border-b border-line bg-canvas"
    >
      <div {...dragRegion} className="flex min-w-0 items-center gap-2 pl-2">
        <button type="button" aria-label="Voltar" title="Voltar" disabled={!canGoBack()} onClick={() => navigate(-1)} className={ICON_BUTTON}>
          <ArrowLeft aria-hidden="true" className="size-4" />
        </button>
        <span {...dragRegion} className="grid size-4 shrink-0 place-items-center">
          <BrandMark className="size-4" />
        </span>
        {onLogin ? null : <ConsultancyName />}
      </div>
      <div {...dragRegion} className="flex min-w-0 justify-center px-2">
        {onLogin ? null : <SearchButton />}
      </div>
      <div {...dragRegion} className="flex min-w-0 items-center justify-end gap-1">
        <ZoomButton />
        <ThemeButton className="size-7" />
        <WindowButtons />
      </div>
    </header>
  );
}
