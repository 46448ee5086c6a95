// Sorting rows by a column: nulls last in both directions, numbers by value, texts in Brazilian
// Portuguese collation (case and accents ignored, digit runs by value).

export type SortValue = number | string | null | undefined;
export type SortDirection = "asc" | "desc";

export interface SortState {
  key: string;
  direction: SortDirection;
}

const collator = new Intl.Collator("pt-BR", { sensitivity: "base", numeric: true });

export function compareSortValues(a: SortValue, b: SortValue, direction: SortDirection): number {
  const aMissing = a === null || a === undefined;
  const bMissing = b === null || b === undefined;
  if (aMissing && bMissing) return 0;
  if (aMissing) return 1;
  if (bMissing) return -1;
  const sign = direction === "asc" ? 1 : -1;
  if (typeof a === "number" && typeof b === "number") return (a - b) * sign;
  return collator.compare(String(a), String(b)) * sign;
}

// A click on a header: another column sorts ascending, the same column turns around.
export function nextSort(current: SortState | null, key: string): SortState {
  if (current?.key === key) return { key, direction: current.direction === "asc" ? "desc" : "asc" };
  return { key, direction: "asc" };
}

export function sortRows<Row>(rows: readonly Row[], sort: SortState | null, sortOf: (key: string) => ((row: Row) => SortValue) | undefined): Row[] {
  const read = sort ? sortOf(sort.key) : undefined;
  if (!sort || !read) return [...rows];
  // Array.prototype.sort is stable, so equal values keep their given order.
  return [...rows].sort((a, b) => compareSortValues(read(a), read(b), sort.direction));
}
