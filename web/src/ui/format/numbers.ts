// Numbers, money, percentages and multiples in the Brazilian formats. A missing or non-finite value
// is shown as a dash, never as zero.

export const MISSING = "—";

const LOCALE = "pt-BR";

const money = new Intl.NumberFormat(LOCALE, { style: "currency", currency: "BRL" });
const numberFormats = new Map<string, Intl.NumberFormat>();

function cached(key: string, options: Intl.NumberFormatOptions): Intl.NumberFormat {
  let format = numberFormats.get(key);
  if (!format) {
    format = new Intl.NumberFormat(LOCALE, options);
    numberFormats.set(key, format);
  }
  return format;
}

export function isFiniteNumber(value: unknown): value is number {
  return typeof value === "number" && Number.isFinite(value);
}

export function formatMoney(value: number | null | undefined): string {
  return isFiniteNumber(value) ? money.format(value) : MISSING;
}

export function formatNumber(value: number | null | undefined, digits = 2): string {
  if (!isFiniteNumber(value)) return MISSING;
  return cached(`n${digits}`, { maximumFractionDigits: digits }).format(value);
}

// Exactly `digits` fraction digits, for columns that read as fixed-point ("1,50").
export function formatFixed(value: number | null | undefined, digits = 2): string {
  if (!isFiniteNumber(value)) return MISSING;
  return cached(`f${digits}`, { minimumFractionDigits: digits, maximumFractionDigits: digits }).format(value);
}

// The value is already in percent units: 12.345 shows as "12,3%".
export function formatPercent(value: number | null | undefined, digits = 1): string {
  if (!isFiniteNumber(value)) return MISSING;
  return `${cached(`p${digits}`, { minimumFractionDigits: digits, maximumFractionDigits: digits }).format(value)}%`;
}

export function formatRatio(value: number | null | undefined): string {
  return isFiniteNumber(value) ? `${formatNumber(value, 2)}x` : MISSING;
}

// Whole counts (thousands grouped); the same dash when there is no count.
export function formatCount(value: number | null | undefined): string {
  return formatNumber(value, 0);
}
