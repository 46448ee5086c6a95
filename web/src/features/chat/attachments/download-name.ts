// The name a sent attachment is saved under: nothing a file system refuses or reads as a folder,
// and the extension its type calls for.
const EXTENSIONS: Record<string, string> = { "text/csv": "csv", "text/markdown": "md" };
const FALLBACK_NAME = "arquivo-gerado";

// Control characters, path separators and the characters Windows refuses in a name.
const REFUSED = /[\u0000-\u001f\u007f/\\<>:"|?*]/g;

export function downloadFileName(filename: string, mimeType: string): string {
  const cleaned = filename
    .replace(REFUSED, " ")
    .replace(/\s+/g, " ")
    .trim()
    .replace(/^[. ]+|[. ]+$/g, "");
  const extension = Object.hasOwn(EXTENSIONS, mimeType) ? EXTENSIONS[mimeType] : undefined;
  if (cleaned === "") return extension ? `${FALLBACK_NAME}.${extension}` : FALLBACK_NAME;
  if (!extension || cleaned.toLowerCase().endsWith(`.${extension}`)) return cleaned;
  return `${cleaned}.${extension}`;
}
