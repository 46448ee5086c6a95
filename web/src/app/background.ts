// Work the page starts once, after its first screen is painted, in this order: the update check,
// the Brain update job, the service worker (browser only). None of it is needed to draw the
// sign-in card, so its code loads after the card too.
export const BACKGROUND_WORK: ReadonlyArray<() => unknown> = [
  () => import("@/core/updater-store").then((m) => m.startUpdateCheck()),
  () => import("@/features/brain-local/update-job").then((m) => m.startBrainUpdateJob()),
  () => import("./service-worker").then((m) => m.registerServiceWorker()),
];

export async function startBackgroundWork(work: ReadonlyArray<() => unknown> = BACKGROUND_WORK): Promise<void> {
  for (const start of work) {
    try {
      await start();
    } catch {
      // One failing job must not keep the others from starting.
    }
  }
}
