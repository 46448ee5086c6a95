// File names of exports: the parts, without accents, lower-case, in "-"-joined runs of a-z and 0-9.
import { localIsoDate } from "@/ui/format/dates";

export function exportFileName(parts: (string | null | undefined)[], extension = "csv"): string {
  const joined = parts.filter((part): part is string => typeof part === "string" && part.trim() !== "").join(" ");
  const base = joined
    .normalize("NFD")
    .replace(/[\u0300-\u036f]/g, "")
    .toLowerCase()
    .replace(/[^a-z0-9]+/g, "-")
    .replace(/^-+|-+$/g, "");
  return `${base || "exportacao"}.${extension}`;
}

export function extractionStamp(date: Date = new Date()): string {
  return `extraido-${localIsoDate(date)}`;
}
