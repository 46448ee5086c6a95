import { describe, expect, it } from "vitest";
import { threeWayMerge } from "./merge";

const lines = (...parts: string[]) => parts.join("\n");

describe("three-way merge", () => {
  it("merges line stretches changed on one side, and marks those changed differently on both", () => {
    const base = lines("título", "um", "dois", "três", "quatro");
    const cases: { name: string; base: string | null; mine: string; theirs: string; merged: string; conflict: boolean }[] = [
      { name: "same on both sides", base, mine: "x", theirs: "x", merged: "x", conflict: false },
      { name: "only theirs changed", base, mine: base, theirs: lines("título", "UM"), merged: lines("título", "UM"), conflict: false },
      { name: "only mine changed", base, mine: lines("novo"), theirs: base, merged: "novo", conflict: false },
      {
        name: "different lines on each side: both edits, no markers",
        base,
        mine: lines("título", "um (meu)", "dois", "três", "quatro"),
        theirs: lines("título", "um", "dois", "três", "quatro (deles)", "cinco"),
        merged: lines("título", "um (meu)", "dois", "três", "quatro (deles)", "cinco"),
        conflict: false,
      },
      {
        name: "the same line changed differently",
        base,
        mine: lines("título", "um", "DOIS meu", "três", "quatro"),
        theirs: lines("título", "um", "dois deles", "três", "quatro"),
        merged: lines("título", "um", "<<<<<<< local", "DOIS meu", "=======", "dois deles", ">>>>>>> remoto", "três", "quatro"),
        conflict: true,
      },
      {
        name: "the same change on both sides of one stretch",
        base,
        mine: lines("título", "um", "igual", "três", "quatro", "meu fim"),
        theirs: lines("título", "um", "igual", "três", "quatro"),
        merged: lines("título", "um", "igual", "três", "quatro", "meu fim"),
        conflict: false,
      },
      {
        name: "lines removed on one side and added on the other",
        base,
        mine: lines("título", "três", "quatro"),
        theirs: lines("novo topo", "título", "um", "dois", "três", "quatro"),
        merged: lines("novo topo", "título", "três", "quatro"),
        conflict: false,
      },
      {
        name: "no base: one whole-text block",
        base: null,
        mine: lines("a", "b"),
        theirs: lines("a", "c"),
        merged: lines("<<<<<<< local", "a", "b", "=======", "a", "c", ">>>>>>> remoto"),
        conflict: true,
      },
    ];
    for (const c of cases) expect(threeWayMerge(c.base, c.mine, c.theirs), c.name).toEqual({ merged: c.merged, hasConflict: c.conflict });
  });

  it("merges long notes with many repeated lines: edits apart come together, the same line changed twice is marked", () => {
    // 20,000 lines, a third of them blank and the rest repeating every 50: a table of every pair of
    // lines would not fit in memory.
    const base = Array.from({ length: 20_000 }, (_, i) => (i % 3 === 2 ? "" : `linha ${i % 50}`));
    const edit = (from: number, step: number, tag: string) => base.map((line, i) => (i >= from && i % step === 0 ? `${line} ${tag}` : line));
    const mine = edit(0, 997, "(meu)").map((line, i) => (i >= 10_000 ? base[i] : line));
    const theirs = edit(10_000, 991, "(deles)");
    const expected = base.map((line, i) => (mine[i] !== line ? mine[i] : theirs[i]));
    expect(threeWayMerge(lines(...base), lines(...mine), lines(...theirs))).toEqual({ merged: lines(...expected), hasConflict: false });

    const both = threeWayMerge(lines(...base), lines(...edit(0, 4001, "(meu)")), lines(...edit(0, 4001, "(deles)")));
    expect(both.hasConflict).toBe(true);
    expect(both.merged.split("\n").filter((line) => line === "<<<<<<< local")).toHaveLength(5);
  });
});
