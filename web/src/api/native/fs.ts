// Writing a file the user picked in a dialog of this run.
import { invoke } from "./core";

const BASE64_CHUNK = 0x8000;

export function bytesToBase64(bytes: Uint8Array): string {
  let binary = "";
  // Chunked so a large file does not overflow the argument list of fromCharCode.
  for (let i = 0; i < bytes.length; i += BASE64_CHUNK) {
    binary += String.fromCharCode(...bytes.subarray(i, i + BASE64_CHUNK));
  }
  return btoa(binary);
}

export async function writeFile(path: string, data: Uint8Array): Promise<void> {
  await invoke("plugin:fs|write_file", { path, data: bytesToBase64(data) });
}
