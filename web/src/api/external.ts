// Opening an address outside the page: the system browser from the desktop, a new tab in a browser.
import { loadCore } from "./desktop-transport";
import { toApiError } from "./errors";
import { isDesktopShell } from "./transport";

export async function openExternalUrl(url: string): Promise<void> {
  if (!isDesktopShell()) {
    window.open(url, "_blank", "noopener,noreferrer");
    return;
  }
  try {
    const core = await loadCore();
    await core.invoke("open_external_url", { url });
  } catch (error) {
    throw toApiError(error);
  }
}
