// Brazilian short date and time ("05/12/2026, 14:30") and whole counts ("1.234"), in the machine's
// time zone. The minimum the label tables need; the shared formatters are the general ones.
let shortDateTime: Intl.DateTimeFormat | undefined;
let wholeNumber: Intl.NumberFormat | undefined;

export const countText = (n: number) => (wholeNumber ??= new Intl.NumberFormat("pt-BR", { maximumFractionDigits: 0 })).format(n);

// None for a missing or unreadable value.
export function dateTimeText(value: unknown): string | undefined {
  if (typeof value !== "string" && !(value instanceof Date)) return undefined;
  if (typeof value === "string" && value.trim() === "") return undefined;
  const date = value instanceof Date ? value : new Date(value);
  return Number.isNaN(date.getTime()) ? undefined : (shortDateTime ??= new Intl.DateTimeFormat("pt-BR", { dateStyle: "short", timeStyle: "short" })).format(date);
}
