// The audit panel's entries: reading them, their badges and the activity lines. Pure.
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
}

type Rec = Record<string, unknown>;
const isRec = (v: unknown): v is Rec => typeof v === "object" && v !== null && !Array.isArray(v);
const recs = (v: unknown): Rec[] => (Array.isArray(v) ? v.filter(isRec) : []);
const str = (v: unknown): string | null => (typeof v === "string" && v.trim() !== "" ? v : null);
const count = (v: unknown): number | null => (typeof v === "number" && Number.isFinite(v) ? v : null);
const flag = (v: unknown): boolean | null => (typeof v === "boolean" ? v : null);

export function readAudit(answer: unknown): AuditEntry[] {
  const list = Array.isArray(answer) ? answer : isRec(answer) ? answer.automations : undefined;
  return recs(list).map((e) => ({
    key: String(e.key ?? ""),
    category: str(e.category) ?? "",
    scope: str(e.scope) ?? "",
    title: str(e.title) ?? String(e.key ?? ""),
    description: str(e.description) ?? "",
    state: str(e.state) ?? "",
    stateReason: str(e.stateReason),
    consultancyEnabledCount: count(e.consultancyEnabledCount),
    consultancyTotalCount: count(e.consultancyTotalCount),
    consultancyEnabled: flag(e.consultancyEnabled),
    trigger: str(e.trigger),
    configGrain: str(e.configGrain),
    configHref: str(e.configHref),
    timesActed: count(e.timesActed) ?? 0,
    actedLabel: str(e.actedLabel) ?? "",
    lastActedAt: str(e.lastActedAt),
    blockedReason: str(e.blockedReason),
    globalProcessNote: str(e.globalProcessNote),
    togglable: e.togglable === true,
    accounts: recs(e.accounts).map((a) => ({
      accountId: String(a.accountId ?? ""),
      accountName: str(a.accountName) ?? String(a.accountId ?? ""),
      enabled: flag(a.enabled),
      trippedAt: str(a.trippedAt),
      configuredNote: str(a.configuredNote),
      timesActed: count(a.timesActed) ?? 0,
      lastActedAt: str(a.lastActedAt),
    })),
  }));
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
