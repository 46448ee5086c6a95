// Writing files into a folder on the user's disk chosen once through the browser's directory
// picker; the folder's handle is remembered in IndexedDB so later saves go straight to it. Where
// the picker is missing (the desktop window among them) callers offer downloads instead.
import { objectStore } from "@/core/object-store";
import { checkRelativePath, conflictName } from "./relative-path";

export { checkRelativePath, conflictName, UnsafeRelativePathError } from "./relative-path";

export type SaveMode = "directory-picker" | "download-fallback";

export class VaultPickerCancelledError extends Error {
  constructor() {
    super("Seleção de pasta cancelada.");
    this.name = "VaultPickerCancelledError";
  }
}

export const PICKER_MISSING = "Este navegador não permite escolher uma pasta de destino.";
export const PICKER_REFUSED = "O navegador não permitiu escolher uma pasta de destino.";

export class VaultPickerUnavailableError extends Error {
  constructor(message: string) {
    super(message);
    this.name = "VaultPickerUnavailableError";
  }
}

// The parts of the File System Access interfaces used here; not every engine has them.
type PermissionAnswer = "granted" | "denied" | "prompt";
interface PermissionMethods {
  queryPermission?: (descriptor: { mode: "readwrite" }) => Promise<PermissionAnswer>;
  requestPermission?: (descriptor: { mode: "readwrite" }) => Promise<PermissionAnswer>;
}
export type FolderHandle = FileSystemDirectoryHandle & PermissionMethods;
type PickerWindow = Window & { showDirectoryPicker?: (options: { mode: "readwrite" }) => Promise<FolderHandle> };

const pickerOf = () => (window as PickerWindow).showDirectoryPicker;

export const saveMode = (): SaveMode => (typeof pickerOf() === "function" ? "directory-picker" : "download-fallback");

export async function pickFolder(): Promise<FolderHandle> {
  const picker = pickerOf();
  if (typeof picker !== "function") throw new VaultPickerUnavailableError(PICKER_MISSING);
  try {
    return await picker.call(window, { mode: "readwrite" });
  } catch (error) {
    if (error instanceof DOMException && error.name === "AbortError") throw new VaultPickerCancelledError();
    throw new VaultPickerUnavailableError(PICKER_REFUSED);
  }
}

const READ_WRITE = { mode: "readwrite" } as const;

export async function ensurePermission(handle: FolderHandle): Promise<boolean> {
  if (typeof handle.queryPermission === "function" && (await handle.queryPermission(READ_WRITE)) === "granted") return true;
  if (typeof handle.requestPermission !== "function") return true;
  return (await handle.requestPermission(READ_WRITE)) === "granted";
}

// The remembered folder.
export const LOCAL_VAULT_DATABASE = "quorvane-local-vault";
const KEY = "vault-directory";

const STORE_TEXTS = {
  open: "Não foi possível abrir o IndexedDB do vault local.",
  save: "Não foi possível salvar a pasta do vault.",
  aborted: "Transação abortada ao salvar a pasta do vault.",
  read: "Não foi possível ler a pasta do vault.",
} as const;

const store = objectStore(LOCAL_VAULT_DATABASE, "handles", STORE_TEXTS);

export const rememberFolder = (handle: FolderHandle): Promise<void> => store.put(handle, KEY);

export const recallFolder = async (): Promise<FolderHandle | null> => (await store.get<FolderHandle>(KEY)) ?? null;

// The writer.
export interface WrittenFile {
  finalPath: string;
  conflicted: boolean;
}

export interface FolderWriter {
  folderName: string;
  writeFile(relativePath: string, bytes: Uint8Array, time?: Date): Promise<WrittenFile>;
}

async function isTaken(folder: FileSystemDirectoryHandle, name: string): Promise<boolean> {
  try {
    await folder.getFileHandle(name);
    return true;
  } catch (error) {
    if (error instanceof DOMException && error.name === "NotFoundError") return false;
    throw error;
  }
}

export function folderWriter(root: FolderHandle): FolderWriter {
  return {
    folderName: root.name,
    async writeFile(relativePath, bytes, time = new Date()) {
      const segments = checkRelativePath(relativePath);
      const folders = segments.slice(0, -1);
      const name = segments[segments.length - 1];
      let folder: FileSystemDirectoryHandle = root;
      for (const segment of folders) folder = await folder.getDirectoryHandle(segment, { create: true });
      let finalName = name;
      let conflicted = false;
      for (let attempt = 1; await isTaken(folder, finalName); attempt += 1) {
        finalName = conflictName(name, time, attempt);
        conflicted = true;
      }
      const file = await folder.getFileHandle(finalName, { create: true });
      const stream = await file.createWritable();
      try {
        await stream.write(bytes as Uint8Array<ArrayBuffer>);
      } catch (error) {
        await stream.abort().catch(() => undefined);
        throw error;
      }
      await stream.close();
      return { finalPath: [...folders, finalName].join("/"), conflicted };
    },
  };
}

export type FolderOutcome = { kind: "writer"; writer: FolderWriter } | { kind: "download-fallback" } | { kind: "cancelled" };

// The remembered folder while its permission holds, else a newly picked (and remembered) one.
// Without a picker the caller downloads instead; a cancelled pick returns the caller to where it
// was; any other failure is thrown for the caller to show.
export async function obtainFolder(): Promise<FolderOutcome> {
  const remembered = await recallFolder().catch(() => null);
  if (remembered && (await ensurePermission(remembered).catch(() => false))) return { kind: "writer", writer: folderWriter(remembered) };
  let picked: FolderHandle;
  try {
    picked = await pickFolder();
  } catch (error) {
    if (error instanceof VaultPickerUnavailableError) return { kind: "download-fallback" };
    if (error instanceof VaultPickerCancelledError) return { kind: "cancelled" };
    throw error;
  }
  await rememberFolder(picked).catch(() => undefined);
  return { kind: "writer", writer: folderWriter(picked) };
}
