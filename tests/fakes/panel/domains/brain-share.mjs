// Brain share: devices, links between consultancies, shared folders and their snapshots.

export const ROUTES = [
  ["brainShareDevices", "GET", "/api/admin/brain-share/devices", "devices"],
  ["registerBrainShareDevice", "POST", "/api/admin/brain-share/devices"],
  ["revokeBrainShareDevice", "POST", "/api/admin/brain-share/devices/:deviceId/revoke"],
  ["brainShareLinks", "GET", "/api/admin/brain-share/links", "links"],
  ["proposeBrainShareLink", "POST", "/api/admin/brain-share/links"],
  ["acceptBrainShareLink", "POST", "/api/admin/brain-share/links/:linkId/accept"],
  ["revokeBrainShareLink", "POST", "/api/admin/brain-share/links/:linkId/revoke"],
  ["brainShareRecipients", "GET", "/api/admin/brain-share/recipients", "recipients"],
  ["createBrainShareFolder", "POST", "/api/admin/brain-share/folders"],
  ["brainShareFolderRecipientDevices", "GET", "/api/admin/brain-share/folders/:folderId/recipient-devices", "devices"],
  ["createBrainShareSnapshot", "POST", "/api/admin/brain-share/folders/:folderId/snapshots"],
  ["brainShareFolders", "GET", "/api/admin/brain-share/folders", "folders"],
  ["revokeBrainShareFolder", "POST", "/api/admin/brain-share/folders/:folderId/revoke"],
  ["brainShareInbox", "GET", "/api/admin/brain-share/inbox", "envelopes"],
  ["brainShareSnapshotManifest", "GET", "/api/admin/brain-share/snapshots/:snapshotId/manifest"],
  ["brainShareSnapshotBlobs", "GET", "/api/admin/brain-share/snapshots/:snapshotId/blobs", "blobs"],
  ["brainShareBlob", "GET", "/api/admin/brain-share/blobs/:blobId"],
  ["ackBrainShareEnvelope", "POST", "/api/admin/brain-share/envelopes/:envelopeId/ack"],
];

export const FIXTURES = {
  brainShareDevices: {
    devices: [{ id: "dev-1", deviceLabel: "Notebook", fingerprint: "ab:cd", status: "active", createdAt: "2026-10-01T00:00:00Z", revokedAt: null, publicKeyJwk: { kty: "EC" } }],
  },
  brainShareLinks: {
    links: [{ id: "lnk-1", direction: "outgoing", counterpartyName: "Boreal", status: "accepted", createdAt: "2026-10-02T00:00:00Z", acceptedAt: "2026-10-03T00:00:00Z", revokedAt: null, secret: "x" }],
  },
  brainShareFolders: {
    folders: [{ id: "fol-1", direction: "incoming", counterpartyName: "Boreal", status: "active", createdAt: "2026-10-04T00:00:00Z", revokedAt: null, keys: [] }],
  },
};
