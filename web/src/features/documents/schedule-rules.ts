// Recurring report schedules: the record, its texts in the table, the form's checks in order,
// the next run in the schedule's own time zone, and the body the save sends.
import { id, rowsOf, v } from "@/api/answer";
import type { LabelTable, Tone } from "@/domain/labels/tone";

export type ScheduleKind = "signals_briefing" | "client_report";
export type Cadence = "daily" | "weekly";

export interface BriefingSchedule {
  id: string;
  name: string;
  kind: string;
  accountId: string | null;
  accountName: string | null;
  cadence: string;
  weekday: number | null;
  timeLocal: string;
  timezone: string;
  isEnabled: boolean;
  sections: string[];
  lastRunAt: string | null;
  lastStatus: string | null;
  lastError: string | null;
  nextRunAt: string | null;
}

export const SCHEDULE_KINDS: LabelTable = {
  signals_briefing: { label: "Briefing de sinais (uso interno)", tone: "neutral" },
  client_report: { label: "Relatório para cliente", tone: "accent" },
};

export const CADENCES: Record<Cadence, string> = { daily: "Diária", weekly: "Semanal" };

export const WEEKDAYS = ["Domingo", "Segunda-feira", "Terça-feira", "Quarta-feira", "Quinta-feira", "Sexta-feira", "Sábado"] as const;

export const REPORT_SECTIONS = [
  { code: "summary", label: "Resumo executivo" },
  { code: "sales", label: "Vendas" },
  { code: "dre", label: "DRE" },
  { code: "ads", label: "Ads" },
  { code: "inventory", label: "Estoque" },
  { code: "reputation", label: "Reputação" },
  { code: "timeline", label: "Linha do tempo" },
  { code: "next_steps", label: "Próximos passos" },
] as const;

const ALL_SECTIONS: string[] = REPORT_SECTIONS.map((s) => s.code);

export const SUGGESTED_ZONES = [
  "America/Sao_Paulo",
  "America/Manaus",
  "America/Belem",
  "America/Fortaleza",
  "America/Recife",
  "America/Bahia",
  "America/Noronha",
  "UTC",
] as const;

const record = (value: unknown): Record<string, unknown> =>
  value && typeof value === "object" && !Array.isArray(value) ? (value as Record<string, unknown>) : {};
const text = (value: unknown): string | null => (typeof value === "string" && value !== "" ? value : null);
const isWeekday = (value: unknown): value is number => Number.isInteger(value) && (value as number) >= 0 && (value as number) <= 6;

export function readSchedule(value: unknown): BriefingSchedule {
  const r = record(value);
  return {
    id: typeof r.id === "string" ? r.id : typeof r.id === "number" ? String(r.id) : "",
    name: typeof r.name === "string" ? r.name : "",
    kind: text(r.kind) ?? "",
    accountId: text(r.accountId),
    accountName: text(r.accountName),
    cadence: text(r.cadence) ?? "",
    weekday: isWeekday(r.weekday) ? r.weekday : null,
    timeLocal: typeof r.timeLocal === "string" ? r.timeLocal : "",
    timezone: typeof r.timezone === "string" ? r.timezone : "",
    isEnabled: r.isEnabled === true,
    sections: Array.isArray(r.sections) ? r.sections.filter((s): s is string => typeof s === "string") : [],
    lastRunAt: text(r.lastRunAt),
    lastStatus: text(r.lastStatus),
    lastError: text(r.lastError),
    nextRunAt: text(r.nextRunAt),
  };
}

// The schedules must come as a list; one without its id cannot be edited or run, so it is left out.
export const ScheduleListShape = rowsOf(
  v.pipe(v.looseObject({ id: v.union([id(), v.pipe(v.number(), v.transform(String))]) }), v.transform((r) => readSchedule(r))),
);

// "Agenda" column's second line.
export function scheduleAccountText(s: Pick<BriefingSchedule, "kind" | "accountName">): string {
  if (s.kind !== "client_report") return "Carteira (sem conta)";
  return s.accountName ?? "Sem conta vinculada";
}

export function cadenceText(s: Pick<BriefingSchedule, "cadence" | "weekday" | "timeLocal" | "timezone">): string {
  if (s.cadence === "weekly") {
    const day = s.weekday === null ? "dia não definido" : WEEKDAYS[s.weekday].toLowerCase();
    return `Semanal, toda ${day} às ${s.timeLocal} (${s.timezone})`;
  }
  return `Diária, todo dia às ${s.timeLocal} (${s.timezone})`;
}

export function lastRunLabel(s: Pick<BriefingSchedule, "lastRunAt" | "lastStatus">): { label: string; tone: Tone; failed: boolean } {
  if (s.lastRunAt === null || s.lastStatus === null) return { label: "Nunca executada", tone: "neutral", failed: false };
  if (s.lastStatus === "completed") return { label: "Concluída", tone: "positive", failed: false };
  return { label: "Falhou", tone: "negative", failed: true };
}

// The form.
export interface ScheduleForm {
  id?: string;
  name: string;
  kind: ScheduleKind;
  accountId: string;
  cadence: Cadence;
  weekday: number | null;
  timeLocal: string;
  timezone: string;
  isEnabled: boolean;
  sections: string[];
}

export const NEW_SCHEDULE: ScheduleForm = {
  name: "",
  kind: "signals_briefing",
  accountId: "",
  cadence: "daily",
  weekday: null,
  timeLocal: "08:00",
  timezone: "America/Sao_Paulo",
  isEnabled: true,
  sections: ALL_SECTIONS,
};

export function formOf(s: BriefingSchedule): ScheduleForm {
  return {
    id: s.id,
    name: s.name,
    kind: s.kind === "client_report" ? "client_report" : "signals_briefing",
    accountId: s.accountId ?? "",
    cadence: s.cadence === "weekly" ? "weekly" : "daily",
    weekday: s.weekday,
    timeLocal: s.timeLocal,
    timezone: s.timezone,
    isEnabled: s.isEnabled,
    sections: s.sections.length === 0 ? ALL_SECTIONS : s.sections,
  };
}

// Changes that clear what no longer applies.
export function withKind(form: ScheduleForm, kind: ScheduleKind): ScheduleForm {
  return { ...form, kind, accountId: kind === "signals_briefing" ? "" : form.accountId };
}

export function withCadence(form: ScheduleForm, cadence: Cadence): ScheduleForm {
  return { ...form, cadence, weekday: cadence === "daily" ? null : form.weekday };
}

export const SCHEDULE_ERRORS = {
  name: "Informe um nome entre 3 e 120 caracteres.",
  time: "Informe um horário válido (HH:MM).",
  zone: "Fuso horário não reconhecido. Use um identificador IANA, ex.: America/Sao_Paulo.",
  weekday: "Escolha o dia da semana para uma agenda semanal.",
  account: "Relatório para cliente exige uma conta selecionada.",
} as const;

const TIME = /^([01]\d|2[0-3]):([0-5]\d)$/;

export function isKnownZone(zone: string): boolean {
  if (zone === "") return false;
  try {
    new Intl.DateTimeFormat("en-US", { timeZone: zone });
    return true;
  } catch {
    return false;
  }
}

// The first rule the form breaks, in the order the form shows them; null when it passes.
export function scheduleError(form: ScheduleForm): string | null {
  const name = form.name.trim();
  if (name.length < 3 || name.length > 120) return SCHEDULE_ERRORS.name;
  if (!TIME.test(form.timeLocal)) return SCHEDULE_ERRORS.time;
  if (!isKnownZone(form.timezone.trim())) return SCHEDULE_ERRORS.zone;
  if (form.cadence === "weekly" && form.weekday === null) return SCHEDULE_ERRORS.weekday;
  if (form.kind === "client_report" && form.accountId === "") return SCHEDULE_ERRORS.account;
  return null;
}

// Next run. Wall times are handled as "the zone's clock read as if it were UTC".
const DAY_MS = 86_400_000;
const wallFormats = new Map<string, Intl.DateTimeFormat>();

function wallClock(instant: number, zone: string): number {
  let format = wallFormats.get(zone);
  if (!format) {
    format = new Intl.DateTimeFormat("en-US", {
      timeZone: zone,
      hourCycle: "h23",
      year: "numeric",
      month: "2-digit",
      day: "2-digit",
      hour: "2-digit",
      minute: "2-digit",
      second: "2-digit",
    });
    wallFormats.set(zone, format);
  }
  const parts: Record<string, number> = {};
  for (const part of format.formatToParts(new Date(instant))) if (part.type !== "literal") parts[part.type] = Number(part.value);
  return Date.UTC(parts.year, parts.month - 1, parts.day, parts.hour, parts.minute, parts.second);
}

// The instant at which the zone's clock shows `wall`, or null when the clock skips that time. A
// single correction can land an hour off next to a change of offset, so the offset is read again
// at the corrected instant, and the answer is accepted only when the zone's clock shows `wall`.
export function instantOfWallTime(wall: number, zone: string): number | null {
  const first = wall - (wallClock(wall, zone) - wall);
  const second = wall - (wallClock(first, zone) - first);
  for (const candidate of [second, first]) if (wallClock(candidate, zone) === wall) return candidate;
  return null;
}

export function nextRunAt(form: Pick<ScheduleForm, "cadence" | "weekday" | "timeLocal" | "timezone">, now: number): Date {
  const zone = form.timezone.trim();
  const [hours, minutes] = form.timeLocal.split(":").map(Number);
  const today = wallClock(now, zone);
  const start = today - (today % DAY_MS);
  for (let d = 0; d <= 7; d += 1) {
    const date = new Date(start + d * DAY_MS);
    if (form.cadence === "weekly" && date.getUTCDay() !== form.weekday) continue;
    const instant = instantOfWallTime(Date.UTC(date.getUTCFullYear(), date.getUTCMonth(), date.getUTCDate(), hours, minutes), zone);
    if (instant !== null && instant > now) return new Date(instant);
  }
  return new Date(now + DAY_MS);
}

export interface ScheduleBody {
  id?: string;
  name: string;
  kind: ScheduleKind;
  accountId: string | null;
  cadence: Cadence;
  weekday: number | null;
  timeLocal: string;
  timezone: string;
  isEnabled: boolean;
  nextRunAt: string;
  sections?: string[];
  [key: string]: unknown;
}

export function scheduleBody(form: ScheduleForm, now: number): ScheduleBody {
  const report = form.kind === "client_report";
  return {
    ...(form.id !== undefined ? { id: form.id } : {}),
    name: form.name.trim(),
    kind: form.kind,
    accountId: report ? form.accountId : null,
    cadence: form.cadence,
    weekday: form.cadence === "weekly" ? form.weekday : null,
    timeLocal: form.timeLocal,
    timezone: form.timezone.trim(),
    isEnabled: form.isEnabled,
    nextRunAt: nextRunAt(form, now).toISOString(),
    ...(report ? { sections: form.sections } : {}),
  };
}
