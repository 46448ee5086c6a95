// The folder's manifest as the recipient reads it back, and the pairing of its files with the
// snapshot's blobs. A snapshot that does not add up stops the download before anything is written.

export interface ManifestFile {
  path: string;
  sizeBytes: number;
  sha256: string;
  clientBlobRef: string;
}

export interface FolderManifest {
  version: 1;
  folderName: string;
  createdAt: string;
  files: ManifestFile[];
}

export class BrainShareManifestParseError extends Error {
  constructor(message: string) {
    super(message);
    this.name = "BrainShareManifestParseError";
  }
}

export class SnapshotIntegrityError extends Error {
  constructor(message: string) {
    super(message);
    this.name = "SnapshotIntegrityError";
  }
}

export class BlobCiphertextIntegrityError extends Error {
  constructor() {
    super("O conteúdo cifrado baixado não confere com o hash registrado no servidor — download corrompido.");
    this.name = "BlobCiphertextIntegrityError";
  }
}

export class DecryptedContentIntegrityError extends Error {
  constructor() {
    super("O conteúdo decifrado não confere com o hash do manifesto — o manifesto não corresponde aos blobs.");
    this.name = "DecryptedContentIntegrityError";
  }
}

const isRecord = (value: unknown): value is Record<string, unknown> => typeof value === "object" && value !== null && !Array.isArray(value);
const isText = (value: unknown): value is string => typeof value === "string" && value !== "";

function fail(message: string): never {
  throw new BrainShareManifestParseError(message);
}

// The decrypted manifest's JSON text, checked field by field.
export function parseManifest(text: string): FolderManifest {
  let value: unknown;
  try {
    value = JSON.parse(text);
  } catch {
    fail("Manifesto não é um JSON válido.");
  }
  if (!isRecord(value)) fail("Manifesto precisa ser um objeto.");
  if (value.version !== 1) fail(`Versão de manifesto não suportada: ${String(value.version)}.`);
  if (!isText(value.folderName)) fail("Manifesto sem folderName válido.");
  if (!isText(value.createdAt)) fail("Manifesto sem createdAt válido.");
  if (!Array.isArray(value.files)) fail("Manifesto sem lista de arquivos.");
  const files = value.files.map((file: unknown, i): ManifestFile => {
    if (!isRecord(file)) fail(`files[${i}] não é um objeto.`);
    if (!isText(file.path)) fail(`files[${i}].path inválido.`);
    if (typeof file.sizeBytes !== "number" || !Number.isSafeInteger(file.sizeBytes) || file.sizeBytes < 0) fail(`files[${i}].sizeBytes inválido.`);
    if (!isText(file.sha256)) fail(`files[${i}].sha256 inválido.`);
    if (!isText(file.clientBlobRef)) fail(`files[${i}].clientBlobRef inválido.`);
    return { path: file.path, sizeBytes: file.sizeBytes, sha256: file.sha256, clientBlobRef: file.clientBlobRef };
  });
  return { version: 1, folderName: value.folderName, createdAt: value.createdAt, files };
}

export interface SnapshotBlob {
  id: string;
  clientBlobRef: string;
}

export interface PairedFile {
  file: ManifestFile;
  blobId: string;
}

// Every file with its one blob, in the manifest's order; a repeated, missing or extra blob
// throws SnapshotIntegrityError.
export function pairBlobs(files: readonly ManifestFile[], blobs: readonly SnapshotBlob[]): PairedFile[] {
  const byRef = new Map<string, string>();
  for (const blob of blobs) {
    if (byRef.has(blob.clientBlobRef)) throw new SnapshotIntegrityError(`Blob duplicado para a referência "${blob.clientBlobRef}" no snapshot.`);
    byRef.set(blob.clientBlobRef, blob.id);
  }
  const paired = files.map((file) => {
    const blobId = byRef.get(file.clientBlobRef);
    if (blobId === undefined) {
      throw new SnapshotIntegrityError(`O arquivo "${file.path}" não tem blob correspondente no snapshot (${file.clientBlobRef}) — snapshot incompleto.`);
    }
    return { file, blobId };
  });
  const referenced = new Set(files.map((f) => f.clientBlobRef));
  const extra = blobs.find((b) => !referenced.has(b.clientBlobRef));
  if (extra) throw new SnapshotIntegrityError(`Há um blob (${extra.clientBlobRef}) sem arquivo correspondente no manifesto — snapshot inconsistente.`);
  return paired;
}
