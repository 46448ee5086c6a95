import { describe, expect, it } from "vitest";
import { differenceText, divergenceCounters, divergencesExportName, erpValueText, quantityOf, readConnections, readDivergences } from "./erp-rules";

describe("ERP divergence rules", () => {
  it("reads each side as a number only when it is one", () => {
    const cases: [string, unknown, number | null][] = [
      ["a number under its field", { availableQuantity: 5 }, 5],
      ["numeric text", { availableQuantity: "3" }, 3],
      ["the bare value", 7, 7],
      ["absent", {}, null],
      ["empty text", { availableQuantity: " " }, null],
      ["not finite", { availableQuantity: "Infinity" }, null],
      ["not a number", { availableQuantity: "muitos" }, null],
      ["null", null, null],
    ];
    for (const [name, value, expected] of cases) expect(quantityOf(value, "availableQuantity"), name).toBe(expected);
  });

  it("takes the difference as ERP minus listed and counts the rows by it", () => {
    const { rows } = readDivergences({
      divergences: [
        { id: "a", type: "stock", severity: "warning", meliValue: { availableQuantity: 5 }, erpValue: { stockQuantity: 3 } },
        { id: "b", type: "stock", severity: "info", meliValue: { availableQuantity: 1 }, erpValue: { stockQuantity: 4 } },
        { id: "c", type: "missing_erp", severity: "critical", meliValue: { availableQuantity: 2 }, erpValue: null },
        { id: "d", type: "stock", severity: "odd", meliValue: {}, erpValue: { stockQuantity: 2 } },
      ],
    });
    expect(rows.map((r) => [r.id, differenceText(r), erpValueText(r)])).toEqual([
      ["c", "—", "não cadastrado"],
      ["a", "-2", "3"],
      ["b", "+3", "4"],
      ["d", "—", "2"],
    ]);
    expect(divergenceCounters(rows)).toEqual({ total: 4, listedAbove: 1, erpAbove: 1, missing: 1 });
    expect(erpValueText({ type: "stock", erp: null })).toBe("não medido");
  });

  it("orders by severity then newest, and connections of the account by status rank then newest", () => {
    const { rows } = readDivergences([
      { id: "old", severity: "critical", detectedAt: "2026-12-01T00:00:00Z" },
      { id: "new", severity: "critical", detectedAt: "2026-12-03T00:00:00Z" },
      { id: "warn", severity: "warning", detectedAt: "2026-12-04T00:00:00Z" },
    ]);
    expect(rows.map((r) => r.id)).toEqual(["new", "old", "warn"]);
    const answer = readConnections(
      {
        available: true,
        connections: [
          { id: "rev", accountId: "acc-1", status: "revoked", createdAt: "2026-12-05T00:00:00Z" },
          { id: "act", accountId: "acc-1", status: "active", createdAt: "2026-12-04T00:00:00Z" },
          { id: "err-old", accountId: "acc-1", status: "error", createdAt: "2026-11-01T00:00:00Z" },
          { id: "err-new", accountId: "acc-1", status: "reauthorization_required", createdAt: "2026-12-01T00:00:00Z" },
          { id: "other", accountId: "acc-2", status: "active" },
        ],
      },
      "acc-1",
    );
    expect(answer.connections.map((c) => c.id)).toEqual(["err-new", "err-old", "act", "rev"]);
    expect(readConnections({ available: false, connections: [] }, "acc-1").available).toBe(false);
  });

  it("names the export from the account, status, type and day", () => {
    const day = new Date(2026, 11, 5, 12);
    expect(divergencesExportName("acc-1", "open", null, day)).toBe("divergencias-erp-acc-1-open-2026-12-05.csv");
    expect(divergencesExportName("acc-1", "resolved", "missing_erp", day)).toBe("divergencias-erp-acc-1-resolved-missing-erp-2026-12-05.csv");
  });
});
