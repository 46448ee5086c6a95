// The panel's side of the vault: its record (verifier, encrypted manifest and its version) and the
// numbered versions of each note's encrypted bytes. A write names the version it replaces; the
// server refuses it with 409 and the current version when another write came first.
import { isRecord, object, reads, text, v } from "@/api/answer";
import { ApiError, toApiError } from "@/api/errors";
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

// A version is what the next write names as its parent: without one the answer is unreadable.
const version = () => v.pipe(v.number(), v.integer(), v.minValue(0));

// The verifier is what unlocking checks the phrase against; a manifest of another type or empty
// reads as none published, and its version then as 0.
export const VaultRecordShape = v.pipe(
  object({ phraseVerifierBase64: v.string(), encryptedManifestBase64: text(), manifestVersion: v.fallback(version(), 0) }),
  v.transform(
    (record): VaultRecord => ({
      phraseVerifierBase64: record.phraseVerifierBase64,
      encryptedManifestBase64: record.encryptedManifestBase64 || null,
      manifestVersion: record.manifestVersion,
    }),
  ),
);

export const StoredObjectShape = object({ encryptedContentBase64: v.string(), version: version() });
export const ObjectVersionShape = object({ version: version() });
export const ManifestVersionShape = object({ manifestVersion: version() });

export const readVaultRecord = reads(VaultRecordShape);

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
  getObject: (ref, version) => orNull(async () => reads(StoredObjectShape)(await panelApi.brainVaultObject(ref, version))),
  putObject: async (ref, body) => reads(ObjectVersionShape)(await panelApi.putBrainVaultObject(ref, body)),
  putManifest: async (body) => reads(ManifestVersionShape)(await panelApi.putBrainVaultManifest(body)),
};

export async function ensureVault(phraseVerifierBase64: string): Promise<VaultRecord> {
  return readVaultRecord(await panelApi.ensureBrainVault({ phraseVerifierBase64 }));
}
