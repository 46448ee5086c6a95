// Operations on this machine, through the desktop program, and the Brain device credential.
import { getTransport, type EventListener, type ProvisionBrainArgs } from "../transport";
import { post } from "./request";

export interface ImportArgs {
  inputPath: string;
  outputPath: string;
  accountSelector: string;
}

export const desktopLocalApi = {
  importReferences: (args: ImportArgs, onEvent: EventListener) =>
    getTransport().importReferences({ inputPath: args.inputPath, outputPath: args.outputPath, accountSelector: args.accountSelector }, onEvent),
  prepareBrainDirectory: (basePath: string | null) => getTransport().prepareBrainDirectory(basePath),
  brainStatus: (path: string) => getTransport().brainStatus(path),
  provisionBrain: (args: ProvisionBrainArgs) => getTransport().provisionBrain(args),
  updateBrain: (path: string) => getTransport().updateBrain(path),
  openLocalFolder: (path: string) => getTransport().openLocalFolder(path),
  companionStatus: () => getTransport().companionStatus(),
  ensureCompanion: (key: string, onEvent: EventListener) => getTransport().ensureCompanion(key, onEvent),
  provisionBrainDevice: (deviceName: string) => post("/api/admin/brain-devices/provision", { deviceName }),
};
