// The page's one Brain update job: at start, every 30 minutes, when the browser is online again
// and when the page becomes visible, it checks the stored Brain folder and applies an update.
import { toApiError } from "@/api/errors";
import { counted, isApplicationUpdateInstalling, runningCount } from "@/core/brain-activity";
import { pageBrainCalls, type BrainCalls } from "./brain-calls";
import { brainCheckAllowed } from "./check-gate";
import { readBrainPath, storeBrainPath } from "./status";

export const BRAIN_JOB_INTERVAL_MS = 1_800_000;

export type BrainJobState =
  | { kind: "idle" }
  | { kind: "checking" }
  | { kind: "ready"; installed: boolean; currentVersion: string | null; updateAvailable: boolean | null }
  | { kind: "updating"; from: string | null }
  | { kind: "updated"; version: string }
  | { kind: "unavailable"; reason: string };

export interface BrainPathStore {
  read(): string | null;
  store(path: string): void;
}

const pagePathStore: BrainPathStore = { read: readBrainPath, store: storeBrainPath };

export interface BrainUpdateJob {
  run(): Promise<void>;
  getState(): BrainJobState;
  subscribe(listener: () => void): () => void;
  lastCheck(): number;
}

export function createBrainUpdateJob(calls: BrainCalls = pageBrainCalls, paths: BrainPathStore = pagePathStore): BrainUpdateJob {
  let state: BrainJobState = { kind: "idle" };
  // 0 lets the first run through whatever the clock says.
  let lastCheck = 0;
  let firstRun = true;
  let current: Promise<void> | null = null;
  const listeners = new Set<() => void>();

  const set = (next: BrainJobState) => {
    state = next;
    for (const listener of [...listeners]) listener();
  };

  async function resolvePath(): Promise<string | null> {
    const stored = paths.read();
    if (stored !== null) return stored;
    try {
      const prepared = await calls.prepareBrainDirectory(null);
      paths.store(prepared);
      return prepared;
    } catch {
      return null;
    }
  }

  async function once(): Promise<void> {
    const forced = firstRun;
    firstRun = false;
    const path = await resolvePath();
    if (path === null) return;
    const allowed = brainCheckAllowed({
      path,
      brainOperationRunning: runningCount("brain") > 0,
      importRunning: runningCount("import") > 0,
      applicationUpdateInstalling: isApplicationUpdateInstalling(),
      online: calls.online(),
      forced,
      lastCheck,
      now: calls.now(),
    });
    if (!allowed) return;
    await counted("brain", async () => {
      try {
        set({ kind: "checking" });
        const status = await calls.brainStatus(path);
        lastCheck = calls.now();
        set({
          kind: "ready",
          installed: status.installed,
          currentVersion: status.currentVersion ?? null,
          updateAvailable: status.updateAvailable ?? null,
        });
        if (status.installed && status.updateAvailable === true) {
          set({ kind: "updating", from: status.currentVersion ?? null });
          const result = await calls.updateBrain(path);
          set({ kind: "updated", version: result.coreVersion });
          if (result.alreadyCurrent !== true) calls.toastSuccess(`Brain atualizado para ${result.coreVersion}.`);
        }
      } catch (error) {
        lastCheck = calls.now();
        set({ kind: "unavailable", reason: toApiError(error).message });
      }
    });
  }

  return {
    run() {
      current ??= once().finally(() => {
        current = null;
      });
      return current;
    },
    getState: () => state,
    subscribe(listener) {
      listeners.add(listener);
      return () => {
        listeners.delete(listener);
      };
    },
    lastCheck: () => lastCheck,
  };
}

let pageJob: BrainUpdateJob | undefined;

export function brainUpdateJob(): BrainUpdateJob {
  pageJob ??= createBrainUpdateJob();
  return pageJob;
}

let started = false;

// Start-up work of the page; only the desktop window has a Brain to keep current.
export function startBrainUpdateJob(): void {
  if (started || !pageBrainCalls.isDesktop()) return;
  started = true;
  const job = brainUpdateJob();
  const run = () => void job.run();
  run();
  setInterval(run, BRAIN_JOB_INTERVAL_MS);
  window.addEventListener("online", run);
  document.addEventListener("visibilitychange", () => {
    if (document.visibilityState === "visible") run();
  });
}
