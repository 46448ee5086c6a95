// Brain share, all in the state: devices per user, links between the signed-in consultancy and
// others (seen from its side), shared folders, their snapshots (the encrypted manifest, the blobs
// and one envelope per recipient device, all opaque here) and each user's inbox of envelopes until
// acknowledged. Links are managed by owners and admins only; a user reaches the users of the own
// consultancy and of consultancies whose link is accepted, checked again at every send.
//
// The plan limit is a failure a test sets (`failOn` on the snapshot route with the code
// `plan_brain_share_storage_limit_exceeded`). The exported controls change what is stored so a
// test can show a tampered or incomplete snapshot, or store a snapshot it made itself.
import { createHash, generateKeyPairSync } from "node:crypto";
import { error, json, notFound } from "../common.mjs";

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

export const PLAN_LIMIT_CODE = "plan_brain_share_storage_limit_exceeded";
const MAX_BLOBS = 500;
const MAX_ENVELOPES = 500;

// Public keys of the seeded devices of other people: real P-256 keys, so a send to them works
// (their private halves are nowhere, as on another person's computer).
const seededPublicKey = () => generateKeyPairSync("ec", { namedCurve: "prime256v1" }).publicKey.export({ format: "jwk" });
const SEEDED_KEYS = { ana: seededPublicKey(), bruno: seededPublicKey(), diego: seededPublicKey(), fabio: seededPublicKey() };

const fingerprintOf = (jwk) =>
  createHash("sha256")
    .update(`${jwk.crv}|${jwk.x}|${jwk.y}`)
    .digest("hex")
    .slice(0, 16)
    .match(/../g)
    .join(":");

// The consultancies other than the signed-in one ("cons-1", from the session domain), their
// users (who never sign in here) and the links as the signed-in consultancy sees them.
export function initialState() {
  const device = (id, userId, deviceLabel, publicKeyJwk, fields = {}) => ({
    id,
    userId,
    deviceLabel,
    fingerprint: fingerprintOf(publicKeyJwk),
    publicKeyJwk,
    status: "active",
    createdAt: "2026-10-01T12:00:00Z",
    revokedAt: null,
    ...fields,
  });
  return {
    brainShareConsultancies: [
      { id: "cons-boreal", name: "Consultoria Boreal", slug: "boreal" },
      { id: "cons-cerrado", name: "Consultoria Cerrado", slug: "cerrado" },
      { id: "cons-delta", name: "Consultoria Delta", slug: "delta" },
      { id: "cons-estuario", name: "Consultoria Estuário", slug: "estuario" },
      { id: "cons-faro", name: "Consultoria Faro", slug: "faro" },
    ],
    brainShareExternalUsers: [
      { id: "user-diego", displayName: "Diego Souza", consultancyId: "cons-boreal" },
      { id: "user-elisa", displayName: "Elisa Prado", consultancyId: "cons-boreal" },
      { id: "user-fabio", displayName: "Fábio Nunes", consultancyId: "cons-cerrado" },
    ],
    brainShareLinks: [
      { id: "lnk-boreal", consultancyId: "cons-boreal", direction: "proposed_by_me", status: "aceito", createdAt: "2026-10-02T12:00:00Z", acceptedAt: "2026-10-03T12:00:00Z", revokedAt: null },
      { id: "lnk-cerrado", consultancyId: "cons-cerrado", direction: "proposed_to_me", status: "proposto", createdAt: "2026-11-10T12:00:00Z", acceptedAt: null, revokedAt: null },
      { id: "lnk-delta", consultancyId: "cons-delta", direction: "proposed_to_me", status: "revogado", createdAt: "2026-09-01T12:00:00Z", acceptedAt: "2026-09-02T12:00:00Z", revokedAt: "2026-09-20T12:00:00Z" },
      { id: "lnk-estuario", consultancyId: "cons-estuario", direction: "proposed_by_me", status: "proposto", createdAt: "2026-11-12T12:00:00Z", acceptedAt: null, revokedAt: null },
    ],
    // Ana's "Notebook" is registered on another computer: its private key is in no test's browser.
    brainShareDevices: [
      { ...device("dev-1", "user-ana", "Notebook", SEEDED_KEYS.ana), fingerprint: "ab:cd", createdAt: "2026-10-01T00:00:00Z" },
      device("dev-bruno", "user-bruno", "Desktop do Bruno", SEEDED_KEYS.bruno),
      device("dev-bruno-old", "user-bruno", "Notebook antigo", SEEDED_KEYS.bruno, { status: "revoked", revokedAt: "2026-10-20T12:00:00Z" }),
      device("dev-diego", "user-diego", "Notebook do Diego", SEEDED_KEYS.diego),
      device("dev-fabio", "user-fabio", "Mac do Fábio", SEEDED_KEYS.fabio),
    ],
    brainShareFolders: [
      { id: "fold-seed-1", senderUserId: "user-ana", recipientUserId: "user-bruno", folderPathHash: "0".repeat(64), status: "active", createdAt: "2026-11-01T12:00:00Z", revokedAt: null },
      { id: "fold-seed-2", senderUserId: "user-diego", recipientUserId: "user-ana", folderPathHash: "1".repeat(64), status: "active", createdAt: "2026-11-02T12:00:00Z", revokedAt: null },
      { id: "fold-seed-3", senderUserId: "user-ana", recipientUserId: "user-diego", folderPathHash: "2".repeat(64), status: "revoked", createdAt: "2026-10-05T12:00:00Z", revokedAt: "2026-10-06T12:00:00Z" },
    ],
    // { id, folderId, encryptedManifest, manifestSizeBytes, createdByDeviceId, createdAt,
    //   blobs: [{ id, clientBlobRef, encryptedContent, contentSizeBytes, contentSha256 }] }
    brainShareSnapshots: [],
    // { envelopeId, snapshotId, recipientUserId, recipientDeviceId, encryptedFolderKey,
    //   ephemeralPublicKeyJwk, sender, acknowledgedAt }
    brainShareEnvelopes: [],
  };
}

const OWN_CONSULTANCY = "cons-1";
const canManage = (who) => who.user.role === "owner" || who.user.role === "admin";
const forbidden = () => error(403, "Só owner/admin da consultoria podem gerenciar vínculos.", "forbidden");
const isObject = (value) => typeof value === "object" && value !== null && !Array.isArray(value);
const isText = (value) => typeof value === "string" && value !== "";

// Everyone a user of the signed-in consultancy may be addressed as: its own users and those of
// the other consultancies, with the one the record belongs to.
function people(state) {
  const own = state.users.filter((u) => u.isActive).map((u) => ({ id: u.id, displayName: u.displayName, consultancyId: OWN_CONSULTANCY }));
  return [...own, ...state.brainShareExternalUsers];
}
const personOf = (state, userId) => people(state).find((p) => p.id === userId);
const consultancyName = (state, id) => (id === OWN_CONSULTANCY ? state.consultancy.name : state.brainShareConsultancies.find((c) => c.id === id)?.name);
const linkAccepted = (state, consultancyId) => state.brainShareLinks.some((l) => l.consultancyId === consultancyId && l.status === "aceito");

// Sender and recipient are in one consultancy, or the other's link with it is accepted.
function reachable(state, who, userId) {
  const person = personOf(state, userId);
  if (!person || person.id === who.user.id) return false;
  return person.consultancyId === OWN_CONSULTANCY || linkAccepted(state, person.consultancyId);
}
const activeDevices = (state, userId) => state.brainShareDevices.filter((d) => d.userId === userId && d.status === "active");

const deviceView = ({ id, deviceLabel, fingerprint, publicKeyJwk, status, createdAt, revokedAt }) => ({ id, deviceLabel, fingerprint, publicKeyJwk, status, createdAt, revokedAt });
const linkView = (state) => ({ id, consultancyId, direction, status, createdAt, acceptedAt, revokedAt }) => ({
  id,
  direction,
  counterpartyName: consultancyName(state, consultancyId),
  status,
  createdAt,
  acceptedAt,
  revokedAt,
});
const folderView = (state, who) => (f) => {
  const sent = f.senderUserId === who.user.id;
  return {
    id: f.id,
    direction: sent ? "sent" : "received",
    counterpartyName: personOf(state, sent ? f.recipientUserId : f.senderUserId)?.displayName ?? "—",
    status: f.status,
    createdAt: f.createdAt,
    revokedAt: f.revokedAt,
  };
};
const envelopeView = ({ envelopeId, snapshotId, recipientDeviceId, encryptedFolderKey, ephemeralPublicKeyJwk, sender }) => ({
  envelopeId,
  snapshotId,
  recipientDeviceId,
  encryptedFolderKey,
  ephemeralPublicKeyJwk,
  sender,
});

// The sender, and whoever holds an envelope of it, may read a snapshot.
function readableSnapshot(state, who, snapshotId) {
  const snapshot = state.brainShareSnapshots.find((s) => s.id === snapshotId);
  if (!snapshot) return null;
  const folder = state.brainShareFolders.find((f) => f.id === snapshot.folderId);
  const addressed = state.brainShareEnvelopes.some((e) => e.snapshotId === snapshotId && e.recipientUserId === who.user.id);
  return addressed || folder?.senderUserId === who.user.id ? snapshot : null;
}

const sha256Hex = (bytes) => createHash("sha256").update(bytes).digest("hex");
const isBase64 = (text) => typeof text === "string" && /^[A-Za-z0-9+/]*={0,2}$/.test(text) && text.length % 4 === 0;

function storeSnapshot(state, newId, folder, senderName, fields) {
  const snapshot = {
    id: newId("snap"),
    folderId: folder.id,
    encryptedManifest: fields.encryptedManifest,
    manifestSizeBytes: fields.manifestSizeBytes,
    createdByDeviceId: fields.createdByDeviceId,
    createdAt: new Date().toISOString(),
    blobs: fields.blobs.map((b) => ({
      id: newId("blob"),
      clientBlobRef: b.clientBlobRef,
      encryptedContent: b.encryptedContent,
      contentSizeBytes: b.contentSizeBytes,
      contentSha256: b.contentSha256,
    })),
  };
  state.brainShareSnapshots.push(snapshot);
  const envelopes = fields.envelopes.map((e) => ({
    envelopeId: newId("env"),
    snapshotId: snapshot.id,
    recipientUserId: folder.recipientUserId,
    recipientDeviceId: e.recipientDeviceId,
    encryptedFolderKey: e.encryptedFolderKey,
    ephemeralPublicKeyJwk: e.ephemeralPublicKeyJwk,
    sender: senderName,
    acknowledgedAt: null,
  }));
  state.brainShareEnvelopes.push(...envelopes);
  return { snapshot, envelopes };
}

// What a snapshot upload must carry; the first fault found, else null.
function snapshotFault(state, who, folder, body) {
  if (!isObject(body)) return "Corpo inválido.";
  const sending = state.brainShareDevices.find((d) => d.id === body.createdByDeviceId);
  if (!sending || sending.userId !== who.user.id || sending.status !== "active") return "Dispositivo de envio inválido ou revogado.";
  if (!isBase64(body.encryptedManifest) || body.encryptedManifest === "") return "Manifesto cifrado inválido.";
  if (!Number.isInteger(body.manifestSizeBytes) || body.manifestSizeBytes <= 0) return "manifestSizeBytes inválido.";
  if (!Array.isArray(body.blobs) || body.blobs.length === 0 || body.blobs.length > MAX_BLOBS) return "Lista de blobs inválida.";
  for (const blob of body.blobs) {
    if (!isObject(blob) || !isText(blob.clientBlobRef) || !isBase64(blob.encryptedContent)) return "Blob inválido.";
    const bytes = Buffer.from(blob.encryptedContent, "base64");
    if (blob.contentSizeBytes !== bytes.length || blob.contentSha256 !== sha256Hex(bytes)) return `Blob ${blob.clientBlobRef} não confere com o tamanho ou o hash informados.`;
  }
  if (!Array.isArray(body.envelopes) || body.envelopes.length === 0 || body.envelopes.length > MAX_ENVELOPES) return "Lista de envelopes inválida.";
  const allowed = new Set(activeDevices(state, folder.recipientUserId).map((d) => d.id));
  for (const envelope of body.envelopes) {
    if (!isObject(envelope) || !allowed.has(envelope.recipientDeviceId)) return "Envelope para um dispositivo que não é do destinatário.";
    if (!isBase64(envelope.encryptedFolderKey) || !isObject(envelope.ephemeralPublicKeyJwk)) return "Envelope inválido.";
  }
  return null;
}

export const HANDLERS = {
  brainShareDevices: ({ state, who }) => json(200, { devices: state.brainShareDevices.filter((d) => d.userId === who.user.id).map(deviceView) }),
  registerBrainShareDevice: ({ state, who, body, newId }) => {
    const label = typeof body?.deviceLabel === "string" ? body.deviceLabel.trim() : "";
    if ([...label].length < 3 || [...label].length > 100) return error(400, "O rótulo precisa ter entre 3 e 100 caracteres.", "invalid_device_label");
    const jwk = body?.publicKeyJwk;
    if (!isObject(jwk) || jwk.kty !== "EC" || jwk.crv !== "P-256" || !isText(jwk.x) || !isText(jwk.y) || "d" in jwk) {
      return error(400, "Chave pública inválida.", "invalid_public_key");
    }
    const device = {
      id: newId("dev"),
      userId: who.user.id,
      deviceLabel: label,
      fingerprint: fingerprintOf(jwk),
      publicKeyJwk: { kty: jwk.kty, crv: jwk.crv, x: jwk.x, y: jwk.y },
      status: "active",
      createdAt: new Date().toISOString(),
      revokedAt: null,
    };
    state.brainShareDevices.push(device);
    return json(201, deviceView(device));
  },
  revokeBrainShareDevice: ({ state, who, params }) => {
    const device = state.brainShareDevices.find((d) => d.id === params.deviceId && d.userId === who.user.id);
    if (!device) return notFound("Dispositivo não encontrado.");
    if (device.status === "active") Object.assign(device, { status: "revoked", revokedAt: new Date().toISOString() });
    return json(200, deviceView(device));
  },

  brainShareLinks: ({ state }) => json(200, { links: state.brainShareLinks.map(linkView(state)) }),
  proposeBrainShareLink: ({ state, who, body, newId }) => {
    if (!canManage(who)) return forbidden();
    const slug = typeof body?.recipientConsultancySlug === "string" ? body.recipientConsultancySlug.trim() : "";
    if (slug === state.consultancy.slug) return error(400, "Não é possível criar um vínculo com a própria consultoria.", "invalid_link_target");
    const target = state.brainShareConsultancies.find((c) => c.slug === slug);
    if (!target) return error(404, "Consultoria não encontrada.", "consultancy_not_found");
    const existing = state.brainShareLinks.find((l) => l.consultancyId === target.id);
    if (existing?.status === "revogado") return error(409, "Este vínculo foi revogado e não pode ser proposto de novo.", "link_revoked");
    if (existing) return error(409, "Já existe um vínculo com esta consultoria.", "link_exists");
    const link = { id: newId("lnk"), consultancyId: target.id, direction: "proposed_by_me", status: "proposto", createdAt: new Date().toISOString(), acceptedAt: null, revokedAt: null };
    state.brainShareLinks.push(link);
    return json(201, linkView(state)(link));
  },
  acceptBrainShareLink: ({ state, who, params }) => {
    if (!canManage(who)) return forbidden();
    const link = state.brainShareLinks.find((l) => l.id === params.linkId);
    if (!link) return notFound("Vínculo não encontrado.");
    if (link.direction !== "proposed_to_me" || link.status !== "proposto") return error(409, "Este vínculo não pode ser aceito.", "link_not_acceptable");
    Object.assign(link, { status: "aceito", acceptedAt: new Date().toISOString() });
    return json(200, linkView(state)(link));
  },
  revokeBrainShareLink: ({ state, who, params }) => {
    if (!canManage(who)) return forbidden();
    const link = state.brainShareLinks.find((l) => l.id === params.linkId);
    if (!link) return notFound("Vínculo não encontrado.");
    if (link.status === "revogado") return error(409, "Este vínculo já foi revogado.", "link_revoked");
    Object.assign(link, { status: "revogado", revokedAt: new Date().toISOString() });
    return json(200, linkView(state)(link));
  },

  brainShareRecipients: ({ state, who }) =>
    json(200, {
      recipients: people(state)
        .filter((p) => reachable(state, who, p.id))
        .map((p) => ({
          userId: p.id,
          displayName: p.displayName,
          consultancyId: p.consultancyId,
          consultancyName: consultancyName(state, p.consultancyId),
          sameConsultancy: p.consultancyId === OWN_CONSULTANCY,
          deviceCount: activeDevices(state, p.id).length,
        })),
    }),

  // Every send asks for its folder again: found by sender, recipient and path hash, or made.
  createBrainShareFolder: ({ state, who, body, newId }) => {
    if (!isObject(body) || !/^[0-9a-f]{64}$/.test(String(body.folderPathHash))) return error(400, "folderPathHash inválido.", "invalid_folder_hash");
    if (!reachable(state, who, body.recipientUserId)) return error(403, "Sem vínculo aceito com a consultoria do destinatário.", "brain_share_recipient_not_allowed");
    const existing = state.brainShareFolders.find((f) => f.senderUserId === who.user.id && f.recipientUserId === body.recipientUserId && f.folderPathHash === body.folderPathHash);
    if (existing?.status === "revoked") return error(409, "Esta pasta foi revogada; envios novos dela não passam.", "brain_share_folder_revoked");
    if (existing) return json(200, { id: existing.id });
    const folder = {
      id: newId("fold"),
      senderUserId: who.user.id,
      recipientUserId: body.recipientUserId,
      folderPathHash: body.folderPathHash,
      status: "active",
      createdAt: new Date().toISOString(),
      revokedAt: null,
    };
    state.brainShareFolders.push(folder);
    return json(201, { id: folder.id });
  },
  brainShareFolderRecipientDevices: ({ state, who, params }) => {
    const folder = state.brainShareFolders.find((f) => f.id === params.folderId && f.senderUserId === who.user.id);
    if (!folder) return notFound("Pasta não encontrada.");
    return json(200, { devices: activeDevices(state, folder.recipientUserId).map((d) => ({ id: d.id, publicKeyJwk: d.publicKeyJwk })) });
  },
  createBrainShareSnapshot: ({ state, who, params, body, newId }) => {
    const folder = state.brainShareFolders.find((f) => f.id === params.folderId && f.senderUserId === who.user.id);
    if (!folder) return notFound("Pasta não encontrada.");
    if (folder.status !== "active") return error(409, "Esta pasta foi revogada; envios novos dela não passam.", "brain_share_folder_revoked");
    if (!reachable(state, who, folder.recipientUserId)) return error(403, "Sem vínculo aceito com a consultoria do destinatário.", "brain_share_recipient_not_allowed");
    const fault = snapshotFault(state, who, folder, body);
    if (fault) return error(400, fault, "invalid_snapshot");
    const { snapshot, envelopes } = storeSnapshot(state, newId, folder, who.user.displayName, body);
    return json(201, { id: snapshot.id, blobCount: snapshot.blobs.length, envelopeCount: envelopes.length });
  },

  brainShareFolders: ({ state, who }) =>
    json(200, {
      folders: state.brainShareFolders.filter((f) => f.senderUserId === who.user.id || f.recipientUserId === who.user.id).map(folderView(state, who)),
    }),
  revokeBrainShareFolder: ({ state, who, params }) => {
    const folder = state.brainShareFolders.find((f) => f.id === params.folderId && (f.senderUserId === who.user.id || f.recipientUserId === who.user.id));
    if (!folder) return notFound("Pasta não encontrada.");
    if (folder.senderUserId !== who.user.id) return error(403, "Só quem enviou pode revogar esta pasta.", "forbidden");
    if (folder.status === "active") Object.assign(folder, { status: "revoked", revokedAt: new Date().toISOString() });
    return json(200, folderView(state, who)(folder));
  },

  brainShareInbox: ({ state, who }) =>
    json(200, { envelopes: state.brainShareEnvelopes.filter((e) => e.recipientUserId === who.user.id && !e.acknowledgedAt).map(envelopeView) }),
  brainShareSnapshotManifest: ({ state, who, params }) => {
    const snapshot = readableSnapshot(state, who, params.snapshotId);
    return snapshot ? json(200, { encryptedManifest: snapshot.encryptedManifest, manifestSizeBytes: snapshot.manifestSizeBytes }) : notFound("Snapshot não encontrado.");
  },
  brainShareSnapshotBlobs: ({ state, who, params }) => {
    const snapshot = readableSnapshot(state, who, params.snapshotId);
    if (!snapshot) return notFound("Snapshot não encontrado.");
    return json(200, { blobs: snapshot.blobs.map(({ id, clientBlobRef, contentSizeBytes, contentSha256 }) => ({ id, clientBlobRef, contentSizeBytes, contentSha256 })) });
  },
  brainShareBlob: ({ state, who, params }) => {
    const snapshot = state.brainShareSnapshots.find((s) => s.blobs.some((b) => b.id === params.blobId));
    const blob = snapshot && readableSnapshot(state, who, snapshot.id) ? snapshot.blobs.find((b) => b.id === params.blobId) : null;
    return blob ? json(200, { ...blob }) : notFound("Blob não encontrado.");
  },
  ackBrainShareEnvelope: ({ state, who, params }) => {
    const envelope = state.brainShareEnvelopes.find((e) => e.envelopeId === params.envelopeId && e.recipientUserId === who.user.id);
    if (!envelope) return notFound("Envelope não encontrado.");
    envelope.acknowledgedAt ??= new Date().toISOString();
    return json(200, { ok: true });
  },
};

// Test controls.

const snapshotById = (state, snapshotId) => {
  const snapshot = state.brainShareSnapshots.find((s) => s.id === snapshotId);
  if (!snapshot) throw new Error(`stand-in panel: no Brain share snapshot ${snapshotId}`);
  return snapshot;
};
const blobByRef = (snapshot, ref) => {
  const blob = snapshot.blobs.find((b) => b.clientBlobRef === ref);
  if (!blob) throw new Error(`stand-in panel: snapshot ${snapshot.id} has no blob ${ref}`);
  return blob;
};

// Flips a bit of the blob's stored bytes and leaves its recorded hash as it was.
export function alterBrainShareBlob(state, snapshotId, clientBlobRef) {
  const blob = blobByRef(snapshotById(state, snapshotId), clientBlobRef);
  const bytes = Buffer.from(blob.encryptedContent, "base64");
  bytes[bytes.length - 1] ^= 1;
  blob.encryptedContent = bytes.toString("base64");
}

// A second blob with the same reference.
export function repeatBrainShareBlobRef(state, snapshotId, clientBlobRef) {
  const snapshot = snapshotById(state, snapshotId);
  snapshot.blobs.push({ ...blobByRef(snapshot, clientBlobRef), id: `blob-${state.nextId++}` });
}

export function dropBrainShareBlobRef(state, snapshotId, clientBlobRef) {
  const snapshot = snapshotById(state, snapshotId);
  snapshot.blobs = snapshot.blobs.filter((b) => b.clientBlobRef !== clientBlobRef);
}

// Stores a snapshot the test made itself (an invalid manifest, a hostile path, only discarded
// files), with its folder, as if `senderUserId` had sent it; unchecked. Answers the snapshot's
// and the envelopes' ids.
export function storeBrainShareSnapshot(state, { senderUserId, recipientUserId, encryptedManifest, blobs = [], envelopes }) {
  const newId = (prefix) => `${prefix}-${state.nextId++}`;
  const folder = {
    id: newId("fold"),
    senderUserId,
    recipientUserId,
    folderPathHash: sha256Hex(newId("hash")),
    status: "active",
    createdAt: new Date().toISOString(),
    revokedAt: null,
  };
  state.brainShareFolders.push(folder);
  const sender = personOf(state, senderUserId)?.displayName ?? senderUserId;
  const manifestSizeBytes = Buffer.from(encryptedManifest, "base64").length;
  const { snapshot, envelopes: stored } = storeSnapshot(state, newId, folder, sender, { encryptedManifest, manifestSizeBytes, createdByDeviceId: null, blobs, envelopes });
  return { snapshotId: snapshot.id, envelopeIds: stored.map((e) => e.envelopeId) };
}

// The domain's part of the state, typed for the tests.
export const brainShareState = (state) => state;
