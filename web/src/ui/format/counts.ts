// Counts read from lists with a limit: exact below the limit, "at least" at it.
import { formatCount } from "./numbers";

export interface CappedCount {
  count: number;
  atLimit: boolean;
}

export function capCount(n: number | null | undefined, limit: number): CappedCount | null {
  if (typeof n !== "number" || !Number.isFinite(n) || n <= 0) return null;
  return n >= limit ? { count: limit, atLimit: true } : { count: n, atLimit: false };
}

export function cappedCountText(capped: CappedCount): string {
  return capped.atLimit ? `${formatCount(capped.count)}+` : formatCount(capped.count);
}

export function sumCappedCounts(parts: (CappedCount | null | undefined)[]): CappedCount | null {
  const present = parts.filter((part): part is CappedCount => part != null);
  if (present.length === 0) return null;
  return {
    count: present.reduce((total, part) => total + part.count, 0),
    atLimit: present.some((part) => part.atLimit),
  };
}

export function cappedCountLabel(capped: CappedCount, singular: string, plural: string): string {
  const spoken = `${formatCount(capped.count)} ${capped.count === 1 ? singular : plural}`;
  return capped.atLimit ? `pelo menos ${spoken}` : spoken;
}
