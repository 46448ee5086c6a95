// The Brain as the page shows it, from the companion's status and operation records, and where
// its folder is kept.
import { STORAGE_KEYS } from "@/core/storage-keys";
import { readKey, writeKey } from "@/core/storage";
import type { Tone } from "@/ui/widgets/tone";

export interface BrainProfile {
  installationId: string;
  consultancyId: string;
  profileId: string;
  userId: string;
  username: string;
  displayName: string;
  consultancyName: string;
  consultancySlug: string;
  channel: string;
}

export interface BrainStatus {
  installed: boolean;
  root: string;
  currentVersion: string | null;
  availableVersion: string | null;
  updateAvailable: boolean | null;
  profile: BrainProfile | null;
}

export interface BrainOperationResult {
  command: string;
  root: string;
  coreVersion: string;
  installedFiles: number;
  backupDirectory: string | null;
  alreadyCurrent: boolean | null;
  profile: BrainProfile;
}

// After an install or update the status is what the operation left behind.
export function statusFromOperation(result: BrainOperationResult): BrainStatus {
  return {
    installed: true,
    root: result.root,
    currentVersion: result.coreVersion,
    availableVersion: result.coreVersion,
    updateAvailable: false,
    profile: result.profile ?? null,
  };
}

export const hasUpdate = (status: BrainStatus | null) => status?.installed === true && status.updateAvailable === true;

export function brainBadge(status: BrainStatus | null): { tone: Tone; text: string } {
  if (status === null) return { tone: "neutral", text: "Não verificado" };
  if (!status.installed) return { tone: "neutral", text: "Nenhum Brain nesta pasta" };
  if (status.updateAvailable === true) return { tone: "warning", text: "Atualização disponível" };
  return { tone: "positive", text: "Core atualizado" };
}

export function readBrainPath(): string | null {
  const stored = readKey(STORAGE_KEYS.brainLocalPath);
  return stored !== null && stored.trim() !== "" ? stored : null;
}

export const storeBrainPath = (path: string) => writeKey(STORAGE_KEYS.brainLocalPath, path);
