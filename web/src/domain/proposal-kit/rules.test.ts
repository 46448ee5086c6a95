import { describe, expect, it } from "vitest";
import {
  BUDGET_MESSAGE,
  budgetError,
  LISTING_ID_MESSAGE,
  listingIdError,
  listingIdOf,
  RATIONALE_MESSAGE,
  rationaleError,
  readBudget,
  ROAS_TARGET_MESSAGE,
  roasTargetError,
} from "./rules";

describe("budget", () => {
  it.each([
    ["a decimal comma", "12,5", 12.5],
    ["thousands dots", "1.500", 1500],
    ["thousands dots and a decimal comma", "1.234,5", 1234.5],
    ["a lone decimal point", "12.5", 12.5],
    ["the smallest", "0,01", 0.01],
    ["the largest", "999.999.999", 999_999_999],
    ["blanks around", "  80 ", 80],
  ])("reads %s", (_name, text, expected) => {
    expect(readBudget(text)).toBe(expected);
    expect(budgetError(text)).toBeNull();
  });

  it.each([
    ["empty", ""],
    ["below a cent", "0,001"],
    ["zero", "0"],
    ["negative", "-5"],
    ["above the ceiling", "1.000.000.000"],
    ["text", "cem"],
    ["two commas", "1,2,3"],
  ])("refuses %s", (_name, text) => {
    expect(budgetError(text)).toBe(BUDGET_MESSAGE);
  });
});

describe("ROAS target", () => {
  it.each([
    ["1", null],
    ["35", null],
    ["6,5", null],
    ["0,99", ROAS_TARGET_MESSAGE],
    ["35,01", ROAS_TARGET_MESSAGE],
    ["", ROAS_TARGET_MESSAGE],
    ["seis", ROAS_TARGET_MESSAGE],
  ])("%j → %j", (text, expected) => {
    expect(roasTargetError(text)).toBe(expected);
  });
});

describe("rationale", () => {
  it.each([
    ["nine characters after trimming", "   123456789   ", RATIONALE_MESSAGE],
    ["ten characters", "1234567890", null],
    ["ten accented characters", "ação ação!", null],
    ["a thousand characters", "a".repeat(1000), null],
    ["a thousand and one", "a".repeat(1001), RATIONALE_MESSAGE],
    ["blanks only", " ".repeat(20), RATIONALE_MESSAGE],
  ])("%s", (_name, text, expected) => {
    expect(rationaleError(text)).toBe(expected);
  });
});

describe("listing id", () => {
  it("is required and sent trimmed in upper case", () => {
    expect(listingIdError("   ")).toBe(LISTING_ID_MESSAGE);
    expect(listingIdError("mlb1")).toBeNull();
    expect(listingIdOf("  mlb123abc ")).toBe("MLB123ABC");
  });
});
