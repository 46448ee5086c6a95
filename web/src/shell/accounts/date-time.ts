// Brazilian short date and time ("05/12/2026, 14:30") in the machine's time zone. Kept here until
// the shared formatters can serve it.
const SHORT_DATE_TIME = new Intl.DateTimeFormat("pt-BR", { dateStyle: "short", timeStyle: "short" });

// None for a missing or unreadable value.
export function dateTimeText(value: unknown): string | undefined {
  if (typeof value !== "string" && !(value instanceof Date)) return undefined;
  if (typeof value === "string" && value.trim() === "") return undefined;
  const date = value instanceof Date ? value : new Date(value);
  return Number.isNaN(date.getTime()) ? undefined : SHORT_DATE_TIME.format(date);
}
