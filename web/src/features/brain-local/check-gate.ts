// When an automatic Brain check may run.

export const BRAIN_CHECK_INTERVAL_MS = 21_600_000;
// After a failed automatic check from the panel, the next one may run this much later.
export const FAILED_CHECK_RETRY_MS = 900_000;

export interface BrainCheckInputs {
  path: string | null;
  brainOperationRunning: boolean;
  importRunning: boolean;
  applicationUpdateInstalling: boolean;
  online: boolean;
  forced: boolean;
  lastCheck: number;
  now: number;
}

export function brainCheckAllowed(inputs: BrainCheckInputs): boolean {
  if (inputs.path === null || inputs.path.trim() === "") return false;
  if (inputs.brainOperationRunning || inputs.importRunning || inputs.applicationUpdateInstalling || !inputs.online) return false;
  return inputs.forced || inputs.now - inputs.lastCheck >= BRAIN_CHECK_INTERVAL_MS;
}

// The last-check time that lets the next automatic check run FAILED_CHECK_RETRY_MS from now.
export const lastCheckAfterFailure = (now: number) => now - BRAIN_CHECK_INTERVAL_MS + FAILED_CHECK_RETRY_MS;

export const browserOnline = () => (typeof navigator === "undefined" ? true : navigator.onLine !== false);
