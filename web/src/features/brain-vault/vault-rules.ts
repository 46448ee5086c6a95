// The screen's pure rules: the words asked back when a phrase is confirmed, the sync card's texts
// and the name of a downloaded note.
import { localIsoDate } from "@/ui/format/dates";
import { exportFileName } from "@/ui/table/export-name";
import type { SyncProgress, SyncStep } from "./sync";

const ASKED_WORDS = 3;

// Distinct positions (from 1), drawn once per phrase, in ascending order.
export function askedPositions(wordCount: number, random: () => number = Math.random): number[] {
  const pool = Array.from({ length: wordCount }, (_, i) => i + 1);
  const picked: number[] = [];
  while (picked.length < Math.min(ASKED_WORDS, wordCount)) {
    const at = Math.floor(random() * pool.length);
    picked.push(...pool.splice(Math.min(at, pool.length - 1), 1));
  }
  return picked.sort((a, b) => a - b);
}

// Each answer, trimmed and lower-cased, against the word at its position.
export function confirmationMatches(
  words: readonly string[],
  answers: Readonly<Record<number, string>>,
  positions: readonly number[],
): boolean {
  return positions.every((position) => (answers[position] ?? "").trim().toLowerCase() === words[position - 1]);
}

export const CONFIRMATION_MISMATCH = "Uma ou mais palavras não conferem. Confira o que você anotou e tente de novo.";

const syncTime = new Intl.DateTimeFormat("pt-BR", { hour: "2-digit", minute: "2-digit", second: "2-digit" });

export function syncStatusText(pending: number, lastSyncAt: Date | null): string {
  const base = pending > 0 ? `${pending} nota(s) esperando subir.` : "Tudo sincronizado com o servidor, até onde este dispositivo sabe.";
  return lastSyncAt ? `${base} Última sincronização: ${syncTime.format(lastSyncAt)}.` : base;
}

const STEP_LABELS: Record<SyncStep, string> = {
  subindo: "Enviando",
  descendo: "Baixando",
  mesclando: "Mesclando",
  manifesto: "Publicando o índice de pastas",
};

export function progressLine(progress: SyncProgress): { text: string; percent: number | null } {
  let text = STEP_LABELS[progress.step];
  if (progress.path) text += ` — ${progress.path}`;
  if (progress.total > 0) text += ` (${progress.done}/${progress.total})`;
  return { text, percent: progress.total > 0 ? Math.round((progress.done / progress.total) * 100) : null };
}

export const noteFileName = (path: string, now: Date = new Date()): string => exportFileName(["nota", path, localIsoDate(now)], "md");

// A failure's own message, or the screen's text for the place when it has none.
export function failureMessage(error: unknown, fallback: string): string {
  const record = typeof error === "object" && error !== null ? (error as { message?: unknown }) : null;
  const message = typeof error === "string" ? error : record?.message;
  return typeof message === "string" && message.trim() !== "" ? message : fallback;
}
