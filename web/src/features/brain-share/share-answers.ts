// The share's panel answers as this screen reads them. The lists the sections draw keep the rows
// they can read and count the others; what a send or a download cannot go on without (an id to
// store a key under, a key to encrypt for, a snapshot's blobs) is required, or the request fails.
import { flag, id, num, object, oneOf, rowsOf, text, v, type Read } from "@/api/answer";

// A P-256 public key as JWK, kept whole for the key import; without its coordinates nothing can
// be encrypted for it.
const publicKey = () =>
  v.pipe(
    v.looseObject({ kty: v.string(), crv: v.string(), x: v.string(), y: v.string() }),
    v.transform((jwk): JsonWebKey => jwk),
  );

// A Base64 payload a row cannot be opened without: present and not blank, as an id.
const payload = id;

const Device = object({ id: id(), deviceLabel: text(), fingerprint: text(), status: text(), createdAt: text(), revokedAt: text() });
export type ShareDevice = Read<typeof Device>;
export const DevicesAnswer = rowsOf(Device);

// What a write that made something answers: its id, which the page goes on with.
export const CreatedAnswer = object({ id: id() });

const Link = object({
  id: id(),
  direction: text(),
  counterpartyName: text(),
  status: text(),
  createdAt: text(),
  acceptedAt: text(),
  revokedAt: text(),
});
export type ShareLink = Read<typeof Link>;
export const LinksAnswer = rowsOf(Link);

const Recipient = object({
  userId: id(),
  displayName: text(),
  consultancyId: text(),
  consultancyName: text(),
  sameConsultancy: flag(),
  deviceCount: num(),
});
export type Recipient = Read<typeof Recipient>;
export const RecipientsAnswer = rowsOf(Recipient);

// The sentence of a row depends on its direction: another one reads as absent.
const Folder = object({
  id: id(),
  direction: oneOf(["sent", "received"]),
  counterpartyName: text(),
  status: text(),
  createdAt: text(),
  revokedAt: text(),
});
export type SharedFolder = Read<typeof Folder>;
export const FoldersAnswer = rowsOf(Folder);

const Envelope = object({
  envelopeId: id(),
  snapshotId: id(),
  recipientDeviceId: id(),
  encryptedFolderKey: payload(),
  ephemeralPublicKeyJwk: publicKey(),
  sender: text(),
});
export type InboxEnvelope = Read<typeof Envelope>;
export const InboxAnswer = rowsOf(Envelope);

// A device without a usable key gets no envelope and is counted; a list of only such devices is
// no answer about the recipient at all, so it fails rather than read as "no device left".
export const RecipientDevicesAnswer = v.pipe(
  rowsOf(object({ id: id(), publicKeyJwk: publicKey() })),
  v.check(({ rows, leftOut }) => rows.length > 0 || leftOut === 0),
);

export const SnapshotManifestAnswer = object({ encryptedManifest: payload() });

// Every blob of a snapshot takes part in its pairing with the manifest: one that cannot be read
// fails the list, so no inconsistency is hidden by leaving it out.
export const SnapshotBlobsAnswer = v.array(object({ id: id(), clientBlobRef: id() }));

// Absent content or hash fails the hash comparison, the download's own check.
export const BlobAnswer = object({ encryptedContent: text(), contentSha256: text() });
