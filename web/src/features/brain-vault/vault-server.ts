// The panel's side of the vault: its record (verifier, encrypted manifest and its version) and the
// numbered versions of each note's encrypted bytes. A write names the version it replaces; the
// server refuses it with 409 and the current version when another write came first.
import { ApiError, DEFAULT_ERROR_MESSAGE, toApiError } from "@/api/errors";
import { panelApi } from "@/api/panel";

export interface VaultRecord {
  phraseVerifierBase64: string;
  encryptedManifestBase64: string | null;
  manifestVersion: number;
}

export interface StoredObject {
  encryptedContentBase64: string;
  version: number;
}

export interface VaultServer {
  getVault(): Promise<VaultRecord | null>;
  getObject(ref: string, version?: number): Promise<StoredObject | null>;
  putObject(ref: string, body: { encryptedContentBase64: string; parentVersion: number }): Promise<{ version: number }>;
  putManifest(body: { encryptedManifestBase64: string; parentVersion: number }): Promise<{ manifestVersion: number }>;
}

// An answer without the fields the contract gives.
const UNREADABLE_ANSWER = DEFAULT_ERROR_MESSAGE;

const isRecord = (value: unknown): value is Record<string, unknown> => typeof value === "object" && value !== null && !Array.isArray(value);
const isVersion = (value: unknown): value is number => typeof value === "number" && Number.isInteger(value) && value >= 0;

export function readVaultRecord(value: unknown): VaultRecord {
  if (!isRecord(value) || typeof value.phraseVerifierBase64 !== "string") throw new ApiError(UNREADABLE_ANSWER);
  const manifest = value.encryptedManifestBase64;
  return {
    phraseVerifierBase64: value.phraseVerifierBase64,
    encryptedManifestBase64: typeof manifest === "string" && manifest !== "" ? manifest : null,
    manifestVersion: isVersion(value.manifestVersion) ? value.manifestVersion : 0,
  };
}

function readVersion<K extends string>(value: unknown, key: K): Record<K, number> {
  if (!isRecord(value) || !isVersion(value[key])) throw new ApiError(UNREADABLE_ANSWER);
  return { [key]: value[key] } as Record<K, number>;
}

// The version the server holds when it refused a write; null for any other failure.
export function conflictVersion(error: unknown): number | null {
  if (!(error instanceof ApiError) || error.status !== 409 || !isRecord(error.details)) return null;
  const current = error.details.currentVersion;
  return typeof current === "number" ? current : null;
}

const isNotFound = (error: unknown) => error instanceof ApiError && error.status === 404;

async function orNull<T>(call: () => Promise<T>): Promise<T | null> {
  try {
    return await call();
  } catch (error) {
    if (isNotFound(error)) return null;
    throw toApiError(error);
  }
}

export const panelVaultServer: VaultServer = {
  getVault: () => orNull(async () => readVaultRecord(await panelApi.brainVault())),
  getObject: (ref, version) =>
    orNull(async () => {
      const answer = await panelApi.brainVaultObject(ref, version);
      if (!isRecord(answer) || typeof answer.encryptedContentBase64 !== "string") throw new ApiError(UNREADABLE_ANSWER);
      return { encryptedContentBase64: answer.encryptedContentBase64, ...readVersion(answer, "version") };
    }),
  putObject: async (ref, body) => readVersion(await panelApi.putBrainVaultObject(ref, body), "version"),
  putManifest: async (body) => readVersion(await panelApi.putBrainVaultManifest(body), "manifestVersion"),
};

export async function ensureVault(phraseVerifierBase64: string): Promise<VaultRecord> {
  return readVaultRecord(await panelApi.ensureBrainVault({ phraseVerifierBase64 }));
}
