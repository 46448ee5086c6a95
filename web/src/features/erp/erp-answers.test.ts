import { describe, expect, it } from "vitest";
import { INVALID_ANSWER_MESSAGE } from "@/api/answer";
import { differenceText, divergenceCounters, erpValueText, readConnections, readDivergences } from "./erp-rules";

describe("ERP answers", () => {
  it.each<[string, () => unknown]>([
    ["connections as a list", () => readConnections([{ id: "c1", accountId: "acc-1" }], "acc-1")],
    ["connections as null", () => readConnections(null, "acc-1")],
    ["divergences as a record", () => readDivergences({ divergences: { id: "d1" } })],
    ["no divergence list", () => readDivergences({ total: 3 })],
    ["divergences as text", () => readDivergences("nenhuma")],
  ])("%s fails as the request, in the transport's words", (_name, read) => {
    expect(read).toThrow(INVALID_ANSWER_MESSAGE);
  });

  it("reads connections that are no list as none, and leaves out those without an id", () => {
    expect(readConnections({ available: true, connections: null }, "acc-1")).toEqual({ available: true, connections: [], leftOut: 0 });
    const answer = readConnections({ connections: [{ id: 3, accountId: "acc-1", displayName: 5, lastSyncAt: {} }, { accountId: "acc-1" }, "c"] }, "acc-1");
    expect(answer.leftOut).toBe(2);
    expect(answer.connections).toEqual([
      { id: "3", accountId: "acc-1", provider: "", displayName: null, mode: "", status: "", lastSyncAt: null, lastError: null, createdAt: null },
    ]);
  });

  it("leaves out divergences without an id; quantities of another type are no number, never a difference", () => {
    const { rows, leftOut } = readDivergences([
      { id: "a", type: "stock", meliValue: { availableQuantity: "cinco" }, erpValue: { stockQuantity: 3 } },
      { id: "b", type: "stock", meliValue: { availableQuantity: {} }, erpValue: [] },
      { type: "stock", meliValue: { availableQuantity: 1 } },
      null,
    ]);
    expect(leftOut).toBe(2);
    expect(rows.map((r) => [r.id, r.listed, differenceText(r), erpValueText(r)])).toEqual([
      ["a", null, "—", "3"],
      ["b", null, "—", "não medido"],
    ]);
    expect(divergenceCounters(rows)).toEqual({ total: 2, listedAbove: 0, erpAbove: 0, missing: 0 });
  });
});
