import { describe, expect, it } from "vitest";
import type { ExecutionRun } from "@/domain/runs/run-texts";
import { failureSummary, selectedRunId } from "./selected-run";

const run = (runId: string, status: string): ExecutionRun => ({ runId, status });

describe("the followed run", () => {
  it.each([
    ["the picked one, even before the list knows it", "new", [run("a", "finished")], "new"],
    ["else the first still working", null, [run("a", "finished"), run("b", "running"), run("c", "queued")], "b"],
    ["else the newest", null, [run("a", "finished"), run("b", "cancelled")], "a"],
    ["none without runs", null, [], null],
  ] as const)("%s", (_name, picked, runs, expected) => {
    expect(selectedRunId(picked, runs)).toBe(expected);
  });

  it("counts failures and causes with their own words", () => {
    expect(failureSummary([{ count: 1 }])).toBe("1 falha em 1 causa. Resolver a causa resolve todas as linhas dela de uma vez.");
    expect(failureSummary([{ count: 3 }, { count: 2 }])).toBe("5 falhas em 2 causas. Resolver a causa resolve todas as linhas dela de uma vez.");
    // A group whose count could not be read leaves the total unknown, not short.
    expect(failureSummary([{ count: 3 }, {}])).toBe("— falhas em 2 causas. Resolver a causa resolve todas as linhas dela de uma vez.");
  });
});
