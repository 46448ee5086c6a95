// Saving and reading files: the shell's save dialog in the desktop window, a download in a browser.
import { ApiError, toApiError } from "./errors";
import { isDesktopShell } from "./transport";

const CONTENT_TYPES: Record<string, string> = {
  xlsx: "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet",
  csv: "text/csv;charset=utf-8",
  html: "text/html;charset=utf-8",
  pdf: "application/pdf",
};

const OBJECT_URL_LIFETIME_MS = 2000;

export function fileExtension(fileName: string): string {
  const dot = fileName.lastIndexOf(".");
  return dot < 0 ? "" : fileName.slice(dot + 1).toLowerCase();
}

export function contentTypeFor(fileName: string): string {
  return CONTENT_TYPES[fileExtension(fileName)] ?? "application/octet-stream";
}

export function offerDownload(fileName: string, bytes: Uint8Array): void {
  const blob = new Blob([bytes as Uint8Array<ArrayBuffer>], { type: contentTypeFor(fileName) });
  const url = URL.createObjectURL(blob);
  const link = document.createElement("a");
  link.href = url;
  link.download = fileName;
  link.style.display = "none";
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), OBJECT_URL_LIFETIME_MS);
}

export async function saveBytes(fileName: string, bytes: Uint8Array): Promise<void> {
  if (!isDesktopShell()) {
    offerDownload(fileName, bytes);
    return;
  }
  try {
    const [dialog, fs] = await Promise.all([import("./native/dialog"), import("./native/fs")]);
    const extension = fileExtension(fileName);
    const filters = extension ? [{ name: extension.toUpperCase(), extensions: [extension] }] : undefined;
    const path = await dialog.save(filters ? { defaultPath: fileName, filters } : { defaultPath: fileName });
    if (path === null || path === undefined) return;
    await fs.writeFile(path, bytes);
  } catch (error) {
    throw toApiError(error);
  }
}

export function saveText(fileName: string, text: string): Promise<void> {
  return saveBytes(fileName, new TextEncoder().encode(text));
}

export function saveBase64(fileName: string, base64: string): Promise<void> {
  let bytes: Uint8Array;
  try {
    bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
  } catch (error) {
    return Promise.reject(toApiError(error));
  }
  return saveBytes(fileName, bytes);
}

export function readFileAsBase64(file: Blob): Promise<string> {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => {
      const text = String(reader.result ?? "");
      const comma = text.indexOf(",");
      resolve(comma < 0 ? text : text.slice(comma + 1));
    };
    reader.onerror = () => {
      reject(reader.error ?? new ApiError("Falha ao ler o arquivo."));
    };
    reader.readAsDataURL(file);
  });
}
