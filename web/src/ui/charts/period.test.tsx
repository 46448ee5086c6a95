// Dates are worked out in the local time of São Paulo, so a late evening is already the next day
// in UTC: the windows must follow the local calendar.
process.env.TZ = "America/Sao_Paulo";

import { renderToStaticMarkup } from "react-dom/server";
import { describe, expect, it } from "vitest";
import { chartState } from "./chart-state";
import { compositionShares } from "./composition-chart-frame";
import { LinhaDeKpis } from "./kpi-row";
import {
  changeRange,
  choosePreset,
  periodJson,
  readStoredPeriod,
  resolvePeriod,
  resolvePresetRange,
  type PeriodSelection,
} from "./period";
import { periodQuery } from "@/api/panel/query";

const at = (y: number, m: number, d: number, h = 12, min = 0) => new Date(y, m - 1, d, h, min);

describe("preset windows", () => {
  it("runs where the local day and the UTC day differ in the evening", () => {
    expect(at(2025, 3, 1, 23, 30).toISOString().slice(0, 10)).toBe("2025-03-02");
  });

  const cases: [string, "7" | "15" | "30", Date, string, string][] = [
    ["7 days on 2025-03-01", "7", at(2025, 3, 1), "2025-02-23", "2025-03-01"],
    ["7 days on 2024-03-01 (leap year)", "7", at(2024, 3, 1), "2024-02-24", "2024-03-01"],
    ["15 days across a year", "15", at(2026, 1, 5), "2025-12-22", "2026-01-05"],
    ["30 days", "30", at(2026, 3, 31), "2026-03-02", "2026-03-31"],
    ["late evening stays on the local day", "7", at(2025, 3, 1, 23, 30), "2025-02-23", "2025-03-01"],
    ["just after local midnight", "7", at(2025, 3, 2, 0, 5), "2025-02-24", "2025-03-02"],
  ];
  it.each(cases)("%s", (_name, preset, now, dateFrom, dateTo) => {
    expect(resolvePresetRange(preset, now)).toEqual({ dateFrom, dateTo });
  });
});

describe("resolving a selection", () => {
  const now = at(2026, 3, 31);
  const cases: [string, PeriodSelection, { dateFrom: string; dateTo: string }, string][] = [
    ["a preset", { preset: "15" }, { dateFrom: "2026-03-17", dateTo: "2026-03-31" }, "?dateFrom=2026-03-17&dateTo=2026-03-31"],
    ["a range", { preset: "custom", dateFrom: "2026-01-01", dateTo: "2026-01-31" }, { dateFrom: "2026-01-01", dateTo: "2026-01-31" }, "?dateFrom=2026-01-01&dateTo=2026-01-31"],
    ["a range entered backwards is put in order", { preset: "custom", dateFrom: "2026-02-10", dateTo: "2026-02-01" }, { dateFrom: "2026-02-01", dateTo: "2026-02-10" }, "?dateFrom=2026-02-01&dateTo=2026-02-10"],
    ["no dates yet: the 30-day window", { preset: "custom" }, { dateFrom: "2026-03-02", dateTo: "2026-03-31" }, "?dateFrom=2026-03-02&dateTo=2026-03-31"],
    ["one date: the other from the 30-day window", { preset: "custom", dateFrom: "2026-03-20" }, { dateFrom: "2026-03-20", dateTo: "2026-03-31" }, "?dateFrom=2026-03-20&dateTo=2026-03-31"],
    ["an emptied field comes first and is left out of the query", { preset: "custom", dateFrom: "2026-03-05", dateTo: "" }, { dateFrom: "", dateTo: "2026-03-05" }, "?dateTo=2026-03-05"],
  ];
  it.each(cases)("%s", (_name, selection, range, query) => {
    const resolved = resolvePeriod(selection, now);
    expect(resolved).toEqual(range);
    expect(periodQuery(resolved)).toBe(query);
  });
});

describe("stored periods", () => {
  const storage = (value: string | null) => ({ getItem: () => value });
  const cases: [string, string | null, PeriodSelection | null][] = [
    ["missing", null, null],
    ["a preset as text", '{"preset":"15"}', { preset: "15" }],
    ["a preset as a number is ignored", '{"preset":15}', null],
    ["a preset drops other fields", '{"preset":"7","dateFrom":"2026-01-01","x":1}', { preset: "7" }],
    ["a range", '{"preset":"custom","dateFrom":"2026-01-01","dateTo":"2026-01-02"}', { preset: "custom", dateFrom: "2026-01-01", dateTo: "2026-01-02" }],
    ["a range without dates", '{"preset":"custom"}', null],
    ["a range with one date", '{"preset":"custom","dateFrom":"2026-01-01"}', null],
    ["a range with a number", '{"preset":"custom","dateFrom":"2026-01-01","dateTo":20260102}', null],
    ["unknown preset", '{"preset":"90"}', null],
    ["not JSON", "{preset", null],
    ["JSON null", "null", null],
    ["JSON text", '"30"', null],
  ];
  it.each(cases)("%s", (_name, value, expected) => {
    expect(readStoredPeriod(storage(value), "k")).toEqual(expected);
  });

  it("reads nothing when storage refuses", () => {
    const refusing = {
      getItem: () => {
        throw new DOMException("denied", "SecurityError");
      },
    };
    expect(readStoredPeriod(refusing, "k")).toBeNull();
  });

  it("writes only the selection's fields", () => {
    expect(periodJson({ preset: "7" })).toBe('{"preset":"7"}');
    expect(periodJson({ preset: "custom", dateFrom: "a", dateTo: "b", extra: 1 } as PeriodSelection)).toBe('{"preset":"custom","dateFrom":"a","dateTo":"b"}');
  });
});

describe("picker handlers", () => {
  it("a preset stands alone; custom keeps a range already chosen and starts empty after a preset", () => {
    const range: PeriodSelection = { preset: "custom", dateFrom: "2026-01-01", dateTo: "2026-01-09" };
    expect(choosePreset(range, "7")).toEqual({ preset: "7" });
    expect(choosePreset(range, "custom")).toEqual(range);
    expect(choosePreset({ preset: "30" }, "custom")).toEqual({ preset: "custom" });
    expect(changeRange("2026-02-01", "")).toEqual({ preset: "custom", dateFrom: "2026-02-01", dateTo: "" });
  });

  it("'Personalizado' after a preset is stored without dates, which a reload rejects", () => {
    const stored = periodJson(choosePreset({ preset: "15" }, "custom"));
    expect(stored).toBe('{"preset":"custom"}');
    expect(readStoredPeriod({ getItem: () => stored }, "k")).toBeNull();
  });
});

describe("chart frames", () => {
  const cases: [string, boolean, unknown, unknown[] | null | undefined, string][] = [
    ["loading wins", true, new Error("x"), [1], "loading"],
    ["an error shows even with older data", false, new Error("x"), [1], "error"],
    ["missing data", false, null, undefined, "empty"],
    ["no rows", false, undefined, [], "empty"],
    ["rows", false, null, [{ v: null }], "ready"],
  ];
  it.each(cases)("state: %s", (_name, loading, error, data, expected) => {
    expect(chartState(loading, error, data)).toBe(expected);
  });

  it.each([
    ["parts of a whole", [1, 1, 2], [25, 25, 50]],
    ["one decimal", [1, 2], [33.3, 66.7]],
    ["negative parts count as nothing", [-5, 5], [0, 100]],
    ["all zero", [0, 0], [0, 0]],
  ])("shares: %s", (_name, values, shares) => {
    expect(compositionShares(values)).toEqual(shares);
  });
});

describe("KPI row", () => {
  const items = (n: number) => Array.from({ length: n }, (_, i) => ({ id: `k${i + 1}`, label: `K${i + 1}`, value: i }));

  it("draws up to five cards", () => {
    const html = renderToStaticMarkup(<LinhaDeKpis items={items(5)} />);
    expect(html.match(/data-kpi="/g)).toHaveLength(5);
    expect(html).toContain("grid-cols-2 md:grid-cols-3 xl:grid-cols-5");
  });

  it("refuses six, naming the count and the ids", () => {
    expect(() => renderToStaticMarkup(<LinhaDeKpis items={items(6)} />)).toThrow(
      "LinhaDeKpis aceita no máximo 5 itens e recebeu 6 (k1, k2, k3, k4, k5, k6). Agrupe os números ou mova o restante para o escopo de métrica secundária.",
    );
  });
});
