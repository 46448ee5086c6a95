import { describe, expect, it } from "vitest";
import {
  capCount,
  cappedCountLabel,
  cappedCountText,
  formatCount,
  formatDateTime,
  formatFixed,
  formatMoney,
  formatNumber,
  formatPercent,
  formatRatio,
  longDayLabel,
  shortDayLabel,
  sumCappedCounts,
} from "./";

// Intl writes a no-break space between "R$" and the figure.
const NBSP = "\u00a0";

describe("formatters", () => {
  const cases: [string, () => string, string][] = [
    ["money", () => formatMoney(1234.5), `R$${NBSP}1.234,50`],
    ["negative money", () => formatMoney(-3), `-R$${NBSP}3,00`],
    ["money of null", () => formatMoney(null), "—"],
    ["money of NaN", () => formatMoney(Number.NaN), "—"],
    ["money of Infinity", () => formatMoney(Number.POSITIVE_INFINITY), "—"],
    ["number keeps at most 2 digits", () => formatNumber(12345.678), "12.345,68"],
    ["number drops trailing zeros", () => formatNumber(2.5), "2,5"],
    ["number with 0 digits", () => formatNumber(2.5, 0), "3"],
    ["number of undefined", () => formatNumber(undefined), "—"],
    ["fixed pads to its digits", () => formatFixed(1.5), "1,50"],
    ["fixed rounds to its digits", () => formatFixed(1234.567), "1.234,57"],
    ["fixed of a whole number", () => formatFixed(3), "3,00"],
    ["fixed of null", () => formatFixed(null), "—"],
    ["percent has exactly 1 digit", () => formatPercent(12.345), "12,3%"],
    ["percent pads", () => formatPercent(7), "7,0%"],
    ["percent with 2 digits", () => formatPercent(7, 2), "7,00%"],
    ["percent of NaN", () => formatPercent(Number.NaN), "—"],
    ["ratio", () => formatRatio(3), "3x"],
    ["ratio rounds to 2 digits", () => formatRatio(2.456), "2,46x"],
    ["ratio of null", () => formatRatio(null), "—"],
    ["count groups thousands", () => formatCount(12000), "12.000"],
  ];
  it.each(cases)("%s", (_name, run, expected) => {
    expect(run()).toBe(expected);
  });

  it("cuts day labels from the text, whatever the time zone", () => {
    expect([shortDayLabel("2026-03-05"), longDayLabel("2026-03-05")]).toEqual(["05/03", "05/03/2026"]);
    expect([shortDayLabel(null), longDayLabel(undefined)]).toEqual(["—", "—"]);
  });

  it("writes date and time with two-digit parts and a dash when unreadable", () => {
    expect(formatDateTime(new Date(2026, 2, 5, 4, 7))).toBe("05/03/2026, 04:07");
    expect([formatDateTime("not a date"), formatDateTime(null), formatDateTime("")]).toEqual(["—", "—", "—"]);
  });
});

describe("capped counts", () => {
  const caps: [string, number | null | undefined, ReturnType<typeof capCount>][] = [
    ["below the limit", 7, { count: 7, atLimit: false }],
    ["at the limit", 100, { count: 100, atLimit: true }],
    ["above the limit", 150, { count: 100, atLimit: true }],
    ["zero", 0, null],
    ["negative", -2, null],
    ["not a number", Number.NaN, null],
    ["null", null, null],
  ];
  it.each(caps)("capCount %s", (_name, n, expected) => {
    expect(capCount(n, 100)).toEqual(expected);
  });

  it("writes and speaks a count, with 'pelo menos' at the limit", () => {
    expect(cappedCountText({ count: 100, atLimit: true })).toBe("100+");
    expect(cappedCountText({ count: 7, atLimit: false })).toBe("7");
    expect(cappedCountLabel({ count: 1, atLimit: false }, "sinal", "sinais")).toBe("1 sinal");
    expect(cappedCountLabel({ count: 3, atLimit: false }, "sinal", "sinais")).toBe("3 sinais");
    expect(cappedCountLabel({ count: 100, atLimit: true }, "sinal", "sinais")).toBe("pelo menos 100 sinais");
  });

  it("adds counts, at the limit when any part is, none when all are none", () => {
    expect(sumCappedCounts([{ count: 2, atLimit: false }, null, { count: 50, atLimit: true }])).toEqual({ count: 52, atLimit: true });
    expect(sumCappedCounts([{ count: 2, atLimit: false }, { count: 3, atLimit: false }])).toEqual({ count: 5, atLimit: false });
    expect(sumCappedCounts([null, undefined])).toBeNull();
  });
});
