import { describe, expect, it } from "vitest";
import { INVALID_ANSWER_MESSAGE } from "@/api/answer";
import { readPickerListings } from "./listing-picker-rules";
import { readCreatedProposal } from "./submit";

describe("the proposal kit's answers", () => {
  it.each([
    ["the created proposal", readCreatedProposal],
    ["the picker's search", readPickerListings],
  ] as const)("%s: an answer that is not a record or list fails", (_, read) => {
    for (const answer of [null, "ok", 3]) expect(() => read(answer)).toThrow(INVALID_ANSWER_MESSAGE);
  });

  it.each([
    ["both fields", { id: "p-1", nextStep: "Aprovar na fila." }, { id: "p-1", nextStep: "Aprovar na fila." }],
    ["a numeric id", { id: 42 }, { id: "42", nextStep: null }],
    ["mistyped fields", { id: { value: 1 }, nextStep: ["x"] }, { id: "", nextStep: null }],
    ["a blank next step", { id: "p-2", nextStep: "  " }, { id: "p-2", nextStep: null }],
  ])("a created proposal with %s", (_, answer, expected) => {
    expect(readCreatedProposal(answer)).toEqual(expected);
  });

  it("the picker offers only listings with an id, and a mistyped field is absent", () => {
    const rows = [{ itemId: "MLB1", title: { pt: "Cadeira" }, availableQuantity: "3", unitCost: 10 }, { itemId: "" }, { title: "sem id" }, null];
    const read = [readPickerListings(rows), readPickerListings({ listings: rows })];
    const absent = { title: undefined, sellerSku: undefined, thumbnailUrl: undefined, status: undefined, availableQuantity: undefined };
    for (const listings of read) expect(listings).toEqual([{ itemId: "MLB1", ...absent, unitCost: 10 }]);
    expect(readPickerListings({ listings: null })).toEqual([]);
  });
});
