// Brain share: devices, links between consultancies, shared folders and their snapshots.
import { seg } from "./query";
import { get, pick, pickMapped, post, type Body } from "./request";

const S = "/api/admin/brain-share";

export const toBrainShareDevice = (r: Record<string, unknown>) => ({
  id: r.id,
  deviceLabel: r.deviceLabel,
  fingerprint: r.fingerprint,
  status: r.status,
  createdAt: r.createdAt,
  revokedAt: r.revokedAt,
});

export const toBrainShareLink = (r: Record<string, unknown>) => ({
  id: r.id,
  direction: r.direction,
  counterpartyName: r.counterpartyName,
  status: r.status,
  createdAt: r.createdAt,
  acceptedAt: r.acceptedAt,
  revokedAt: r.revokedAt,
});

export const toBrainShareFolder = (r: Record<string, unknown>) => ({
  id: r.id,
  direction: r.direction,
  counterpartyName: r.counterpartyName,
  status: r.status,
  createdAt: r.createdAt,
  revokedAt: r.revokedAt,
});

export const brainShareApi = {
  brainShareDevices: () => pickMapped(get(`${S}/devices`), "devices", toBrainShareDevice),
  registerBrainShareDevice: (body: { deviceLabel: string; publicKeyJwk: unknown; [key: string]: unknown }) =>
    post(`${S}/devices`, body),
  revokeBrainShareDevice: (deviceId: string) => post(`${S}/devices/${seg(deviceId)}/revoke`),
  brainShareLinks: () => pickMapped(get(`${S}/links`), "links", toBrainShareLink),
  proposeBrainShareLink: (body: { recipientConsultancySlug: string; [key: string]: unknown }) => post(`${S}/links`, body),
  acceptBrainShareLink: (linkId: string) => post(`${S}/links/${seg(linkId)}/accept`),
  revokeBrainShareLink: (linkId: string) => post(`${S}/links/${seg(linkId)}/revoke`),
  brainShareRecipients: <T = unknown[]>() => pick<T>(get(`${S}/recipients`), "recipients"),
  createBrainShareFolder: (body: Body) => post(`${S}/folders`, body),
  brainShareFolderRecipientDevices: <T = unknown[]>(folderId: string) =>
    pick<T>(get(`${S}/folders/${seg(folderId)}/recipient-devices`), "devices"),
  createBrainShareSnapshot: (folderId: string, body: Body) => post(`${S}/folders/${seg(folderId)}/snapshots`, body),
  brainShareFolders: () => pickMapped(get(`${S}/folders`), "folders", toBrainShareFolder),
  revokeBrainShareFolder: (folderId: string) => post(`${S}/folders/${seg(folderId)}/revoke`),
  brainShareInbox: <T = unknown[]>() => pick<T>(get(`${S}/inbox`), "envelopes"),
  brainShareSnapshotManifest: (snapshotId: string) => get(`${S}/snapshots/${seg(snapshotId)}/manifest`),
  brainShareSnapshotBlobs: <T = unknown[]>(snapshotId: string) => pick<T>(get(`${S}/snapshots/${seg(snapshotId)}/blobs`), "blobs"),
  brainShareBlob: (blobId: string) => get(`${S}/blobs/${seg(blobId)}`),
  ackBrainShareEnvelope: (envelopeId: string) => post(`${S}/envelopes/${seg(envelopeId)}/ack`),
};
