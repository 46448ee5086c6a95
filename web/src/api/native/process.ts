// Restarting the program (after an update is installed).
import { invoke } from "./core";

// The program restarts; the call never answers.
export function relaunch(): Promise<void> {
  return invoke("plugin:process|restart");
}
