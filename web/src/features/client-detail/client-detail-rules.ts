// The client detail's pure rules: freshness, API consumption, growth badges, goal progress, waves,
// the autonomy policies' lines and the timeline filter.
import { countText } from "@/domain/labels/date-time";
import { kindShortLabel } from "@/domain/proposals/proposal-language";
import { exportFileName } from "@/ui/table/export-name";
import { formatCount, formatMoney, formatNumber, formatPercent, isFiniteNumber, longDayLabel, MISSING } from "@/ui/format";
import { apiFamilyLabel, coverageDomainLabel, coverageStateLabel, policyScopeLabel } from "./client-detail-labels";
import type { Tone } from "@/domain/labels/tone";
import type { ApiUsagePoint, AutonomyPolicyRecord, CoverageEntry, DataFreshness, Goal, GrowthMetric, GrowthMetricKey, Wave } from "./management";

// The marketplace's hours are read on Brasília's clock wherever the machine is.
export const USAGE_TIME_ZONE = "America/Sao_Paulo";
export const USAGE_WINDOW_HOURS = 24;
export const TIMELINE_PAGE_SIZE = 8;
export const STALE_DATA_TEXT = "Dados podem estar defasados; sincronize a conta antes de decidir.";

const DAY_MS = 86_400_000;

const ONE_DECIMAL = new Intl.NumberFormat("pt-BR", { minimumFractionDigits: 1, maximumFractionDigits: 1 });
const oneDecimal = (n: number) => ONE_DECIMAL.format(n);

const timeOf = (value: unknown): number | undefined => {
  if (typeof value !== "string" || value.trim() === "") return undefined;
  const time = Date.parse(value);
  return Number.isNaN(time) ? undefined : time;
};

const formats = new Map<string, Intl.DateTimeFormat>();

function partsOf(time: number, withYear: boolean, timeZone?: string): Record<string, string> {
  const key = `${withYear}|${timeZone ?? ""}`;
  let format = formats.get(key);
  if (!format) {
    const options: Intl.DateTimeFormatOptions = { day: "2-digit", month: "2-digit", hour: "2-digit", minute: "2-digit", hourCycle: "h23", timeZone };
    if (withYear) options.year = "numeric";
    format = new Intl.DateTimeFormat("pt-BR", options);
    formats.set(key, format);
  }
  return Object.fromEntries(format.formatToParts(time).map((part) => [part.type, part.value]));
}

// "05/12 14:30"; none for a missing or unreadable instant.
export function dayMonthTime(value: unknown, timeZone?: string): string | undefined {
  const time = timeOf(value);
  if (time === undefined) return undefined;
  const p = partsOf(time, false, timeZone);
  return `${p.day}/${p.month} ${p.hour}:${p.minute}`;
}

// "05/12/2026 14:30"; none for a missing or unreadable instant.
export function fullDateTime(value: unknown, timeZone?: string): string | undefined {
  const time = timeOf(value);
  if (time === undefined) return undefined;
  const p = partsOf(time, true, timeZone);
  return `${p.day}/${p.month}/${p.year} ${p.hour}:${p.minute}`;
}

const isStale = (f: DataFreshness | null | undefined) => !!f && (f.reliable === false || (typeof f.warning === "string" && f.warning.trim() !== ""));

export function freshnessBadge(f: DataFreshness | null | undefined): { text: string; tone: "warning" | "neutral" } | undefined {
  const when = dayMonthTime(f?.updatedAt);
  if (when === undefined) return undefined;
  return { text: `dado de ${when}`, tone: isStale(f) ? "warning" : "neutral" };
}

// The strip above the overview; none while the data can be trusted.
export function staleDataWarning(f: DataFreshness | null | undefined): string | undefined {
  if (!isStale(f)) return undefined;
  const warning = f?.warning?.trim();
  return warning ? warning : STALE_DATA_TEXT;
}

// ---- Health

export const scoreText = (score: number | undefined) => (score === undefined ? MISSING : String(Math.round(score)));

export const componentText = (value: number | null | undefined, max: number) =>
  `${isFiniteNumber(value) ? oneDecimal(value) : MISSING} / ${max}`;

export function manualScoreText(manualScore: number | null | undefined, notes: string | null | undefined): string | undefined {
  if (!isFiniteNumber(manualScore)) return undefined;
  const note = notes?.trim();
  return `Score manual do consultor: ${formatNumber(manualScore, 1)}${note ? ` — ${note}` : ""}`;
}

// Only the domains that are not available are listed.
export const coverageLines = (coverage: readonly CoverageEntry[] | null | undefined): string[] =>
  (coverage ?? []).filter((c) => c.state !== "available").map((c) => `${coverageDomainLabel(c.domain)}: ${coverageStateLabel(c.state)}.`);

// ---- API consumption

export interface FamilyUsage {
  family: string;
  label: string;
  requests: number;
  refused: number;
}

export interface UsageSummary {
  total: number;
  refused: number;
  hours: number;
  first: string;
  last: string;
  peak: { hour: string; requests: number; refused: number };
  families: FamilyUsage[];
}

const hourText = (bucket: string) => dayMonthTime(bucket, USAGE_TIME_ZONE) ?? bucket;
const count = (n: unknown) => (isFiniteNumber(n) && n > 0 ? n : 0);

// Hours compare by their instant; an unreadable bucket by its text, after the readable ones.
function compareHours(a: string, b: string): number {
  const ta = timeOf(a);
  const tb = timeOf(b);
  if (ta !== undefined && tb !== undefined && ta !== tb) return ta - tb;
  if (ta !== undefined && tb === undefined) return -1;
  if (ta === undefined && tb !== undefined) return 1;
  return a < b ? -1 : a > b ? 1 : 0;
}

export function usageSummary(points: readonly ApiUsagePoint[] | null | undefined): UsageSummary | null {
  if (!points || points.length === 0) return null;
  const byHour = new Map<string, { requests: number; refused: number }>();
  const byFamily = new Map<string, FamilyUsage>();
  let total = 0;
  let refused = 0;
  for (const point of points) {
    const requests = count(point.requestCount);
    const limited = count(point.rateLimitedCount);
    total += requests;
    refused += limited;
    const hour = byHour.get(point.hourBucket) ?? { requests: 0, refused: 0 };
    hour.requests += requests;
    hour.refused += limited;
    byHour.set(point.hourBucket, hour);
    const family = byFamily.get(point.family) ?? { family: point.family, label: apiFamilyLabel(point.family), requests: 0, refused: 0 };
    family.requests += requests;
    family.refused += limited;
    byFamily.set(point.family, family);
  }
  const hours = [...byHour.keys()].sort(compareHours);
  // Walking the hours in order and taking only a strictly larger count keeps the earlier of a tie.
  let peakHour = hours[0];
  for (const hour of hours) if (byHour.get(hour)!.requests > byHour.get(peakHour)!.requests) peakHour = hour;
  const families = [...byFamily.values()].sort((a, b) => b.requests - a.requests || (a.family < b.family ? -1 : a.family > b.family ? 1 : 0));
  return {
    total,
    refused,
    hours: hours.length,
    first: hourText(hours[0]),
    last: hourText(hours[hours.length - 1]),
    peak: { hour: hourText(peakHour), ...byHour.get(peakHour)! },
    families,
  };
}

export const usageTotalText = (s: UsageSummary) =>
  `${countText(s.total)} chamada(s) em ${countText(s.hours)} hora(s) com registro, entre ${s.first} e ${s.last}.`;

export const usageRefusedText = (s: UsageSummary) =>
  `${countText(s.refused)} chamada(s) recusada(s) por limite de taxa (429) nesta janela — a sincronização desta conta chegou ao teto da MELI e pode ter ficado incompleta.`;

export const usagePeakText = ({ peak }: UsageSummary) =>
  `Pico em ${peak.hour}: ${countText(peak.requests)} chamada(s)${peak.refused > 0 ? `, ${countText(peak.refused)} recusada(s) por limite` : ""}.`;

export const familyRefusedText = (f: FamilyUsage) =>
  `${countText(f.refused)} × 429 (${formatPercent(f.requests > 0 ? (f.refused / f.requests) * 100 : 0, 1)})`;

export const NO_USAGE_TEXT =
  'Sem leitura de consumo nesta janela. Isto NÃO é "zero chamadas": a mesma resposta vazia aparece quando a conta ainda não tem identificador MELI resolvido — não dá para distinguir os dois casos daqui.';

export const USAGE_FOOTNOTE = "Contador local do Quorvane, não a cota oficial da MELI — a plataforma não publica o saldo restante por conta.";

// ---- Growth

export function changeBadge(metric: GrowthMetric | null | undefined): { text: string; tone: Tone } {
  const delta = metric?.deltaPercent;
  if (!isFiniteNumber(delta)) return { text: "· sem base", tone: "neutral" };
  const size = `${oneDecimal(Math.abs(delta))}%`;
  if (metric?.direction === "up") return { text: `↑ +${size}`, tone: "positive" };
  if (metric?.direction === "down") return { text: `↓ -${size}`, tone: "negative" };
  return { text: `→ ${delta < 0 ? "-" : "+"}${size}`, tone: "neutral" };
}

export const GROWTH_TILES: readonly { key: GrowthMetricKey; label: string; format: (value: number | null | undefined) => string }[] = [
  { key: "revenue", label: "Receita", format: formatMoney },
  { key: "orders", label: "Pedidos", format: formatCount },
  { key: "units", label: "Unidades", format: formatCount },
  { key: "averageTicket", label: "Ticket médio", format: formatMoney },
  { key: "visits", label: "Visitas", format: formatCount },
  { key: "conversion", label: "Conversão est.", format: (value) => formatPercent(value, 2) },
];

type Period = { from?: string; to?: string };

export const periodsText = (period: Period, previous: Period) =>
  `${longDayLabel(period.from)} — ${longDayLabel(period.to)} vs. ${longDayLabel(previous.from)} — ${longDayLabel(previous.to)}`;

export const topProductsFileName = (accountName: string | undefined, from: string | undefined, to: string | undefined) =>
  exportFileName(["produtos-lideres", accountName, from, "a", to]);

// ---- Goals and waves

export interface GoalProgress {
  values: string;
  percent: number | null;
}

// None without both a current and a target value; no percentage when the target is the baseline.
export function goalProgress(goal: Pick<Goal, "baselineValue" | "currentValue" | "targetValue">): GoalProgress | null {
  const { currentValue: current, targetValue: target } = goal;
  if (!isFiniteNumber(current) || !isFiniteNumber(target)) return null;
  const baseline = isFiniteNumber(goal.baselineValue) ? goal.baselineValue : 0;
  const values = `${formatNumber(current, 2)} / ${formatNumber(target, 2)}`;
  if (target === baseline) return { values, percent: null };
  const percent = Math.round(((current - baseline) / (target - baseline)) * 100);
  return { values, percent: Math.min(100, Math.max(0, percent)) };
}

// "Prazo: DD/MM/YYYY" from a text starting with a date; other texts as they came.
export function dueDateText(due: string | null | undefined): string | undefined {
  if (typeof due !== "string" || due.trim() === "") return undefined;
  return `Prazo: ${longDayLabel(due)}`;
}

export function wavesDoneText(waves: readonly Pick<Wave, "status">[]): string {
  const done = waves.filter((w) => w.status === "done").length;
  return `${done} de ${waves.length} ${waves.length === 1 ? "concluída" : "concluídas"}`;
}

// ---- Autonomy policies

export function signedAgeText(signedAt: string | null | undefined, now: number): string {
  const signed = timeOf(signedAt);
  const days = signed === undefined ? 0 : Math.max(0, Math.floor((now - signed) / DAY_MS));
  if (days === 0) return "assinada hoje";
  return days === 1 ? "assinada há 1 dia" : `assinada há ${days} dias`;
}

// A policy that never ran reads so even when the server still has a last date for it.
export function executionsText(executionCount: number | null | undefined, lastExecutedAt: string | null | undefined): string {
  const last = fullDateTime(lastExecutedAt);
  if (!isFiniteNumber(executionCount) || executionCount <= 0 || last === undefined) return "nunca executou";
  const runs = executionCount === 1 ? "1 execução" : `${countText(executionCount)} execuções`;
  return `${runs} — última em ${last}`;
}

export const policyLine = (p: AutonomyPolicyRecord, now: number) =>
  `${signedAgeText(p.signedAt, now)} por ${p.signedBy ?? MISSING} · ${executionsText(p.executionCount, p.lastExecutedAt)}`;

export const capText = (maxActionsPerHour: number | undefined) =>
  `até ${maxActionsPerHour === undefined ? MISSING : countText(maxActionsPerHour)} ação(ões)/hora`;

// The kind's short label; "—" for a policy whose kind could not be read.
export const kindLabel = (kind: string | undefined) => (kind === undefined ? MISSING : kindShortLabel(kind));

export const isActivePolicy = (p: AutonomyPolicyRecord) => p.revokedAt === null || p.revokedAt === undefined;

export const revokedToggleText = (n: number, open: boolean) => (open ? "Ocultar revogadas" : `${countText(n)} política(s) revogada(s) — ver histórico`);

export const revokedLine = (p: AutonomyPolicyRecord) =>
  `${kindLabel(p.operationType)} — ${policyScopeLabel(p.allAccounts)}, revogada por ${p.revokedBy ?? MISSING}`;

export const breakerKey = (kind: string) => `policy:${kind}`;

export const revokedToast = (kind: string | undefined) => `Política de "${kindLabel(kind)}" revogada.`;

export const breakerErrorSubject = (kind: string) => `Disjuntor de ${kindShortLabel(kind)}`;

// ---- Timeline

export type TimelineFilterCode = "all" | "operation" | "signal" | "case" | "connection" | "sync" | "analysis";

export const timelineSources = (filter: TimelineFilterCode): string[] | undefined => (filter === "all" ? undefined : [filter]);

export function eventLink(refs: { caseId?: string | null; proposalId?: string | null } | null | undefined): { to: string; text: string } | undefined {
  if (refs?.caseId) return { to: `/decisoes/${encodeURIComponent(refs.caseId)}`, text: "Ver tratativa →" };
  if (refs?.proposalId) return { to: "/propostas", text: "Ver na fila de Aprovações →" };
  return undefined;
}

// ---- Linked screens

export function adsLinkText(adsCoverage: { warning?: string | null; maxExactRangeDays?: number | null } | null | undefined): string {
  const warning = adsCoverage?.warning?.trim();
  const limit = warning ? warning : `Product Ads exato limitado a ${adsCoverage?.maxExactRangeDays ?? MISSING} dias no Mercado Livre.`;
  return `ROAS, ACOS e investimento. ${limit}`;
}
