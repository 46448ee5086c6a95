// The interface zoom: a level stored by name, applied to the web view only in the desktop window.
import { useSyncExternalStore } from "react";
import { isDesktopShell } from "@/api/transport";
import { STORAGE_KEYS } from "./storage-keys";
import { readKey, writeKey } from "./storage";

export const ZOOM_LEVELS = [
  { level: "compact", factor: 0.9, label: "Compacto" },
  { level: "normal", factor: 1, label: "Normal" },
  { level: "comfortable", factor: 1.15, label: "Confortável" },
  { level: "spacious", factor: 1.25, label: "Espaçoso" },
  { level: "large", factor: 1.5, label: "Grande" },
  { level: "extra-large", factor: 1.75, label: "Muito grande" },
  { level: "maximum", factor: 2, label: "Máximo" },
] as const;

export type ZoomLevel = (typeof ZOOM_LEVELS)[number]["level"];

const DEFAULT_LEVEL: ZoomLevel = "normal";
const listeners = new Set<() => void>();

const entry = (level: ZoomLevel) => ZOOM_LEVELS.find((z) => z.level === level) ?? ZOOM_LEVELS[1];

export const isZoomLevel = (value: unknown): value is ZoomLevel => ZOOM_LEVELS.some((z) => z.level === value);
export const zoomFactor = (level: ZoomLevel) => entry(level).factor;
export const zoomLabel = (level: ZoomLevel) => entry(level).label;
export const zoomPercentText = (level: ZoomLevel) => `${Math.round(entry(level).factor * 100)}%`;

export function readZoomLevel(): ZoomLevel {
  const stored = readKey(STORAGE_KEYS.zoom);
  return isZoomLevel(stored) ? stored : DEFAULT_LEVEL;
}

// One level along the table, stopping at both ends.
export function stepZoom(level: ZoomLevel, direction: "in" | "out"): ZoomLevel {
  const index = ZOOM_LEVELS.findIndex((z) => z.level === level);
  const next = Math.min(ZOOM_LEVELS.length - 1, Math.max(0, index + (direction === "in" ? 1 : -1)));
  return ZOOM_LEVELS[next].level;
}

// Tells the web view; a failure leaves the page at its current zoom.
export async function applyWebviewZoom(level: ZoomLevel): Promise<void> {
  if (!isDesktopShell()) return;
  try {
    const { setZoom } = await import("@/api/native/webview");
    await setZoom(zoomFactor(level));
  } catch {
    // Ignored: the level stays stored and is applied at the next start.
  }
}

// For the title bar's first draw in the desktop window.
export const applyStoredZoom = () => applyWebviewZoom(readZoomLevel());

export function setZoomLevel(level: ZoomLevel): Promise<void> {
  writeKey(STORAGE_KEYS.zoom, level);
  for (const listener of [...listeners]) listener();
  return applyWebviewZoom(level);
}

export const zoomIn = () => setZoomLevel(stepZoom(readZoomLevel(), "in"));
export const zoomOut = () => setZoomLevel(stepZoom(readZoomLevel(), "out"));
export const resetZoom = () => setZoomLevel(DEFAULT_LEVEL);

export type ZoomKeyAction = "in" | "out" | "reset";

interface KeyPress {
  key: string;
  ctrlKey: boolean;
  metaKey: boolean;
  altKey: boolean;
}

// The zoom keys: Ctrl (or ⌘) with "+" or "=", "-", "0"; anything holding Alt is not zoom.
export function zoomKeyAction(event: KeyPress): ZoomKeyAction | null {
  if (event.altKey || !(event.ctrlKey || event.metaKey)) return null;
  if (event.key === "+" || event.key === "=") return "in";
  if (event.key === "-") return "out";
  if (event.key === "0") return "reset";
  return null;
}

// For the title bar's key listener (desktop window only): applies a zoom key and suppresses the
// browser's own handling of it. Returns whether the key was a zoom key.
export function handleZoomKey(event: KeyboardEvent): boolean {
  const action = zoomKeyAction(event);
  if (action === null) return false;
  event.preventDefault();
  void (action === "in" ? zoomIn() : action === "out" ? zoomOut() : resetZoom());
  return true;
}

export function subscribeZoom(listener: () => void): () => void {
  listeners.add(listener);
  return () => {
    listeners.delete(listener);
  };
}

export function useZoomLevel(): ZoomLevel {
  return useSyncExternalStore(subscribeZoom, readZoomLevel, readZoomLevel);
}
