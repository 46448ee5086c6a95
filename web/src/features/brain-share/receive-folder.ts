// Opening an envelope on this device and downloading its folder: the folder key unwrapped with the
// device's private key, the manifest decrypted and checked, then every blob fetched, checked
// against the server's hash, decrypted and checked against the manifest's hash. Nothing is
// handed back for writing until every file has passed.
import { readAnswer } from "@/api/answer";
import { checkRelativePath } from "@/core/local-folder/relative-path";
import { decryptVaultPayload, decryptVaultText, fromBase64, sha256Hex } from "@/domain/brain-vault/payload";
import {
  BlobCiphertextIntegrityError,
  DecryptedContentIntegrityError,
  pairBlobs,
  parseManifest,
  type FolderManifest,
} from "./manifest";
import { BlobAnswer, SnapshotBlobsAnswer, SnapshotManifestAnswer, type InboxEnvelope } from "./share-answers";
import { unwrapFolderKey } from "./share-crypto";
import { isAllowedFile } from "./share-rules";

export type { InboxEnvelope } from "./share-answers";

export interface ReceiveApi {
  brainShareSnapshotManifest(snapshotId: string): Promise<unknown>;
  brainShareSnapshotBlobs(snapshotId: string): Promise<unknown>;
  brainShareBlob(blobId: string): Promise<unknown>;
}

export type EnvelopePreview = { kind: "other-device" } | { kind: "ready"; folderKey: CryptoKey; manifest: FolderManifest };

export async function previewEnvelope(
  envelope: InboxEnvelope,
  api: ReceiveApi,
  privateKeyOf: (deviceId: string) => Promise<CryptoKey | null>,
): Promise<EnvelopePreview> {
  const privateKey = await privateKeyOf(envelope.recipientDeviceId);
  if (!privateKey) return { kind: "other-device" };
  const folderKey = await unwrapFolderKey(privateKey, envelope.ephemeralPublicKeyJwk, fromBase64(envelope.encryptedFolderKey));
  const answer = readAnswer(SnapshotManifestAnswer, await api.brainShareSnapshotManifest(envelope.snapshotId));
  const text = await decryptVaultText(folderKey, fromBase64(answer.encryptedManifest));
  return { kind: "ready", folderKey, manifest: parseManifest(text) };
}

export interface ReceivedFile {
  path: string;
  bytes: Uint8Array;
}

export interface ReceivedFolder {
  files: ReceivedFile[];
  discarded: string[];
}

// Throws the first integrity or path failure; `onFile` counts the blobs done.
export async function downloadFolder(
  api: ReceiveApi,
  snapshotId: string,
  folderKey: CryptoKey,
  manifest: FolderManifest,
  onFile: (done: number, total: number) => void,
): Promise<ReceivedFolder> {
  const blobs = readAnswer(SnapshotBlobsAnswer, await api.brainShareSnapshotBlobs(snapshotId));
  const paired = pairBlobs(manifest.files, blobs);
  const kept = paired.filter((p) => isAllowedFile(p.file.path));
  const discarded = paired.filter((p) => !isAllowedFile(p.file.path)).map((p) => p.file.path);
  for (const p of kept) checkRelativePath(`${manifest.folderName}/${p.file.path}`);
  const files: ReceivedFile[] = [];
  for (const [done, p] of kept.entries()) {
    onFile(done, kept.length);
    const blob = readAnswer(BlobAnswer, await api.brainShareBlob(p.blobId));
    const payload = fromBase64(blob.encryptedContent ?? "");
    if (sha256Hex(payload) !== blob.contentSha256) throw new BlobCiphertextIntegrityError();
    const bytes = await decryptVaultPayload(folderKey, payload);
    if (sha256Hex(bytes) !== p.file.sha256) throw new DecryptedContentIntegrityError();
    files.push({ path: p.file.path, bytes });
  }
  return { files, discarded };
}
