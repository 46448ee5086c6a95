import { describe, expect, it } from "vitest";
import {
  cadenceText,
  formOf,
  instantOfWallTime,
  lastRunLabel,
  NEW_SCHEDULE,
  nextRunAt,
  readSchedule,
  SCHEDULE_ERRORS,
  scheduleBody,
  scheduleError,
  withCadence,
  withKind,
  type ScheduleForm,
} from "./schedule-rules";

const at = (iso: string) => Date.parse(iso);
const form = (fields: Partial<ScheduleForm>): ScheduleForm => ({ ...NEW_SCHEDULE, name: "Briefing diário", ...fields });

describe("scheduleError", () => {
  it.each<[string, Partial<ScheduleForm>, string | null]>([
    ["a valid daily briefing", {}, null],
    ["a name of two characters, even padded", { name: "  ab  " }, SCHEDULE_ERRORS.name],
    ["a name of 121 characters", { name: "a".repeat(121) }, SCHEDULE_ERRORS.name],
    ["a name of 120 characters", { name: "a".repeat(120) }, null],
    ["hour 24", { timeLocal: "24:00" }, SCHEDULE_ERRORS.time],
    ["minute 60", { timeLocal: "08:60" }, SCHEDULE_ERRORS.time],
    ["a time without its leading zero", { timeLocal: "8:00" }, SCHEDULE_ERRORS.time],
    ["an empty zone", { timezone: "   " }, SCHEDULE_ERRORS.zone],
    ["an unknown zone", { timezone: "America/Atlantida" }, SCHEDULE_ERRORS.zone],
    ["a zone with blanks around it", { timezone: " UTC " }, null],
    ["weekly without a day", { cadence: "weekly" }, SCHEDULE_ERRORS.weekday],
    ["a client report without an account", { kind: "client_report" }, SCHEDULE_ERRORS.account],
    // In the form's order: the name first, the account last.
    ["every rule broken at once", { name: "x", timeLocal: "99:99", timezone: "", cadence: "weekly", kind: "client_report" }, SCHEDULE_ERRORS.name],
    ["a bad time and zone", { timeLocal: "99:99", timezone: "" }, SCHEDULE_ERRORS.time],
    ["weekly without a day and a report without an account", { cadence: "weekly", kind: "client_report" }, SCHEDULE_ERRORS.weekday],
  ])("%s", (_name, fields, expected) => {
    expect(scheduleError(form(fields))).toBe(expected);
  });
});

describe("nextRunAt", () => {
  it.each<[string, Partial<ScheduleForm>, string, string]>([
    ["daily, the time already passed today: tomorrow", { timeLocal: "08:00" }, "2026-12-05T12:00:00Z", "2026-12-06T11:00:00.000Z"],
    ["daily, the time still ahead today: today", { timeLocal: "08:00" }, "2026-12-05T10:00:00Z", "2026-12-05T11:00:00.000Z"],
    ["daily, exactly now: tomorrow", { timeLocal: "08:00" }, "2026-12-05T11:00:00Z", "2026-12-06T11:00:00.000Z"],
    // 22:30 on the 5th in São Paulo is already the 6th in UTC: "today" is the zone's.
    ["daily, late evening in the zone", { timeLocal: "23:00" }, "2026-12-06T01:30:00Z", "2026-12-06T02:00:00.000Z"],
    // 2026-12-05 is a Saturday.
    ["weekly on today's weekday, time passed: a week later", { cadence: "weekly", weekday: 6 }, "2026-12-05T12:00:00Z", "2026-12-12T11:00:00.000Z"],
    ["weekly on a later weekday", { cadence: "weekly", weekday: 1 }, "2026-12-05T12:00:00Z", "2026-12-07T11:00:00.000Z"],
    ["in UTC", { timezone: "UTC", timeLocal: "00:15" }, "2026-12-05T12:00:00Z", "2026-12-06T00:15:00.000Z"],
    ["in Noronha", { timezone: "America/Noronha", timeLocal: "09:30" }, "2026-12-05T12:00:00Z", "2026-12-06T11:30:00.000Z"],
    // New York moves from -05:00 to -04:00 at 02:00 on 2026-03-08 and back at 02:00 on 2026-11-01;
    // correcting the offset once lands these an hour off.
    ["the day the zone moves forward", { timezone: "America/New_York", timeLocal: "05:00" }, "2026-03-07T20:00:00Z", "2026-03-08T09:00:00.000Z"],
    ["a time the clock skips that day: the next day", { timezone: "America/New_York", timeLocal: "02:30" }, "2026-03-07T20:00:00Z", "2026-03-09T06:30:00.000Z"],
    ["the day the zone moves back", { timezone: "America/New_York", timeLocal: "03:00" }, "2026-10-31T20:00:00Z", "2026-11-01T08:00:00.000Z"],
    ["a zone east of UTC the day it moves back", { timezone: "Europe/Lisbon", timeLocal: "00:30" }, "2026-10-24T12:00:00Z", "2026-10-24T23:30:00.000Z"],
  ])("%s", (_name, fields, now, expected) => {
    expect(nextRunAt(form(fields), at(now)).toISOString()).toBe(expected);
  });

  it("shows the chosen wall time in the zone for every hour of a day of change", () => {
    const zone = "America/New_York";
    const clock = new Intl.DateTimeFormat("en-GB", { timeZone: zone, hour: "2-digit", minute: "2-digit", hourCycle: "h23" });
    for (let hour = 0; hour < 24; hour += 1) {
      const instant = instantOfWallTime(Date.UTC(2026, 2, 8, hour, 0), zone);
      if (hour === 2) expect(instant).toBeNull();
      else expect(clock.format(instant!)).toBe(`${String(hour).padStart(2, "0")}:00`);
    }
  });
});

describe("the form", () => {
  it("a new schedule starts as the internal daily briefing at 08:00 in São Paulo with every section", () => {
    expect(NEW_SCHEDULE).toMatchObject({ name: "", kind: "signals_briefing", accountId: "", cadence: "daily", weekday: null, timeLocal: "08:00", timezone: "America/Sao_Paulo", isEnabled: true });
    expect(NEW_SCHEDULE.sections).toEqual(["summary", "sales", "dre", "ads", "inventory", "reputation", "timeline", "next_steps"]);
  });

  it("an edited schedule without sections gets them all; switching clears what no longer applies", () => {
    const edited = formOf(readSchedule({ id: "s1", name: "Cliente", kind: "client_report", accountId: "acc-1", cadence: "weekly", weekday: 2, timeLocal: "07:00", timezone: "UTC", isEnabled: false, sections: [] }));
    expect(edited.sections).toHaveLength(8);
    expect(withKind(edited, "signals_briefing").accountId).toBe("");
    expect(withKind(edited, "client_report").accountId).toBe("acc-1");
    expect(withCadence(edited, "daily").weekday).toBeNull();
  });

  it("the body sends the trimmed name and zone, an account and sections only for client reports, a weekday only for weekly", () => {
    const now = at("2026-12-05T12:00:00Z");
    expect(scheduleBody(form({ name: "  Briefing  ", timezone: " UTC ", accountId: "acc-1", cadence: "daily", weekday: 3 }), now)).toEqual({
      name: "Briefing",
      kind: "signals_briefing",
      accountId: null,
      cadence: "daily",
      weekday: null,
      timeLocal: "08:00",
      timezone: "UTC",
      isEnabled: true,
      nextRunAt: "2026-12-06T08:00:00.000Z",
    });
    const report = scheduleBody(form({ id: "s9", kind: "client_report", accountId: "acc-2", cadence: "weekly", weekday: 1, sections: ["sales"] }), now);
    expect(report).toMatchObject({ id: "s9", accountId: "acc-2", weekday: 1, sections: ["sales"], nextRunAt: "2026-12-07T11:00:00.000Z" });
  });
});

describe("the table's texts", () => {
  it.each([
    [{ cadence: "daily", weekday: null, timeLocal: "08:00", timezone: "America/Sao_Paulo" }, "Diária, todo dia às 08:00 (America/Sao_Paulo)"],
    [{ cadence: "weekly", weekday: 1, timeLocal: "07:30", timezone: "UTC" }, "Semanal, toda segunda-feira às 07:30 (UTC)"],
    [{ cadence: "weekly", weekday: null, timeLocal: "07:30", timezone: "UTC" }, "Semanal, toda dia não definido às 07:30 (UTC)"],
  ])("cadence %#", (s, expected) => {
    expect(cadenceText(s)).toBe(expected);
  });

  it.each([
    [{ lastRunAt: null, lastStatus: null }, "Nunca executada"],
    [{ lastRunAt: "2026-12-05T08:00:00Z", lastStatus: null }, "Nunca executada"],
    [{ lastRunAt: null, lastStatus: "completed" }, "Nunca executada"],
    [{ lastRunAt: "2026-12-05T08:00:00Z", lastStatus: "completed" }, "Concluída"],
    [{ lastRunAt: "2026-12-05T08:00:00Z", lastStatus: "failed" }, "Falhou"],
  ])("last run %#", (s, expected) => {
    expect(lastRunLabel(s).label).toBe(expected);
  });
});
