// The application's own updates: one process-wide store that checks the shell's signed release
// feed, keeps the found update's native handle, installs it with progress and restarts.
import { useSyncExternalStore } from "react";
import { toApiError } from "@/api/errors";
import { isDesktopShell } from "@/api/transport";
import { setApplicationUpdateInstalling } from "./brain-activity";

export const CHECK_TIMEOUT_MS = 15_000;
export const DEFAULT_NOTES = "Correções e melhorias de estabilidade do Quorvane Desktop.";

export interface UpdateInfo {
  version: string;
  notes: string;
}

export type UpdaterState =
  | { status: "idle" }
  | { status: "checking" }
  | { status: "available"; info: UpdateInfo }
  | { status: "installing"; info: UpdateInfo; downloaded: number; total: number }
  | { status: "error"; info: UpdateInfo; message: string };

export type DownloadProgress =
  | { event: "Started"; data?: { contentLength?: number | null } | null }
  | { event: "Progress"; data: { chunkLength: number } }
  | { event: "Finished" };

// A found update as the shell hands it: a native resource until closed.
export interface PendingUpdate {
  version: string;
  body: string | null;
  downloadAndInstall(onEvent: (event: DownloadProgress) => void): Promise<void>;
  close(): Promise<void>;
}

export interface UpdaterShell {
  check(timeoutMs: number): Promise<PendingUpdate | null>;
  restart(): Promise<void>;
}

export interface UpdaterStore {
  checkForUpdate(): Promise<void>;
  installUpdate(): Promise<void>;
  getState(): UpdaterState;
  subscribe(listener: () => void): () => void;
  getCheckFailure(): string | null;
}

export function notesOf(body: string | null | undefined): string {
  const trimmed = typeof body === "string" ? body.trim() : "";
  return trimmed === "" ? DEFAULT_NOTES : trimmed;
}

// Whole percent of the download, at most 100; none while the size is unknown.
export function installPercent(state: UpdaterState): number | null {
  if (state.status !== "installing" || !(state.total > 0)) return null;
  return Math.min(100, Math.round((state.downloaded / state.total) * 100));
}

export function updateInfoOf(state: UpdaterState): UpdateInfo | null {
  return "info" in state ? state.info : null;
}

const failureText = (error: unknown) => toApiError(error).message;

export function createUpdaterStore(shell: () => Promise<UpdaterShell>, isDesktop: () => boolean = isDesktopShell): UpdaterStore {
  let state: UpdaterState = { status: "idle" };
  let pending: { update: PendingUpdate; info: UpdateInfo } | null = null;
  let checkFailure: string | null = null;
  let checking: Promise<void> | null = null;
  let installing: Promise<void> | null = null;
  const listeners = new Set<() => void>();

  function publish(next: UpdaterState) {
    state = next;
    for (const listener of [...listeners]) listener();
  }

  function release(update: PendingUpdate | undefined) {
    // A handle that cannot be closed is only a little memory in the shell.
    update?.close().catch(() => {});
  }

  async function runCheck(): Promise<void> {
    publish({ status: "checking" });
    try {
      const found = await (await shell()).check(CHECK_TIMEOUT_MS);
      // An install begun meanwhile (from a modal left open) owns the state and its handle.
      if (installing) {
        if (found && found !== pending?.update) release(found);
        return;
      }
      checkFailure = null;
      const previous = pending?.update;
      if (found) {
        if (previous !== found) release(previous);
        const info = { version: found.version, notes: notesOf(found.body) };
        pending = { update: found, info };
        publish({ status: "available", info });
      } else {
        pending = null;
        release(previous);
        publish({ status: "idle" });
      }
    } catch (error) {
      if (installing) return;
      checkFailure = failureText(error);
      const previous = pending?.update;
      pending = null;
      release(previous);
      publish({ status: "idle" });
    }
  }

  async function runInstall(target: { update: PendingUpdate; info: UpdateInfo }): Promise<void> {
    const { info } = target;
    let downloaded = 0;
    let total = 0;
    publish({ status: "installing", info, downloaded, total });
    try {
      await target.update.downloadAndInstall((event) => {
        if (event.event === "Started") {
          const length = event.data?.contentLength;
          total = typeof length === "number" && length > 0 ? length : 0;
        } else if (event.event === "Progress") {
          const chunk = event.data?.chunkLength;
          if (typeof chunk === "number" && chunk > 0) downloaded += chunk;
        } else if (event.event === "Finished") {
          downloaded = total;
        }
        publish({ status: "installing", info, downloaded, total });
      });
      await (await shell()).restart();
    } catch (error) {
      const failure = toApiError(error);
      publish({ status: "error", info, message: failure.message });
      throw failure;
    }
  }

  return {
    checkForUpdate() {
      if (!isDesktop() || state.status === "installing") return Promise.resolve();
      if (checking) return checking;
      checking = runCheck().finally(() => {
        checking = null;
      });
      return checking;
    },
    installUpdate() {
      if (installing) return installing;
      if (!pending) {
        const message = checkFailure !== null ? `A última verificação falhou: ${checkFailure}` : "Nenhuma atualização foi localizada ainda. Verifique novamente.";
        return Promise.reject(toApiError(message));
      }
      installing = runInstall(pending).finally(() => {
        installing = null;
      });
      return installing;
    },
    getState: () => state,
    subscribe(listener) {
      listeners.add(listener);
      return () => {
        listeners.delete(listener);
      };
    },
    getCheckFailure: () => checkFailure,
  };
}

// The shell's updater, process facility and resource release, loaded on first use so a browser
// never fetches them.
async function nativeShell(): Promise<UpdaterShell> {
  const [{ check }, { relaunch }] = await Promise.all([import("@/api/native/updater"), import("@/api/native/process")]);
  return {
    check: (timeoutMs) => check(timeoutMs),
    restart: () => relaunch(),
  };
}

export const updater: UpdaterStore = createUpdaterStore(nativeShell);

export function useUpdaterState(store: UpdaterStore = updater): UpdaterState {
  return useSyncExternalStore(store.subscribe, store.getState, store.getState);
}

// For the Brain's gates: none of its work starts while the application is being replaced.
export const isUpdateInstalling = (store: UpdaterStore = updater) => store.getState().status === "installing";

export function subscribeUpdateInstalling(listener: (installing: boolean) => void, store: UpdaterStore = updater): () => void {
  let last = isUpdateInstalling(store);
  return store.subscribe(() => {
    const now = isUpdateInstalling(store);
    if (now !== last) {
      last = now;
      listener(now);
    }
  });
}

// The Brain's checks and updates wait while the application is being replaced.
subscribeUpdateInstalling(setApplicationUpdateInstalling);

export function useUpdateInstalling(store: UpdaterStore = updater): boolean {
  const status = useUpdaterState(store).status;
  return status === "installing";
}

// The check right after start: silent, its result shows only through the pill.
export function startUpdateCheck(): void {
  if (!isDesktopShell()) return;
  void updater.checkForUpdate();
}
