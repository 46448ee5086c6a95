// The Brain's native commands and what else the Brain panel and job reach outside themselves, in one
// record so the tests can hand in their own.
import { ApiError, DEFAULT_ERROR_MESSAGE, toApiError } from "@/api/errors";
import { panelApi } from "@/api/panel";
import { getTransport, isDesktopShell, type ProvisionBrainArgs } from "@/api/transport";
import { toast } from "@/core/toasts";
import { browserOnline } from "./check-gate";
import type { BrainOperationResult, BrainStatus } from "./status";

export interface BrainCalls {
  isDesktop(): boolean;
  now(): number;
  online(): boolean;
  prepareBrainDirectory(basePath: string | null): Promise<string>;
  brainStatus(path: string): Promise<BrainStatus>;
  provisionBrain(args: ProvisionBrainArgs): Promise<BrainOperationResult>;
  updateBrain(path: string): Promise<BrainOperationResult>;
  openLocalFolder(path: string): Promise<unknown>;
  provisionBrainDevice(deviceName: string): Promise<unknown>;
  // The folder dialog: the chosen folder, or null when it was cancelled.
  chooseFolder(title: string): Promise<string | null>;
  toastSuccess(message: string): void;
  toastError(message: string): void;
}

async function chooseFolder(title: string): Promise<string | null> {
  try {
    // Loaded on use, like the rest of the bridge, so a browser never fetches it.
    const dialog = await import("@/api/native/dialog");
    const chosen = await dialog.open({ directory: true, multiple: false, title });
    if (Array.isArray(chosen)) return chosen[0] ?? null;
    return chosen;
  } catch (error) {
    throw toApiError(error);
  }
}

export const pageBrainCalls: BrainCalls = {
  isDesktop: isDesktopShell,
  now: () => Date.now(),
  online: browserOnline,
  prepareBrainDirectory: async (basePath) => {
    const path = await getTransport().prepareBrainDirectory(basePath);
    if (typeof path !== "string" || path.trim() === "") throw new ApiError(DEFAULT_ERROR_MESSAGE);
    return path;
  },
  brainStatus: (path) => getTransport().brainStatus(path) as Promise<BrainStatus>,
  provisionBrain: (args) => getTransport().provisionBrain(args) as Promise<BrainOperationResult>,
  updateBrain: (path) => getTransport().updateBrain(path) as Promise<BrainOperationResult>,
  openLocalFolder: (path) => getTransport().openLocalFolder(path),
  provisionBrainDevice: (deviceName) => panelApi.provisionBrainDevice(deviceName),
  chooseFolder,
  toastSuccess: (message) => void toast.success(message),
  toastError: (message) => void toast.error(message),
};
