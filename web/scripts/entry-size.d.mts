export interface EntrySizes {
  minified: number;
  gzip: number;
  brotli: number;
}
export interface EntryBudget {
  minified: number;
  gzip: number;
}
export const ENTRY_BUDGET: EntryBudget;
export function entrySizes(code: string): EntrySizes;
export function entrySizeReport(fileName: string, sizes: EntrySizes, budget?: EntryBudget): { line: string; over: string[] };
