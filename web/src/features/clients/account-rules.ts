// The account card's rules: when a running synchronisation counts as stuck, which action the state
// offers, the per-domain summary, and the checks before renaming and removing an account.
import { accountMeliId, accountSyncState, SYNC_STATES, type Account, type SyncState, type Tone } from "@/domain/accounts/vocabulary";
import { dateTimeText } from "@/domain/labels/date-time";
import type { Backfill, SyncCenterEntry } from "./clients-answers";

export const DEFAULT_STALE_AFTER_MINUTES = 30;

// Epoch ms of a date text, none when missing or unreadable.
export const timeOf = (value: unknown): number | undefined => {
  if (typeof value !== "string" || value.trim() === "") return undefined;
  const time = Date.parse(value);
  return Number.isNaN(time) ? undefined : time;
};

const staleMinutes = (staleAfterMinutes: unknown) =>
  typeof staleAfterMinutes === "number" && Number.isFinite(staleAfterMinutes) ? staleAfterMinutes : DEFAULT_STALE_AFTER_MINUTES;

// A running synchronisation with no sign of life for longer than the server allows (or none at all).
export function isStaleRun(account: Account, now: number, staleAfterMinutes?: unknown): boolean {
  if (accountSyncState(account).state !== "running") return false;
  const last = timeOf(account.syncHeartbeatAt) ?? timeOf(account.syncStartedAt);
  if (last === undefined) return true;
  return now - last > staleMinutes(staleAfterMinutes) * 60_000;
}

export type SyncActionKind = "sync" | "retry" | "cancel" | "recover";

export const SYNC_ACTIONS: Record<SyncActionKind, { label: string; running: string }> = {
  sync: { label: "Sincronizar", running: "Enfileirando…" },
  retry: { label: "Tentar de novo", running: "Enfileirando…" },
  cancel: { label: "Cancelar", running: "Cancelando…" },
  recover: { label: "Recuperar e repetir", running: "Recuperando…" },
};

export const CANCELLATION_REQUESTED = "Cancelamento solicitado";

// The one action the state offers; a cancellation already asked for is shown, not offered again.
export function syncActionFor(account: Account, stale: boolean): { kind: SyncActionKind; requested: boolean } {
  const { state } = accountSyncState(account);
  const requested = account.syncCancellationRequested === true;
  if (state === "running") return stale ? { kind: "recover", requested: false } : { kind: "cancel", requested };
  if (state === "queued") return { kind: "cancel", requested };
  if (state === "error") return { kind: "retry", requested: false };
  return { kind: "sync", requested: false };
}

export const DOMAIN_LABELS: Record<string, string> = {
  core: "Núcleo",
  orders: "Pedidos",
  product_ads: "Product Ads",
  traffic: "Tráfego",
  daily_snapshot: "Snapshot diário",
  catalog_competition: "Concorrência",
  listing_description: "Descrições",
};

export const domainLabel = (domain: string) => (Object.hasOwn(DOMAIN_LABELS, domain) ? DOMAIN_LABELS[domain] : domain);

export function domainStatusTone(status: string | undefined): Tone {
  switch (status) {
    case "ok":
    case "completed":
      return "positive";
    case "active":
    case "running":
    case "pending":
      return "accent";
    case "paused":
      return "warning";
    case "error":
      return "negative";
    default:
      return "neutral";
  }
}

// What the summary reads of an entry.
type EntryState = Pick<SyncCenterEntry, "run" | "job" | "syncState">;

export function domainSummaryStatus(entry: EntryState, stale: boolean): { label: string; tone: Tone } {
  const state = (Object.hasOwn(SYNC_STATES, entry.syncState ?? "") ? entry.syncState : "never") as SyncState;
  if (stale) return { label: "Travada", tone: "negative" };
  if (entry.job?.status === "pending" || state === "queued") return { label: "Na fila", tone: "accent" };
  if (entry.run?.status === "running" || entry.job?.status === "running") return { label: "Executando", tone: "accent" };
  return { label: SYNC_STATES[state].label, tone: SYNC_STATES[state].tone };
}

export function domainProgress(entry: EntryState): number {
  const running = entry.run?.status === "running" || entry.job?.status === "running" || entry.syncState === "running";
  const raw = entry.run?.progress ?? (running ? 50 : entry.syncState === "ok" ? 100 : 0);
  const value = typeof raw === "number" ? raw : Number(raw);
  if (!Number.isFinite(value)) return 0;
  return Math.min(100, Math.max(0, Math.round(value)));
}

export function domainStageLine(entry: EntryState): string | undefined {
  if (entry.run?.stageLabel) return entry.run.stageLabel;
  if (!entry.job?.domain) return undefined;
  return entry.job.topic ? `${entry.job.domain} · ${entry.job.topic}` : entry.job.domain;
}

export type BackfillAction = "pause" | "resume";

export function backfillAction(status: string | undefined): { action: BackfillAction; label: string } | undefined {
  if (status === "active") return { action: "pause", label: "Pausar" };
  if (status === "paused" || status === "error") return { action: "resume", label: "Retomar" };
  return undefined;
}

const dateOrRaw = (value: string | undefined) => dateTimeText(value) ?? (value ?? "—");

export function backfillRangeText(backfill: Backfill): string {
  return `${dateOrRaw(backfill.cursorTo)} → ${dateOrRaw(backfill.targetFrom)} · ${backfill.rowsCollected ?? "—"} registros`;
}

// Removal needs the account's MELI id typed back and a reason for the audit log.
export function canRemoveAccount(account: Account, confirmation: string, reason: string): boolean {
  const meli = accountMeliId(account);
  if (meli === "—") return false;
  const why = reason.trim().length;
  return confirmation.trim() === meli && why >= 5 && why <= 500;
}

export const RENAME_MAX = 80;
