// The web view the page runs in.
import { invoke } from "./core";

export function setZoom(value: number): Promise<null> {
  return invoke("plugin:webview|set_webview_zoom", { value });
}
