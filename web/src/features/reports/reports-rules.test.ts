import { describe, expect, it } from "vitest";
import { acknowledgedText, costCoverageBadge, coveredPeriod, createdAtText, noveltyBadge, originText, performanceFigures, reportTypeLabel } from "./reports-rules";

describe("generated reports", () => {
  it.each([
    ["both ends", "2026-11-01", "2026-11-30", "01/11/2026 a 30/11/2026"],
    ["only the start, a full timestamp cut to its day", "2026-11-01T00:00:00-03:00", null, "a partir de 01/11/2026"],
    ["only the end", "", "2026-12-05", "até 05/12/2026"],
    ["neither", null, undefined, "período não informado"],
    ["a text that is not a date", "novembro", "dezembro", "novembro a dezembro"],
  ])("%s", (_name, from, to, text) => {
    expect(coveredPeriod(from, to)).toBe(text);
  });

  it("the chat as origin, other origins as they are", () => {
    expect(originText("chat:abc")).toBe("Gerado pelo agente no chat");
    expect(originText("ana")).toBe("ana");
  });

  it("unknown types show their own text; a creation moment that is not a date shows raw", () => {
    expect(reportTypeLabel("roas_analysis")).toBe("Análise e retorno de ROAS");
    expect(reportTypeLabel("legacy_summary")).toBe("legacy_summary");
    expect(createdAtText("ontem")).toBe("Gerado em ontem");
  });
});

describe("results", () => {
  it.each([
    [1, "1 resultado marcado como visto.", "1 novidade"],
    [4, "4 resultados marcados como vistos.", "4 novidades"],
  ])("%i", (n, toast, badge) => {
    expect(acknowledgedText(n)).toBe(toast);
    expect(noveltyBadge(n)).toBe(badge);
  });
});

describe("products report", () => {
  it.each([
    [{ complete: true, unitsWithCost: 10 }, "completo"],
    [{ complete: false, unitsWithCost: 3 }, "parcial"],
    [{ complete: false, unitsWithCost: 0 }, "faltando"],
    [{ complete: false, unitsWithCost: null }, "faltando"],
  ])("cost coverage %j reads %s", (c, label) => {
    expect(costCoverageBadge(c).label).toBe(label);
  });
});

describe("performance figures", () => {
  const totals = { revenue: 1000, revenueChangePercent: -3.25, orders: 9, ordersChangePercent: 0, units: 12, averageTicket: null };

  it("readable: values and their change against the period before", () => {
    expect(performanceFigures("ok", totals).map((f) => [f.value, f.change.text])).toEqual([
      ["R$\u00a01.000,00", "\u22123,3% vs. período anterior"],
      ["9", "igual ao período anterior"],
      ["12", "sem base de comparação"],
      ["—", "sem base de comparação"],
    ]);
  });

  it("not synchronised: every figure a dash, no comparison", () => {
    expect(performanceFigures("not_synced", totals).every((f) => f.value === "—" && f.change.text === "sem base de comparação")).toBe(true);
  });
});
