// The importer's kept history, the accounts it offers and the texts of a finished import.
import { listOf, num, object, readAnswer, text, v, type Read } from "@/api/answer";
import { STORAGE_KEYS } from "@/core/storage-keys";
import { readKey, writeKey } from "@/core/storage";
import type { Account } from "@/domain/accounts/vocabulary";
import type { Tone } from "@/ui/widgets/tone";

export const HISTORY_LIMIT = 30;

// What the importer companion streams, read as it arrives over the bridge: a "complete" event with
// the package's figures (a figure of another type reads as absent, drawn "—"), or a progress line.
// The package a finished import left, as its event tells it and the history keeps it.
const PACKAGE = {
  batchDirectory: text(),
  reportPath: text(),
  items: num(),
  userProducts: num(),
  groupedSaleConditions: num(),
  failures: num(),
};
const CompleteShape = object({ type: v.literal("complete"), ...PACKAGE });
export type ImportComplete = Read<typeof CompleteShape>;

const ProgressShape = object({ message: v.string() });

export type ImportEvent = { kind: "complete"; event: ImportComplete } | { kind: "progress"; message: string } | null;

// An event that is neither shows nothing.
export function readImportEvent(event: unknown): ImportEvent {
  const complete = v.safeParse(CompleteShape, event);
  if (complete.success) return { kind: "complete", event: complete.output };
  const progress = v.safeParse(ProgressShape, event);
  return progress.success ? { kind: "progress", message: progress.output.message } : null;
}

// An entry kept by an earlier build or edited by hand reads like an answer: without its text id,
// account and time it is dropped; a label of another type reads as the selector.
const HistoryEntryShape = v.pipe(
  object({
    id: v.string(),
    accountMeliUserId: v.string(),
    accountLabel: text(),
    createdAt: v.string(),
    ...PACKAGE,
  }),
  v.transform((entry) => ({ ...entry, accountLabel: entry.accountLabel ?? entry.accountMeliUserId })),
);
export type HistoryEntry = Read<typeof HistoryEntryShape>;

export function parseHistory(text: string | null): HistoryEntry[] {
  if (text === null) return [];
  let value: unknown;
  try {
    value = JSON.parse(text);
  } catch {
    return [];
  }
  return Array.isArray(value) ? readAnswer(listOf(HistoryEntryShape), value).slice(0, HISTORY_LIMIT) : [];
}

export function withEntry(history: readonly HistoryEntry[], entry: HistoryEntry): HistoryEntry[] {
  return [entry, ...history.filter((old) => old.id !== entry.id)].slice(0, HISTORY_LIMIT);
}

export const readHistory = () => parseHistory(readKey(STORAGE_KEYS.importerHistory));

export function addToHistory(entry: HistoryEntry): HistoryEntry[] {
  const next = withEntry(readHistory(), entry);
  writeKey(STORAGE_KEYS.importerHistory, JSON.stringify(next));
  return next;
}

export interface AccountOption {
  value: string;
  label: string;
}

const firstText = (...values: unknown[]) => values.find((v): v is string => typeof v === "string" && v.trim() !== "");

export function accountOption(account: Account): AccountOption {
  const id = account.meliUserId ?? account.meli_user_id;
  return {
    value: id === null || id === undefined ? "" : String(id),
    label: firstText(account.label, account.clientName, account.client_name, account.nickname, account.name) ?? "—",
  };
}

// Accounts without a marketplace user id cannot be imported for, so they are not offered.
export const accountOptions = (accounts: readonly Account[]) => accounts.map(accountOption).filter((o) => o.value !== "");

export function historyEntry(event: ImportComplete, selector: string, options: readonly AccountOption[], completedAt: Date): HistoryEntry {
  return {
    id: `${completedAt.getTime()}-${selector}`,
    accountMeliUserId: selector,
    accountLabel: options.find((o) => o.value === selector)?.label ?? selector,
    createdAt: completedAt.toISOString(),
    batchDirectory: event.batchDirectory,
    reportPath: event.reportPath,
    items: event.items,
    userProducts: event.userProducts,
    groupedSaleConditions: event.groupedSaleConditions,
    failures: event.failures,
  };
}

export function completionSummary(event: ImportComplete): { tone: Tone; title: string; message: string } {
  const items = event.items ?? 0;
  const failures = event.failures ?? 0;
  if (failures > 0) {
    return {
      tone: "warning",
      title: "Pacote concluído com falhas",
      message: `Pacote gerado com ${items} anúncio(s), mas ${failures} referência(s) não entraram — confira o relatório do lote.`,
    };
  }
  if (items === 0) {
    return {
      tone: "warning",
      title: "Pacote sem anúncios",
      message: "Nenhum anúncio foi importado deste Markdown — confira se o arquivo tem referências de MLB desta conta.",
    };
  }
  return { tone: "positive", title: "Pacote concluído", message: `Pacote importado com sucesso — ${items} anúncio(s), nenhuma falha.` };
}

export const figureText = (value: number | undefined) => (value === undefined ? "—" : String(value));

export const numberOrEmpty = (value: number | undefined) => value ?? null;

const two = (n: number) => String(n).padStart(2, "0");

// "14:07:09" in local time.
export const logTime = (date: Date) => `${two(date.getHours())}:${two(date.getMinutes())}:${two(date.getSeconds())}`;

export const historyLine = (entry: HistoryEntry) =>
  `${figureText(entry.items)} MLB · ${figureText(entry.userProducts)} MLBU · ${figureText(entry.groupedSaleConditions)} agrupadas · ${figureText(entry.failures)} falhas`;
