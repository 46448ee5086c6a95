import { describe, expect, it } from "vitest";
import { INVALID_ANSWER_MESSAGE, readAnswer, type Shape } from "@/api/answer";
import { ManifestVersionShape, ObjectVersionShape, StoredObjectShape, VaultRecordShape } from "./vault-server";

describe("vault answers", () => {
  it.each<[string, Shape, unknown]>([
    ["a vault as a list", VaultRecordShape, [{ phraseVerifierBase64: "v" }]],
    ["a vault without its verifier", VaultRecordShape, { encryptedManifestBase64: "m", manifestVersion: 1 }],
    ["a vault whose verifier is not text", VaultRecordShape, { phraseVerifierBase64: 5 }],
    ["no vault", VaultRecordShape, null],
    ["a note without its bytes", StoredObjectShape, { version: 2 }],
    ["a note whose version is text", StoredObjectShape, { encryptedContentBase64: "b", version: "2" }],
    ["a note whose version is a fraction", StoredObjectShape, { encryptedContentBase64: "b", version: 1.5 }],
    ["a written note without its version", ObjectVersionShape, { ok: true }],
    ["a written note whose version is negative", ObjectVersionShape, { version: -1 }],
    ["a published manifest as text", ManifestVersionShape, "3"],
    ["a published manifest without its version", ManifestVersionShape, { version: 3 }],
  ])("%s fails as the request, in the transport's words", (_name, shape, answer) => {
    expect(() => readAnswer(shape, answer)).toThrow(INVALID_ANSWER_MESSAGE);
  });

  it.each([
    ["as sent", { phraseVerifierBase64: "v", encryptedManifestBase64: "m", manifestVersion: 3 }, { phraseVerifierBase64: "v", encryptedManifestBase64: "m", manifestVersion: 3 }],
    ["nothing published", { phraseVerifierBase64: "v" }, { phraseVerifierBase64: "v", encryptedManifestBase64: null, manifestVersion: 0 }],
    ["an empty manifest", { phraseVerifierBase64: "v", encryptedManifestBase64: "", manifestVersion: 2 }, { phraseVerifierBase64: "v", encryptedManifestBase64: null, manifestVersion: 2 }],
    [
      "mistyped manifest and version",
      { phraseVerifierBase64: "v", encryptedManifestBase64: { b: 1 }, manifestVersion: "4", extra: true },
      { phraseVerifierBase64: "v", encryptedManifestBase64: null, manifestVersion: 0 },
    ],
  ])("a vault record %s", (_name, answer, record) => {
    expect(readAnswer(VaultRecordShape, answer)).toEqual(record);
  });

  it("keeps only what a note's answers hold for the sync", () => {
    expect(readAnswer(StoredObjectShape, { encryptedContentBase64: "b", version: 0, objectRef: "x" })).toEqual({ encryptedContentBase64: "b", version: 0 });
    expect(readAnswer(ManifestVersionShape, { manifestVersion: 7, entries: [] })).toEqual({ manifestVersion: 7 });
  });
});
