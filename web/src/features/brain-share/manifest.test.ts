import { describe, expect, it } from "vitest";
import { BrainShareManifestParseError, pairBlobs, parseManifest, SnapshotIntegrityError, type ManifestFile } from "./manifest";

const file = { path: "a.md", sizeBytes: 3, sha256: "ab", clientBlobRef: "f0" };
const manifest = (patch: Record<string, unknown>) => JSON.stringify({ version: 1, folderName: "Notas", createdAt: "2026-12-01T10:00:00Z", files: [file], ...patch });

const thrown = (run: () => unknown) => {
  try {
    run();
  } catch (error) {
    return error;
  }
  throw new Error("nothing thrown");
};

describe("parseManifest", () => {
  it("reads a valid manifest", () => {
    expect(parseManifest(manifest({}))).toEqual({ version: 1, folderName: "Notas", createdAt: "2026-12-01T10:00:00Z", files: [file] });
    expect(parseManifest(manifest({ files: [] })).files).toEqual([]);
  });

  it.each([
    ["not JSON", "{", "Manifesto não é um JSON válido."],
    ["a list", "[]", "Manifesto precisa ser um objeto."],
    ["null", "null", "Manifesto precisa ser um objeto."],
    ["version 2", manifest({ version: 2 }), "Versão de manifesto não suportada: 2."],
    ["version as text", manifest({ version: "1" }), "Versão de manifesto não suportada: 1."],
    ["no version", manifest({ version: undefined }), "Versão de manifesto não suportada: undefined."],
    ["an empty folder name", manifest({ folderName: "" }), "Manifesto sem folderName válido."],
    ["a numeric creation time", manifest({ createdAt: 5 }), "Manifesto sem createdAt válido."],
    ["files as an object", manifest({ files: {} }), "Manifesto sem lista de arquivos."],
    ["a file that is text", manifest({ files: [file, "x"] }), "files[1] não é um objeto."],
    ["an empty path", manifest({ files: [{ ...file, path: "" }] }), "files[0].path inválido."],
    ["a fractional size", manifest({ files: [{ ...file, sizeBytes: 1.5 }] }), "files[0].sizeBytes inválido."],
    ["a negative size", manifest({ files: [{ ...file, sizeBytes: -1 }] }), "files[0].sizeBytes inválido."],
    ["a size as text", manifest({ files: [{ ...file, sizeBytes: "3" }] }), "files[0].sizeBytes inválido."],
    ["no hash", manifest({ files: [file, { ...file, sha256: undefined }] }), "files[1].sha256 inválido."],
    ["no blob reference", manifest({ files: [{ ...file, clientBlobRef: null }] }), "files[0].clientBlobRef inválido."],
  ])("refuses %s", (_name, text, message) => {
    const error = thrown(() => parseManifest(text));
    expect(error).toBeInstanceOf(BrainShareManifestParseError);
    expect((error as Error).message).toBe(message);
  });
});

describe("pairBlobs", () => {
  const files: ManifestFile[] = [
    { ...file, path: "a.md", clientBlobRef: "f0" },
    { ...file, path: "b.png", clientBlobRef: "f1" },
  ];

  it("pairs by reference in the manifest's order, whatever the blobs' order", () => {
    expect(pairBlobs(files, [{ id: "b2", clientBlobRef: "f1" }, { id: "b1", clientBlobRef: "f0" }]).map((p) => [p.file.path, p.blobId])).toEqual([
      ["a.md", "b1"],
      ["b.png", "b2"],
    ]);
  });

  it.each([
    ["a repeated reference", [{ id: "b1", clientBlobRef: "f0" }, { id: "b2", clientBlobRef: "f1" }, { id: "b3", clientBlobRef: "f0" }], 'Blob duplicado para a referência "f0" no snapshot.'],
    ["a file without blob", [{ id: "b1", clientBlobRef: "f0" }], 'O arquivo "b.png" não tem blob correspondente no snapshot (f1) — snapshot incompleto.'],
    [
      "a blob without file",
      [{ id: "b1", clientBlobRef: "f0" }, { id: "b2", clientBlobRef: "f1" }, { id: "b3", clientBlobRef: "f9" }],
      "Há um blob (f9) sem arquivo correspondente no manifesto — snapshot inconsistente.",
    ],
  ])("refuses %s", (_name, blobs, message) => {
    const error = thrown(() => pairBlobs(files, blobs));
    expect(error).toBeInstanceOf(SnapshotIntegrityError);
    expect((error as Error).message).toBe(message);
  });
});
