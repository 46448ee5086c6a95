import { describe, expect, it } from "vitest";
import { parseDecimalText } from "./decimal-text";

describe("parseDecimalText", () => {
  it.each([
    ["1.500", 1500],
    ["1.234,5", 1234.5],
    ["12.345.678,90", 12345678.9],
    ["12,5", 12.5],
    ["  42 ", 42],
    ["-3,25", -3.25],
    ["-1.000", -1000],
    ["12.5", 12.5],
    ["1.5", 1.5],
    ["0", 0],
    ["1234.5", 1234.5],
  ])("%j reads %d", (text, expected) => {
    expect(parseDecimalText(text)).toBe(expected);
  });

  it.each(["", "   ", "1e3", "1.2.3", "1,2,3", "abc", "12,", ",5", "1.50,0.1", "--1", "1 000", "Infinity", "0x10"])(
    "%j is no number",
    (text) => {
      expect(parseDecimalText(text)).toBeNull();
    },
  );
});
