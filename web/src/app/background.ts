// Work the page starts once, right after its first render is requested, in this order: the update
// check, the Brain update job, the service worker (browser only).
import { startBrainUpdateJob } from "@/features/brain-local/update-job";
import { startUpdateCheck } from "@/core/updater-store";
import { registerServiceWorker } from "./service-worker";

export const BACKGROUND_WORK: ReadonlyArray<() => void> = [startUpdateCheck, startBrainUpdateJob, registerServiceWorker];

export function startBackgroundWork(work: ReadonlyArray<() => void> = BACKGROUND_WORK): void {
  for (const start of work) {
    try {
      start();
    } catch {
      // One failing job must not keep the others from starting.
    }
  }
}
