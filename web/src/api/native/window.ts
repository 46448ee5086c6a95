// The window the page runs in.
import { invoke } from "./core";
import type { ImageSource } from "./image";

function label(): string {
  return globalThis.window?.__QUORVANE_SHELL__?.windowLabel ?? "main";
}

export const currentWindow = {
  minimize: () => invoke<null>("plugin:window|minimize", { label: label() }),
  toggleMaximize: () => invoke<null>("plugin:window|toggle_maximize", { label: label() }),
  close: () => invoke<null>("plugin:window|close", { label: label() }),
  startDragging: () => invoke<null>("plugin:window|start_dragging", { label: label() }),
  setIcon: async (icon: ImageSource) => {
    const { transformImage } = await import("./image");
    return invoke<null>("plugin:window|set_icon", { label: label(), value: transformImage(icon) });
  },
};
