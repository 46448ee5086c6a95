import { describe, expect, it } from "vitest";
import { INVALID_ANSWER_MESSAGE } from "@/api/answer";
import { readAccountHistory, readSimulation } from "./history-queries";

describe("the history answers", () => {
  it.each([
    ["account history", readAccountHistory],
    ["decision simulation", readSimulation],
  ] as const)("%s: an answer that is not a record fails, an empty record reads as absent values", (_, read) => {
    for (const answer of [null, [], "erro", 7]) expect(() => read(answer)).toThrow(INVALID_ANSWER_MESSAGE);
    expect(JSON.stringify(read({}))).not.toMatch(/NaN|undefined|\[object Object\]/);
  });
});
