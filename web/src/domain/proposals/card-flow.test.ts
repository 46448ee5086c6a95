import { describe, expect, it } from "vitest";
import { cardFlow, initialCardFlow, initialFlowOf } from "./card-flow";
import { mergeEngaged } from "./engaged-proposals";

describe("card flow", () => {
  const failed = { ...cardFlow(initialCardFlow({ state: "pending" }), { type: "start", step: "confirm-approve", busy: false }), error: "Falhou." };

  it("refuses a step change while a mutation runs", () => {
    expect(cardFlow(failed, { type: "start", step: "idle", busy: true })).toBe(failed);
  });

  it("keeps the step and shows the failure until the next step starts", () => {
    const again = cardFlow(failed, { type: "failed", error: "De novo." });
    expect(again).toEqual({ step: "confirm-approve", review: { state: "pending" }, error: "De novo." });
    expect(cardFlow(again, { type: "start", step: "reject", busy: false })).toEqual({ step: "reject", review: { state: "pending" }, error: null });
  });

  it("returns to idle with the new review state on success", () => {
    expect(cardFlow(failed, { type: "succeeded", review: { state: "approved" } })).toEqual({ step: "idle", review: { state: "approved" }, error: null });
  });
});

describe("a card's first state", () => {
  it("starts a card from the approved queue at approved", () => {
    expect(initialFlowOf({ status: "execution_interrupted" }).review).toEqual({ state: "approved" });
    expect(initialFlowOf({ status: "pending" }).review).toEqual({ state: "pending" });
  });
});

describe("engaged proposals", () => {
  it("shows the fetched queue followed by the engaged ones it no longer returns", () => {
    const engaged = new Map([
      ["b", { id: "b", v: "engaged" }],
      ["z", { id: "z", v: "engaged" }],
    ]);
    expect(mergeEngaged([{ id: "a", v: "fetched" }, { id: "b", v: "fetched" }], engaged)).toEqual([
      { id: "a", v: "fetched" },
      { id: "b", v: "fetched" },
      { id: "z", v: "engaged" },
    ]);
  });
});
