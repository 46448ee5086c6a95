// Counts in the Brazilian way, and the word that agrees with them.
export const plural = (n: number, one: string, many: string) => (n === 1 ? one : many);
export const pt = (n: number) => n.toLocaleString("pt-BR");
// A count that may be absent: a dash, never a zero.
export const dashOr = (n: number | null) => (n === null ? "—" : pt(n));
