// The program's own facts.
import { invoke } from "./core";

export function getVersion(): Promise<string> {
  return invoke("plugin:app|version");
}
