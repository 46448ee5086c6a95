// The send and receive flows against a small in-memory server holding what a snapshot upload
// carries, so a folder goes out from one device and comes back on another.
import { describe, expect, it } from "vitest";
import { INVALID_ANSWER_MESSAGE } from "@/api/answer";
import { ApiError } from "@/api/errors";
import { fromBase64, toBase64, utf8Bytes, utf8Text } from "@/domain/brain-vault/payload";
import { downloadFolder, previewEnvelope, type InboxEnvelope, type ReceiveApi } from "./receive-folder";
import { NO_RECIPIENT_DEVICE, sendBatch, type SendApi } from "./send-folder";
import { newDeviceKeyPair, type DeviceKeyPair } from "./share-crypto";
import { NO_ELIGIBLE_FILE, queueEntry } from "./share-rules";

interface Snapshot {
  body: Record<string, unknown>;
  blobs: { id: string; clientBlobRef: string; encryptedContent: string; contentSha256: string }[];
}

function stubServer(devices: { id: string; keys: DeviceKeyPair }[]) {
  const calls: string[] = [];
  const snapshots: Snapshot[] = [];
  let failNextSnapshot: ApiError | null = null;
  const api: SendApi & ReceiveApi = {
    async createBrainShareFolder(body) {
      calls.push(`folder ${body.recipientUserId}`);
      return { id: `fold-${calls.length}` };
    },
    async brainShareFolderRecipientDevices() {
      return devices.map((d) => ({ id: d.id, publicKeyJwk: d.keys.publicKeyJwk }));
    },
    async createBrainShareSnapshot(folderId, body) {
      calls.push(`snapshot ${folderId}`);
      if (failNextSnapshot) {
        const failure = failNextSnapshot;
        failNextSnapshot = null;
        throw failure;
      }
      const blobs = (body.blobs as Record<string, string>[]).map((b, i) => ({
        id: `blob-${snapshots.length}-${i}`,
        clientBlobRef: b.clientBlobRef,
        encryptedContent: b.encryptedContent,
        contentSha256: b.contentSha256,
      }));
      snapshots.push({ body, blobs });
      return { id: `snap-${snapshots.length - 1}` };
    },
    async brainShareSnapshotManifest(snapshotId) {
      return { encryptedManifest: snapshots[Number(snapshotId.slice(5))].body.encryptedManifest };
    },
    async brainShareSnapshotBlobs(snapshotId) {
      return snapshots[Number(snapshotId.slice(5))].blobs.map(({ id, clientBlobRef }) => ({ id, clientBlobRef }));
    },
    async brainShareBlob(blobId) {
      const blob = snapshots.flatMap((s) => s.blobs).find((b) => b.id === blobId)!;
      return { encryptedContent: blob.encryptedContent, contentSha256: blob.contentSha256 };
    },
  };
  const envelope = (snapshot: number, deviceId: string): InboxEnvelope => {
    const e = (snapshots[snapshot].body.envelopes as Record<string, unknown>[]).find((x) => x.recipientDeviceId === deviceId)!;
    return { envelopeId: `env-${snapshot}`, snapshotId: `snap-${snapshot}`, sender: "Ana Lima", ...(e as object) } as InboxEnvelope;
  };
  return { api, calls, snapshots, envelope, failSnapshotWith: (e: ApiError) => (failNextSnapshot = e) };
}

const text = (relativePath: string, content: string) => ({ relativePath, sizeBytes: utf8Bytes(content).length, source: utf8Bytes(content) });
const readBytes = async (bytes: Uint8Array) => bytes;

describe("a folder sent to a colleague with two devices", () => {
  it("opens on either device, with every file as it was sent and the discarded ones left out", async () => {
    const devices = [
      { id: "dev-a", keys: await newDeviceKeyPair() },
      { id: "dev-b", keys: await newDeviceKeyPair() },
    ];
    const server = stubServer(devices);
    const entry = queueEntry(1, [text("Notas/a.md", "# Plano\n"), text("Notas/loja/b.md", "olá"), text("Notas/logo.svg", "<svg/>")]);
    const progress: string[] = [];
    const results = await sendBatch([entry], { api: server.api, recipientUserId: "user-carla", sendingDeviceId: "dev-ana", readBytes }, (p) =>
      progress.push(`${p.step}:${p.encrypted}`),
    );
    expect(results).toEqual([{ kind: "sent", entryId: "pasta-1", folderName: "Notas", files: 2 }]);
    expect(progress).toEqual(["criar-pasta:0", "buscar-dispositivos:0", "cifrar:0", "cifrar:1", "enviar:2"]);
    const body = server.snapshots[0].body;
    expect(body.createdByDeviceId).toBe("dev-ana");
    expect((body.envelopes as unknown[]).length).toBe(2);
    // Nothing of the folder travels in the clear.
    expect(JSON.stringify(body)).not.toMatch(/Notas|Plano|a\.md/);

    for (const device of devices) {
      const preview = await previewEnvelope(server.envelope(0, device.id), server.api, async (id) => (id === device.id ? device.keys.privateKey : null));
      if (preview.kind !== "ready") throw new Error("not openable");
      expect(preview.manifest.folderName).toBe("Notas");
      expect(preview.manifest.files.map((f) => [f.path, f.clientBlobRef, f.sizeBytes])).toEqual([
        ["a.md", "f0", 8],
        ["loja/b.md", "f1", 4],
      ]);
      const received = await downloadFolder(server.api, "snap-0", preview.folderKey, preview.manifest, () => undefined);
      expect(received.files.map((f) => [f.path, utf8Text(f.bytes)])).toEqual([
        ["a.md", "# Plano\n"],
        ["loja/b.md", "olá"],
      ]);
    }
    const elsewhere = await previewEnvelope(server.envelope(0, "dev-a"), server.api, async () => null);
    expect(elsewhere).toEqual({ kind: "other-device" });
  });

  it("stops at an altered blob before handing anything back", async () => {
    const device = { id: "dev-a", keys: await newDeviceKeyPair() };
    const server = stubServer([device]);
    await sendBatch([queueEntry(1, [text("N/a.md", "um"), text("N/b.md", "dois")])], { api: server.api, recipientUserId: "u", sendingDeviceId: "d", readBytes }, () => undefined);
    const preview = await previewEnvelope(server.envelope(0, "dev-a"), server.api, async () => device.keys.privateKey);
    if (preview.kind !== "ready") throw new Error("not openable");
    const blob = server.snapshots[0].blobs[1];
    const altered = fromBase64(blob.encryptedContent);
    altered[altered.length - 1] ^= 1;
    blob.encryptedContent = toBase64(altered);
    const done: number[] = [];
    await expect(downloadFolder(server.api, "snap-0", preview.folderKey, preview.manifest, (n) => done.push(n))).rejects.toMatchObject({
      name: "BlobCiphertextIntegrityError",
      message: "O conteúdo cifrado baixado não confere com o hash registrado no servidor — download corrompido.",
    });
    expect(done).toEqual([0, 1]);
    // Another file's blob, with its own hash recorded, passes the server's hash but not the manifest's.
    const swapped = server.snapshots[0].blobs[0];
    [blob.encryptedContent, blob.contentSha256] = [swapped.encryptedContent, swapped.contentSha256];
    await expect(downloadFolder(server.api, "snap-0", preview.folderKey, preview.manifest, () => undefined)).rejects.toMatchObject({
      name: "DecryptedContentIntegrityError",
    });
  });

  it("a manifest path that leaves the folder fails the path check before any blob is fetched", async () => {
    const device = { id: "dev-a", keys: await newDeviceKeyPair() };
    const server = stubServer([device]);
    await sendBatch([queueEntry(1, [text("N/a.md", "um")])], { api: server.api, recipientUserId: "u", sendingDeviceId: "d", readBytes }, () => undefined);
    const preview = await previewEnvelope(server.envelope(0, "dev-a"), server.api, async () => device.keys.privateKey);
    if (preview.kind !== "ready") throw new Error("not openable");
    let fetched = 0;
    const counting = { ...server.api, brainShareBlob: async (id: string) => (fetched++, server.api.brainShareBlob(id)) };
    const manifest = { ...preview.manifest, files: [{ ...preview.manifest.files[0], path: "../fora.md" }] };
    await expect(downloadFolder(counting, "snap-0", preview.folderKey, manifest, () => undefined)).rejects.toMatchObject({
      name: "UnsafeRelativePathError",
      message: 'Segmento de caminho proibido: "..".',
    });
    expect(fetched).toBe(0);
  });
});

describe("a batch", () => {
  it("goes on after a failed folder, calls nothing for one without eligible files and flags the plan limit", async () => {
    const server = stubServer([{ id: "dev-a", keys: await newDeviceKeyPair() }]);
    const entries = [
      queueEntry(1, [text("Marca/logo.svg", "x"), text("Marca/manual.pdf", "y")]),
      queueEntry(2, [text("Grande/a.md", "a")]),
      queueEntry(3, [text("Notas/a.md", "b")]),
    ];
    server.failSnapshotWith(new ApiError("Limite do plano.", { status: 402, code: "plan_brain_share_storage_limit_exceeded" }));
    const results = await sendBatch(entries, { api: server.api, recipientUserId: "u", sendingDeviceId: "d", readBytes }, () => undefined);
    expect(results).toEqual([
      { kind: "failed", entryId: "pasta-1", folderName: "Marca", message: NO_ELIGIBLE_FILE, planLimit: false },
      { kind: "failed", entryId: "pasta-2", folderName: "Grande", message: "Limite do plano.", planLimit: true },
      { kind: "sent", entryId: "pasta-3", folderName: "Notas", files: 1 },
    ]);
    expect(server.calls).toEqual(["folder u", "snapshot fold-1", "folder u", "snapshot fold-3"]);
  });

  it("fails a folder whose recipient has no device left", async () => {
    const server = stubServer([]);
    const results = await sendBatch([queueEntry(1, [text("N/a.md", "a")])], { api: server.api, recipientUserId: "u", sendingDeviceId: "d", readBytes }, () => undefined);
    expect(results).toEqual([{ kind: "failed", entryId: "pasta-1", folderName: "N", message: NO_RECIPIENT_DEVICE, planLimit: false }]);
    expect(server.calls).toEqual(["folder u"]);
  });
});

describe("answers the flows cannot go on with", () => {
  const folder = () => queueEntry(1, [text("N/a.md", "a")]);
  const context = (api: SendApi) => ({ api, recipientUserId: "u", sendingDeviceId: "d", readBytes });

  it.each([
    ["a created folder without its id", { createBrainShareFolder: async () => ({ folderPathHash: "x" }) }],
    ["recipient devices that are not a list", { brainShareFolderRecipientDevices: async () => ({ id: "dev-a" }) }],
    ["recipient devices none of which has a usable key", { brainShareFolderRecipientDevices: async () => [{ id: "dev-a" }, { id: "dev-b", publicKeyJwk: "k" }] }],
  ])("%s fails that folder, before anything is uploaded", async (_, change) => {
    const server = stubServer([{ id: "dev-a", keys: await newDeviceKeyPair() }]);
    const results = await sendBatch([folder()], context({ ...server.api, ...change }), () => undefined);
    expect(results).toEqual([{ kind: "failed", entryId: "pasta-1", folderName: "N", message: INVALID_ANSWER_MESSAGE, planLimit: false }]);
    expect(server.snapshots).toEqual([]);
  });

  it("a recipient device without a usable key gets no envelope, and the folder says how many", async () => {
    const device = { id: "dev-a", keys: await newDeviceKeyPair() };
    const server = stubServer([device]);
    const listed = [{ id: "dev-a", publicKeyJwk: device.keys.publicKeyJwk }, { id: "dev-sem-chave" }, { publicKeyJwk: device.keys.publicKeyJwk }];
    const results = await sendBatch([folder()], context({ ...server.api, brainShareFolderRecipientDevices: async () => listed }), () => undefined);
    expect(results).toEqual([{ kind: "sent", entryId: "pasta-1", folderName: "N", files: 1, devicesLeftOut: 2 }]);
    expect((server.snapshots[0].body.envelopes as { recipientDeviceId: string }[]).map((e) => e.recipientDeviceId)).toEqual(["dev-a"]);
  });

  it.each<[string, Partial<ReceiveApi>, "preview" | "download", string]>([
    ["a manifest answer without the manifest", { brainShareSnapshotManifest: async () => ({ manifest: "x" }) }, "preview", INVALID_ANSWER_MESSAGE],
    ["a blob list with a blob it cannot pair", { brainShareSnapshotBlobs: async () => [{ id: "b0" }] }, "download", INVALID_ANSWER_MESSAGE],
    ["a blob list that is not a list", { brainShareSnapshotBlobs: async () => null }, "download", INVALID_ANSWER_MESSAGE],
    [
      "a blob without its hash",
      { brainShareBlob: async () => ({ encryptedContent: "AAAA", contentSha256: 5 }) },
      "download",
      "O conteúdo cifrado baixado não confere com o hash registrado no servidor — download corrompido.",
    ],
  ])("%s stops the %s", async (_, change, stage, message) => {
    const device = { id: "dev-a", keys: await newDeviceKeyPair() };
    const server = stubServer([device]);
    await sendBatch([folder()], context(server.api), () => undefined);
    const api = { ...server.api, ...change };
    const key = async () => device.keys.privateKey;
    if (stage === "preview") return void (await expect(previewEnvelope(server.envelope(0, "dev-a"), api, key)).rejects.toThrow(message));
    const preview = await previewEnvelope(server.envelope(0, "dev-a"), server.api, key);
    if (preview.kind !== "ready") throw new Error("not openable");
    await expect(downloadFolder(api, "snap-0", preview.folderKey, preview.manifest, () => undefined)).rejects.toThrow(message);
  });
});
