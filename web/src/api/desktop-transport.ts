// The transport of the desktop window: each operation is one native command over the bridge.
import { toApiError } from "./errors";
import type { EventListener, Transport } from "./transport";

type Core = typeof import("./native/core");

let corePromise: Promise<Core> | undefined;

// The bridge module is loaded on first use, so a browser never fetches it. A failed load is
// tried again on the next call rather than remembered.
export function loadCore(): Promise<Core> {
  corePromise ??= import("./native/core").catch((error: unknown) => {
    corePromise = undefined;
    throw error;
  });
  return corePromise;
}

async function call<T>(cmd: string, args?: (core: Core) => Record<string, unknown>): Promise<T> {
  try {
    const core = await loadCore();
    return await core.invoke<T>(cmd, args?.(core));
  } catch (error) {
    throw toApiError(error);
  }
}

function withChannel(core: Core, args: Record<string, unknown>, onEvent: EventListener) {
  return { ...args, onEvent: core.createChannel(onEvent) };
}

export function createDesktopTransport(): Transport {
  return {
    kind: "desktop",
    request: (method, path, body) =>
      call("desktop_api", () => (body === undefined ? { method, path } : { method, path, body })),
    login: (credentials) => call("desktop_login", () => ({ ...credentials })),
    verifyLoginTotp: ({ server, sessionToken, code }) =>
      call("desktop_totp_verify", () => ({ server, sessionToken, code })),
    logout: () => call("desktop_logout"),
    streamChat: (threadId, payload, onEvent) =>
      call("desktop_chat_stream", (core) => withChannel(core, { threadId, ...payload }, onEvent)),
    importReferences: (args, onEvent) =>
      call("import_references", (core) => withChannel(core, { ...args }, onEvent)),
    prepareBrainDirectory: (basePath) => call("prepare_brain_directory", () => ({ basePath })),
    brainStatus: (path) => call("brain_status", () => ({ brainPath: path })),
    provisionBrain: ({ server, credential, brainPath, deviceName }) =>
      call("provision_brain", () => ({ server, credential, brainPath, deviceName })),
    updateBrain: (path) => call("update_brain", () => ({ brainPath: path })),
    openLocalFolder: (path) => call("open_local_folder", () => ({ path })),
    companionStatus: () => call("companion_status"),
    ensureCompanion: (key, onEvent) =>
      call("ensure_companion", (core) => withChannel(core, { key }, onEvent)),
    chatFolderScan: (path) => call("chat_folder_scan", () => ({ path })),
    chatFolderRead: (path) => call("chat_folder_read", () => ({ path })),
  };
}
