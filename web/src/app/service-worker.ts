// The service worker belongs to the browser edition only: the desktop window never registers it.
import { isDesktopShell } from "@/api/transport";

export function registerServiceWorker(): void {
  if (isDesktopShell()) return;
  if (!("serviceWorker" in navigator)) return;
  navigator.serviceWorker.register("/sw.js").catch(() => {
    // A failed registration leaves the page as it is.
  });
}
