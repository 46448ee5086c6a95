// Which run the screen follows: the one picked (or just put in the queue), else the first that is
// still working, else the newest; none while there is no run at all.
import { isRunActive, type ExecutionRun } from "@/domain/runs/run-texts";
import { MISSING } from "@/ui/format/numbers";

export function selectedRunId(picked: string | null, runs: readonly ExecutionRun[]): string | null {
  if (picked) return picked;
  return (runs.find(isRunActive) ?? runs[0])?.runId ?? null;
}

// "<t> falha em <k> causa. …", over the failure groups of a run; a group without its count
// leaves the total unknown.
export function failureSummary(groups: readonly { count?: number }[]): string {
  const counts = groups.map((g) => g.count);
  const total = counts.every((n) => n !== undefined) ? counts.reduce<number>((sum, n) => sum + (n ?? 0), 0) : undefined;
  const causes = groups.length;
  const failures = total === undefined ? `${MISSING} falhas` : `${total} ${total === 1 ? "falha" : "falhas"}`;
  return `${failures} em ${causes} ${causes === 1 ? "causa" : "causas"}. Resolver a causa resolve todas as linhas dela de uma vez.`;
}
