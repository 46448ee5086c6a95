import type { PanelState } from "../server.mjs";

export const PLAN_LIMIT_CODE: string;

export interface BrainShareDeviceRecord {
  id: string;
  userId: string;
  deviceLabel: string;
  fingerprint: string;
  publicKeyJwk: JsonWebKey;
  status: "active" | "revoked";
  createdAt: string;
  revokedAt: string | null;
}

export interface BrainShareState {
  brainShareDevices: BrainShareDeviceRecord[];
  brainShareLinks: { id: string; consultancyId: string; direction: string; status: string; createdAt: string; acceptedAt: string | null; revokedAt: string | null }[];
  brainShareFolders: { id: string; senderUserId: string; recipientUserId: string; folderPathHash: string; status: string; createdAt: string; revokedAt: string | null }[];
  brainShareSnapshots: {
    id: string;
    folderId: string;
    encryptedManifest: string;
    manifestSizeBytes: number;
    createdByDeviceId: string | null;
    createdAt: string;
    blobs: { id: string; clientBlobRef: string; encryptedContent: string; contentSizeBytes: number; contentSha256: string }[];
  }[];
  brainShareEnvelopes: {
    envelopeId: string;
    snapshotId: string;
    recipientUserId: string;
    recipientDeviceId: string;
    encryptedFolderKey: string;
    ephemeralPublicKeyJwk: JsonWebKey;
    sender: string;
    acknowledgedAt: string | null;
  }[];
}

export const brainShareState: (state: PanelState) => BrainShareState;

/** Flips a bit of the blob's stored bytes; its recorded hash stays. */
export function alterBrainShareBlob(state: PanelState, snapshotId: string, clientBlobRef: string): void;
/** Adds a second blob with the same reference. */
export function repeatBrainShareBlobRef(state: PanelState, snapshotId: string, clientBlobRef: string): void;
export function dropBrainShareBlobRef(state: PanelState, snapshotId: string, clientBlobRef: string): void;
/** Stores a snapshot made by the test, with a folder of its own, as if the sender had sent it; unchecked. */
export function storeBrainShareSnapshot(
  state: PanelState,
  snapshot: {
    senderUserId: string;
    recipientUserId: string;
    encryptedManifest: string;
    blobs?: { clientBlobRef: string; encryptedContent: string; contentSizeBytes: number; contentSha256: string }[];
    envelopes: { recipientDeviceId: string; encryptedFolderKey: string; ephemeralPublicKeyJwk: JsonWebKey }[];
  },
): { snapshotId: string; envelopeIds: string[] };
