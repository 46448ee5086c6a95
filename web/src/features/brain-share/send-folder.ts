// Sending the queue: one folder after another, each created (or found again) on the server, its
// files encrypted one by one with a fresh folder key, that key wrapped for every device of the
// recipient, and the whole snapshot sent at once. A folder that fails leaves the next to be tried.
import { readAnswer } from "@/api/answer";
import { toApiError } from "@/api/errors";
import { encryptVaultPayload, sha256Hex, toBase64, utf8Bytes } from "@/domain/brain-vault/payload";
import type { FolderManifest, ManifestFile } from "./manifest";
import { CreatedAnswer, RecipientDevicesAnswer } from "./share-answers";
import { folderPathHash, newFolderKey, wrapFolderKey } from "./share-crypto";
import { MAX_RECIPIENT_DEVICES, PLAN_LIMIT_CODE, type QueueEntry, type SendProgress, type SendResult, type SendStep } from "./share-rules";

export interface SendApi {
  createBrainShareFolder(body: { recipientUserId: string; folderPathHash: string }): Promise<unknown>;
  brainShareFolderRecipientDevices(folderId: string): Promise<unknown>;
  createBrainShareSnapshot(folderId: string, body: Record<string, unknown>): Promise<unknown>;
}

export interface SendContext<Source> {
  api: SendApi;
  recipientUserId: string;
  sendingDeviceId: string;
  readBytes(source: Source): Promise<Uint8Array>;
}

export const NO_RECIPIENT_DEVICE =
  "O destinatário revogou todos os dispositivos entre a listagem e agora — não há chave pública pra cifrar o envelope. Peça pra ele registrar um dispositivo e tente de novo.";

export interface SentFolder {
  files: number;
  // Devices of the recipient the server listed without a usable key: they get no envelope.
  devicesLeftOut: number;
}

export async function sendFolder<Source>(
  entry: QueueEntry<Source>,
  ctx: SendContext<Source>,
  report: (step: SendStep, encrypted: number) => void,
): Promise<SentFolder> {
  const folderName = entry.folderName ?? "";
  report("criar-pasta", 0);
  const created = await ctx.api.createBrainShareFolder({ recipientUserId: ctx.recipientUserId, folderPathHash: folderPathHash(folderName) });
  const { id: folderId } = readAnswer(CreatedAnswer, created);

  report("buscar-dispositivos", 0);
  const { rows: devices, leftOut } = readAnswer(RecipientDevicesAnswer, await ctx.api.brainShareFolderRecipientDevices(folderId));
  if (devices.length === 0) throw new Error(NO_RECIPIENT_DEVICE);
  if (devices.length > MAX_RECIPIENT_DEVICES) throw new Error(`O destinatário tem ${devices.length} dispositivos; o limite por envio é 500.`);

  const folderKey = await newFolderKey();
  const blobs: Record<string, unknown>[] = [];
  const files: ManifestFile[] = [];
  for (const [index, file] of entry.kept.entries()) {
    report("cifrar", index);
    const bytes = await ctx.readBytes(file.source);
    const payload = await encryptVaultPayload(folderKey, bytes);
    const clientBlobRef = `f${index}`;
    blobs.push({ clientBlobRef, encryptedContent: toBase64(payload), contentSizeBytes: payload.length, contentSha256: sha256Hex(payload) });
    files.push({ path: file.path, sizeBytes: bytes.length, sha256: sha256Hex(bytes), clientBlobRef });
  }
  const manifest: FolderManifest = { version: 1, folderName, createdAt: new Date().toISOString(), files };
  const encryptedManifest = await encryptVaultPayload(folderKey, utf8Bytes(JSON.stringify(manifest)));
  const envelopes = [];
  for (const device of devices) {
    const wrapped = await wrapFolderKey(folderKey, device.publicKeyJwk);
    envelopes.push({ recipientDeviceId: device.id, encryptedFolderKey: toBase64(wrapped.encryptedFolderKey), ephemeralPublicKeyJwk: wrapped.ephemeralPublicKeyJwk });
  }

  report("enviar", files.length);
  await ctx.api.createBrainShareSnapshot(folderId, {
    encryptedManifest: toBase64(encryptedManifest),
    manifestSizeBytes: encryptedManifest.length,
    createdByDeviceId: ctx.sendingDeviceId,
    blobs,
    envelopes,
  });
  return { files: files.length, devicesLeftOut: leftOut };
}

// Strictly one folder at a time, in the queue's order.
export async function sendBatch<Source>(
  entries: readonly QueueEntry<Source>[],
  ctx: SendContext<Source>,
  onProgress: (progress: SendProgress) => void,
): Promise<SendResult[]> {
  const results: SendResult[] = [];
  for (const [i, entry] of entries.entries()) {
    const base = { entryId: entry.id, folderName: entry.folderName };
    if (entry.error !== null) {
      results.push({ kind: "failed", ...base, message: entry.error, planLimit: false });
      continue;
    }
    try {
      const sent = await sendFolder(entry, ctx, (step, encrypted) =>
        onProgress({ index: i + 1, count: entries.length, folderName: entry.folderName, step, encrypted, total: entry.kept.length }),
      );
      results.push({ kind: "sent", ...base, files: sent.files, ...(sent.devicesLeftOut > 0 && { devicesLeftOut: sent.devicesLeftOut }) });
    } catch (error) {
      const failure = toApiError(error);
      results.push({ kind: "failed", ...base, message: failure.message, planLimit: failure.code === PLAN_LIMIT_CODE });
    }
  }
  return results;
}
