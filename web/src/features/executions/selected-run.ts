// Which run the screen follows: the one picked (or just put in the queue), else the first that is
// still working, else the newest; none while there is no run at all.
import { isRunActive, type ExecutionRun } from "@/domain/runs/run-texts";

export function selectedRunId(picked: string | null, runs: readonly ExecutionRun[]): string | null {
  if (picked) return picked;
  return (runs.find(isRunActive) ?? runs[0])?.runId ?? null;
}

// "<t> falha em <k> causa. …", over the failure groups of a run.
export function failureSummary(groups: readonly { count?: number }[]): string {
  const total = groups.reduce((sum, g) => sum + (typeof g.count === "number" ? g.count : 0), 0);
  const causes = groups.length;
  return `${total} ${total === 1 ? "falha" : "falhas"} em ${causes} ${causes === 1 ? "causa" : "causas"}. Resolver a causa resolve todas as linhas dela de uma vez.`;
}
