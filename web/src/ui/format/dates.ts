// Dates as the screens show them. Day labels are cut from the YYYY-MM-DD text itself, so no time
// zone can move a day.
import { MISSING } from "./numbers";

const ISO_DAY = /^\d{4}-\d{2}-\d{2}/;

// "05/03" from "2026-03-05".
export function shortDayLabel(day: string | null | undefined): string {
  if (typeof day !== "string" || !ISO_DAY.test(day)) return day ?? MISSING;
  return `${day.slice(8, 10)}/${day.slice(5, 7)}`;
}

// "05/03/2026" from "2026-03-05".
export function longDayLabel(day: string | null | undefined): string {
  if (typeof day !== "string" || !ISO_DAY.test(day)) return day ?? MISSING;
  return `${day.slice(8, 10)}/${day.slice(5, 7)}/${day.slice(0, 4)}`;
}

const two = (n: number) => String(n).padStart(2, "0");

// The local calendar date as YYYY-MM-DD.
export function localIsoDate(date: Date = new Date()): string {
  return `${date.getFullYear()}-${two(date.getMonth() + 1)}-${two(date.getDate())}`;
}

const dateTime = new Intl.DateTimeFormat("pt-BR", {
  day: "2-digit",
  month: "2-digit",
  year: "numeric",
  hour: "2-digit",
  minute: "2-digit",
});

// Day, month, year, hours and minutes in local time ("05/03/2026, 14:07"); a dash for a missing
// or unreadable instant.
export function formatDateTime(value: string | number | Date | null | undefined): string {
  if (value === null || value === undefined || value === "") return MISSING;
  const date = value instanceof Date ? value : new Date(value);
  return Number.isNaN(date.getTime()) ? MISSING : dateTime.format(date);
}
