import { describe, expect, it } from "vitest";
import { INVALID_ANSWER_MESSAGE, readAnswer } from "@/api/answer";
import {
  BlobAnswer,
  CreatedAnswer,
  DevicesAnswer,
  FoldersAnswer,
  InboxAnswer,
  LinksAnswer,
  RecipientDevicesAnswer,
  RecipientsAnswer,
  SnapshotBlobsAnswer,
  SnapshotManifestAnswer,
} from "./share-answers";

const JWK = { kty: "EC", crv: "P-256", x: "xx", y: "yy" };
const envelope = { envelopeId: "env-1", snapshotId: "snap-1", recipientDeviceId: "dev-1", encryptedFolderKey: "AAAA", ephemeralPublicKeyJwk: JWK, sender: "Ana" };

describe("the share's answers", () => {
  it.each([
    ["devices", DevicesAnswer, [{}, null, "x", undefined]],
    ["links", LinksAnswer, [{ id: "l" }, null]],
    ["recipients", RecipientsAnswer, [{}, 3]],
    ["folders", FoldersAnswer, [{}, null]],
    ["inbox", InboxAnswer, [{ envelopes: [] }, null]],
    ["recipient devices", RecipientDevicesAnswer, [{}, null]],
    ["snapshot blobs", SnapshotBlobsAnswer, [{}, null]],
    ["a created id", CreatedAnswer, [[], null, "fold-1"]],
    ["a snapshot manifest", SnapshotManifestAnswer, [[], null, "AAAA"]],
    ["a blob", BlobAnswer, [[], null, "AAAA"]],
  ] as const)("%s: an answer of another outer shape fails the request", (_, shape, answers) => {
    for (const answer of answers) expect(() => readAnswer(shape, answer), JSON.stringify(answer)).toThrow(INVALID_ANSWER_MESSAGE);
  });

  it.each([
    [
      "a device",
      DevicesAnswer,
      [{ id: "d", deviceLabel: { nome: "x" }, fingerprint: 12, status: ["active"], createdAt: 1, revokedAt: null }],
      { id: "d", deviceLabel: undefined, fingerprint: undefined, status: undefined, createdAt: undefined, revokedAt: undefined },
    ],
    [
      "a link",
      LinksAnswer,
      [{ id: "l", direction: 1, counterpartyName: { a: 1 }, status: null, createdAt: "2026-01-01T00:00:00Z", acceptedAt: {}, revokedAt: [] }],
      { id: "l", direction: undefined, counterpartyName: undefined, status: undefined, createdAt: "2026-01-01T00:00:00Z", acceptedAt: undefined, revokedAt: undefined },
    ],
    [
      "a recipient, its device count given as text",
      RecipientsAnswer,
      [{ userId: "u", displayName: 5, consultancyId: null, consultancyName: {}, sameConsultancy: "sim", deviceCount: "2" }],
      { userId: "u", displayName: undefined, consultancyId: undefined, consultancyName: undefined, sameConsultancy: undefined, deviceCount: undefined },
    ],
    [
      "a folder going another way",
      FoldersAnswer,
      [{ id: "f", direction: "sideways", counterpartyName: "Bruno", status: 2, createdAt: null, revokedAt: null }],
      { id: "f", direction: undefined, counterpartyName: "Bruno", status: undefined, createdAt: undefined, revokedAt: undefined },
    ],
    ["an envelope without its sender's name", InboxAnswer, [{ ...envelope, sender: { name: "Ana" } }], { ...envelope, sender: undefined }],
  ] as const)("%s: a field of another type reads as absent", (_, shape, answer, row) => {
    expect(readAnswer(shape, answer)).toEqual({ rows: [row], leftOut: 0 });
  });

  it.each([
    ["devices", DevicesAnswer, [{ id: "d" }, { id: "" }, { id: 7 }, {}, null]],
    ["links", LinksAnswer, [{ id: "l" }, { id: "  " }, { counterpartyName: "Boreal" }]],
    ["recipients", RecipientsAnswer, [{ userId: "u" }, { id: "u2", displayName: "Sem userId" }]],
    ["folders", FoldersAnswer, [{ id: "f" }, { id: null }, "f2"]],
    [
      "the inbox: an envelope needs everything it is opened with",
      InboxAnswer,
      [
        envelope,
        { ...envelope, envelopeId: undefined },
        { ...envelope, snapshotId: "" },
        { ...envelope, recipientDeviceId: 3 },
        { ...envelope, encryptedFolderKey: null },
        { ...envelope, ephemeralPublicKeyJwk: { kty: "EC" } },
        { ...envelope, ephemeralPublicKeyJwk: "jwk" },
      ],
    ],
    ["recipient devices: a device without a usable key", RecipientDevicesAnswer, [{ id: "d", publicKeyJwk: JWK }, { id: "d2" }, { id: "", publicKeyJwk: JWK }]],
  ] as const)("%s: a row without what it is acted on with is left out and counted", (_, shape, answer) => {
    const { rows, leftOut } = readAnswer(shape, answer);
    expect(rows.length).toBe(1);
    expect(leftOut).toBe(answer.length - 1);
  });

  it("keeps a recipient device's whole key, for its import", () => {
    const key = { ...JWK, ext: true, key_ops: [] };
    expect(readAnswer(RecipientDevicesAnswer, [{ id: "d", publicKeyJwk: key }]).rows).toEqual([{ id: "d", publicKeyJwk: key }]);
  });

  it.each([
    ["recipient devices none of which is readable", RecipientDevicesAnswer, [{ id: "d" }, null]],
    ["a blob list with a blob it cannot pair", SnapshotBlobsAnswer, [{ id: "b0", clientBlobRef: "f0" }, { id: "b1" }]],
    ["a blob list with a null in it", SnapshotBlobsAnswer, [{ id: "b0", clientBlobRef: "f0" }, null]],
    ["a registered device without its id", CreatedAnswer, { deviceLabel: "Notebook" }],
    ["a created folder with a blank id", CreatedAnswer, { id: " " }],
    ["a manifest answer without the manifest", SnapshotManifestAnswer, { encryptedManifest: null }],
  ] as const)("%s fails the request: nothing can go on without it", (_, shape, answer) => {
    expect(() => readAnswer(shape, answer)).toThrow(INVALID_ANSWER_MESSAGE);
  });

  it("reads what is left of a blob as absent, for the download's own hash check to refuse", () => {
    expect(readAnswer(BlobAnswer, { encryptedContent: 5, contentSha256: null })).toEqual({ encryptedContent: undefined, contentSha256: undefined });
    expect(readAnswer(RecipientDevicesAnswer, [])).toEqual({ rows: [], leftOut: 0 });
  });
});
