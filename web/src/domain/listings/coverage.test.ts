import { describe, expect, it } from "vitest";
import { coverageSentence, hasCoveredDay, type CoverageDay } from "./coverage";

// A series of consecutive days from 2026-03-01, "x" a covered day and "." an uncovered one.
function days(pattern: string): CoverageDay[] {
  return [...pattern].map((mark, i) => ({ date: `2026-03-${String(i + 1).padStart(2, "0")}`, covered: mark === "x" }));
}

describe("coverageSentence", () => {
  const cases: { name: string; pattern: string; start: string | null; sentence: string }[] = [
    {
      name: "nothing covered and no capture start",
      pattern: "....",
      start: null,
      sentence: "Nenhuma captura diária foi gravada para este recorte — o período não tem leitura, o que é diferente de ter dado zerado.",
    },
    {
      name: "nothing covered, capture starts after the period",
      pattern: "....",
      start: "2026-03-10",
      sentence: "A captura diária deste recorte começa em 10/03/2026, depois do período escolhido — nenhum dia aqui tem leitura.",
    },
    {
      name: "nothing covered, one day failed after the start",
      pattern: "....",
      start: "2026-03-04",
      sentence:
        "A captura diária deste recorte começa em 04/03/2026, mas nenhum dos 4 dias do período tem leitura — 1 dia ficou sem captura mesmo com o robô já ligado. É falha de captura, não venda zero.",
    },
    {
      name: "nothing covered, several days failed after the start",
      pattern: "....",
      start: "2026-03-02",
      sentence:
        "A captura diária deste recorte começa em 02/03/2026, mas nenhum dos 4 dias do período tem leitura — 3 dias ficaram sem captura mesmo com o robô já ligado. É falha de captura, não venda zero.",
    },
    { name: "every day covered", pattern: "xxx", start: "2026-01-01", sentence: "Os 3 dias do período têm captura diária." },
    { name: "every day covered, no start", pattern: "xxx", start: null, sentence: "Os 3 dias do período têm captura diária." },
    {
      name: "covered from the start on, earlier days before it",
      pattern: "..xx",
      start: "2026-03-03",
      sentence:
        "2 dos 4 dias do período têm captura diária (a partir de 03/03/2026). Os dias anteriores aparecem como falha na linha, nunca como zero — não houve leitura, e não houve queda.",
    },
    {
      name: "partly covered without a known start",
      pattern: ".x.x",
      start: null,
      sentence:
        "2 dos 4 dias do período têm captura diária (a partir de 02/03/2026). Os dias anteriores aparecem como falha na linha, nunca como zero — não houve leitura, e não houve queda.",
    },
    {
      name: "one failed day after the start, none before",
      pattern: "xx.x",
      start: "2026-03-01",
      sentence:
        "3 dos 4 dias do período têm captura diária (a partir de 01/03/2026). 1 dia ficou sem captura mesmo com o robô já ligado — falha de captura, não venda zero. Todos aparecem como falha na linha, nunca como zero.",
    },
    {
      name: "failed days after the start and one day before it",
      pattern: ".x..x",
      start: "2026-03-02",
      sentence:
        "2 dos 5 dias do período têm captura diária (a partir de 02/03/2026). 2 dias ficaram sem captura mesmo com o robô já ligado — falha de captura, não venda zero. 1 dia é anterior ao início da captura (02/03/2026). Todos aparecem como falha na linha, nunca como zero.",
    },
    {
      name: "one failed day after the start and several before it",
      pattern: "...x.x",
      start: "2026-03-04",
      sentence:
        "2 dos 6 dias do período têm captura diária (a partir de 04/03/2026). 1 dia ficou sem captura mesmo com o robô já ligado — falha de captura, não venda zero. 3 dias são anteriores ao início da captura (04/03/2026). Todos aparecem como falha na linha, nunca como zero.",
    },
  ];
  it.each(cases)("$name", ({ pattern, start, sentence }) => {
    expect(coverageSentence({ series: days(pattern), coverageStartDate: start })).toBe(sentence);
  });

  it("names the earliest covered day even when the days come out of order", () => {
    const series = days(".xx").reverse();
    expect(coverageSentence({ series, coverageStartDate: null })).toContain("(a partir de 02/03/2026)");
  });

  it("reads an empty series as nothing recorded", () => {
    expect(coverageSentence({ series: [], coverageStartDate: null })).toMatch(/^Nenhuma captura diária/);
    expect(hasCoveredDay([])).toBe(false);
    expect(hasCoveredDay(days(".x"))).toBe(true);
  });
});
