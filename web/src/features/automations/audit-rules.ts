// The audit panel's entries: their badges and the activity lines. Pure.
import { ENTRY_STATES } from "./automation-labels";
import { relativeDay } from "./automation-rules";
import type { Tone } from "@/domain/labels/tone";

export interface AuditAccount {
  accountId: string;
  accountName: string;
  enabled: boolean | null;
  trippedAt: string | null;
  configuredNote: string | null;
  timesActed: number;
  lastActedAt: string | null;
}

export interface AuditEntry {
  key: string;
  category: string;
  scope: string;
  title: string;
  description: string;
  state: string;
  stateReason: string | null;
  consultancyEnabledCount: number | null;
  consultancyTotalCount: number | null;
  consultancyEnabled: boolean | null;
  trigger: string | null;
  configGrain: string | null;
  configHref: string | null;
  timesActed: number;
  actedLabel: string;
  lastActedAt: string | null;
  blockedReason: string | null;
  globalProcessNote: string | null;
  togglable: boolean;
  accounts: AuditAccount[];
  // Account rows the server sent without their id.
  accountsLeftOut: number;
}

export function entryBadge(entry: Pick<AuditEntry, "state" | "consultancyEnabledCount" | "consultancyTotalCount">): { text: string; tone: Tone } {
  const state = ENTRY_STATES[entry.state];
  if (!state) return { text: entry.state, tone: "neutral" };
  const counted = entry.state === "partial" && entry.consultancyEnabledCount !== null && entry.consultancyTotalCount !== null;
  const hint = counted ? `${entry.consultancyEnabledCount} de ${entry.consultancyTotalCount}` : state.hint;
  return { text: `${state.label} · ${hint}`, tone: state.tone };
}

export const scopeLabel = (scope: string) =>
  scope === "account" ? "Por cliente" : scope === "consultancy" ? "Vale para todos os clientes" : "Vale para a plataforma inteira";

export function activityLine(entry: Pick<AuditEntry, "timesActed" | "actedLabel" | "lastActedAt">, now: number): string {
  if (entry.timesActed === 0) return `Nunca — 0 ${entry.actedLabel}.`;
  return `${entry.timesActed} ${entry.actedLabel}, última ${relativeDay(entry.lastActedAt, now)}.`;
}

export const accountActivity = (row: Pick<AuditAccount, "timesActed" | "lastActedAt">, actedLabel: string, now: number) =>
  row.timesActed === 0 ? "nunca agiu" : `${row.timesActed} ${actedLabel} — última ${relativeDay(row.lastActedAt, now)}`;

// The consultancy switch: which of the two buttons is the current value, and whether switching
// on may run without the 2FA proof (it re-arms automations that act).
export function consultancySwitch(enabled: boolean | null, totpEnabled: boolean) {
  return { onDisabled: enabled === true || !totpEnabled, offDisabled: enabled === false, needsTotp: !totpEnabled };
}
