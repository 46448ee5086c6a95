import { describe, expect, it } from "vitest";
import { comparedName, freshnessNote, revenueChangeText, toggleCompared, type ComparisonRow } from "./compare-rules";

const row = (name: string | undefined, updatedAt?: string, extra: Partial<ComparisonRow["account"]> = {}): ComparisonRow => ({
  account: { id: `id-${name}`, name, ...extra },
  dataFreshness: updatedAt === undefined ? undefined : { updatedAt },
});

describe("the comparison", () => {
  it("takes at most ten accounts; an eleventh changes nothing, taking one off frees a place", () => {
    const ten = Array.from({ length: 10 }, (_, i) => `a${i}`);
    expect(toggleCompared(ten, "a10")).toEqual(ten);
    expect(toggleCompared(toggleCompared(ten, "a3"), "a10")).toHaveLength(10);
    expect(toggleCompared(["a"], "a")).toEqual([]);
  });

  it.each([
    [12.34, "+12,3%"],
    [-8.05, "-8,1%"],
    [0, "0,0%"],
    [null, "não medido"],
    [undefined, "não medido"],
  ])("revenue change %s reads %s", (value, text) => {
    expect(revenueChangeText(value)).toBe(text);
  });

  it("names a row by name, else nickname, else id, else a fixed text", () => {
    expect([row("Loja"), row(undefined, undefined, { nickname: "LJ" }), row(" ", undefined, { id: "x-1" }), { account: {} }].map(comparedName)).toEqual([
      "Loja",
      "LJ",
      "x-1",
      "conta sem nome",
    ]);
  });
});

describe("the freshness note", () => {
  it("says nothing with one row, or when every row was measured on the same local day", () => {
    expect(freshnessNote([row("A", "2026-12-03T10:00:00Z")])).toBeUndefined();
    expect(freshnessNote([row("A", "2026-12-03T10:00:00Z"), row("B", "2026-12-03T20:00:00Z")])).toBeUndefined();
  });

  it("names the rows without a readable measurement first", () => {
    expect(freshnessNote([row("A", "2026-12-03T10:00:00Z"), row("B", "ontem"), row("C")])).toBe(
      "Sem sincronização medida em: B, C. A linha dessas contas não descreve o mesmo período das demais.",
    );
  });

  it("lists the days in ascending order, names of one day together", () => {
    expect(freshnessNote([row("Loja", "2026-12-05T15:00:00Z"), row("Casa", "2026-12-03T15:00:00Z"), row("Bazar", "2026-12-05T16:00:00Z")])).toBe(
      "As contas não foram medidas no mesmo dia (Casa em 03/12/2026; Loja, Bazar em 05/12/2026). Sincronize antes de concluir qual está pior.",
    );
  });
});
