// The window the page runs in.
import { invoke } from "./core";

function label(): string {
  return globalThis.window?.__QUORVANE_SHELL__?.windowLabel ?? "main";
}

export const currentWindow = {
  minimize: () => invoke<null>("plugin:window|minimize", { label: label() }),
  toggleMaximize: () => invoke<null>("plugin:window|toggle_maximize", { label: label() }),
  close: () => invoke<null>("plugin:window|close", { label: label() }),
  startDragging: () => invoke<null>("plugin:window|start_dragging", { label: label() }),
};
