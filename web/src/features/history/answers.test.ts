import { describe, expect, it } from "vitest";
import { INVALID_ANSWER_MESSAGE, readAnswer, type Shape } from "@/api/answer";
import { AccountHistoryAnswer, SimulationAnswer } from "./history-answers";

describe("a history answer of the wrong shape fails as its request", () => {
  it.each([
    ["an account history as a list", AccountHistoryAnswer, []],
    ["an account history as null", AccountHistoryAnswer, null],
    ["a simulation as a text", SimulationAnswer, "erro"],
    ["a simulation as a number", SimulationAnswer, 7],
  ] as const)("%s", (_name, shape: Shape, answer) => {
    expect(() => readAnswer(shape, answer)).toThrow(INVALID_ANSWER_MESSAGE);
  });

  it.each([
    ["account history", AccountHistoryAnswer],
    ["simulation", SimulationAnswer],
  ] as const)("an empty %s record reads as absent values", (_name, shape: Shape) => {
    expect(JSON.stringify(readAnswer(shape, {}))).not.toMatch(/NaN|undefined|\[object Object\]/);
  });
});

describe("inside a history answer, a figure of another type is absent and a row without its identity is left out", () => {
  it("the account history: days without a date are left out, a series that is not a list has no days", () => {
    expect(
      readAnswer(AccountHistoryAnswer, {
        account: "Loja",
        dateFrom: 20261201,
        series: [
          { date: "2026-12-01", covered: "true", activeListings: "120", totalAvailableQty: 900, weightedAvgPrice: null },
          { date: "", covered: true },
          { covered: true, activeListings: 3 },
          null,
        ],
      }),
    ).toEqual({
      accountName: null,
      dateFrom: null,
      dateTo: null,
      coverageStartDate: null,
      series: [{ date: "2026-12-01", covered: false, activeListings: null, totalAvailableQty: 900, weightedAvgPrice: null }],
      leftOut: 3,
    });
    expect(readAnswer(AccountHistoryAnswer, { series: { date: "2026-12-01" } })).toMatchObject({ series: [], leftOut: 0 });
  });

  it("the simulation: scenarios without a name are left out, its parts read field by field", () => {
    const result = readAnswer(SimulationAnswer, {
      id: 17,
      completeness: "partial",
      missingInputs: ["unitCost", 3],
      scenarios: [{ name: "base", available: true, units: "40", revenue: 1000, minimumRoas: { x: 2 } }, { available: true, units: 3 }, "otimista"],
      inventory: [],
      assumptions: { note: 5 },
    });
    expect(result).toEqual({
      id: "17",
      complete: false,
      missingInputs: ["unitCost"],
      scenarios: [
        {
          name: "base",
          available: true,
          volumeFactor: null,
          units: null,
          revenue: 1000,
          contribution: null,
          contributionMarginPercent: null,
          maximumAdsSpend: null,
          minimumRoas: null,
          maximumAcosPercent: null,
        },
      ],
      leftOut: 2,
      ruptureRisk: null,
      coverageDays: null,
      note: null,
    });
    expect(readAnswer(SimulationAnswer, { scenarios: null })).toMatchObject({ scenarios: [], leftOut: 0 });
  });
});
