import { describe, expect, it } from "vitest";
import { INVALID_ANSWER_MESSAGE, readAnswer } from "@/api/answer";
import { DispatchQueueAnswer } from "./shipping-answers";
import { queueFigures, truncationNote } from "./shipping-rules";

const read = (answer: unknown) => readAnswer(DispatchQueueAnswer, answer);

describe("dispatch queue answer", () => {
  it.each([
    ["a list", [{ shipmentId: "1" }]],
    ["null", null],
    ["shipments missing", { summary: { total: 2 } }],
    ["shipments as a record", { summary: { total: 1 }, shipments: { shipmentId: "1" } }],
    ["shipments as null", { summary: { total: 0 }, shipments: null }],
  ])("%s fails as the request, in the transport's words", (_name, answer) => {
    expect(() => read(answer)).toThrow(INVALID_ANSWER_MESSAGE);
  });

  it("reads a partial answer without inventing figures", () => {
    const queue = read({ summary: { total: 2 }, shipments: [{ shipmentId: 9 }, {}] });
    expect(queue.summary).toEqual({ total: 2 });
    // The screen acts on no shipment: one without an id is drawn, keyed by its place.
    expect(queue.shipments.map((s) => s.shipmentId)).toEqual(["9", "envio-1"]);
    expect([queue.count, queue.total, queue.limit, queue.leftOut]).toEqual([2, 2, 500, 0]);
    // A figure that did not come shows neither caption.
    expect(queueFigures(queue.summary).map((f) => [f.value, f.caption])).toEqual([
      [2, "Tudo que o Mercado Livre já avisou sobre esta conta"],
      [undefined, undefined],
      [undefined, undefined],
      [undefined, undefined],
      [undefined, undefined],
    ]);
  });

  it.each([
    ["the summary as a list", { summary: [5], shipments: [] }, {}],
    ["figures as texts", { summary: { total: "5", readyToShip: 1, newestFetchedAt: 1733400000 }, shipments: [] }, { readyToShip: 1 }],
  ])("reads %s as absent figures", (_name, answer, summary) => {
    expect(read(answer).summary).toEqual(summary);
  });

  it("reads a shipment's mistyped fields as absent, its lists as their readable entries, and leaves out what is not a shipment", () => {
    const queue = read({
      summary: { total: 4 },
      shipments: [
        {
          shipmentId: { id: 1 },
          items: [{ itemId: 5, description: ["Fone"], listingSynced: "no", quantity: "2" }, "MLB1", null],
          status: 3,
          invoiceNumber: 1234,
          trackingMethod: {},
          orderIds: ["2000000001", 2000000002, { id: "2000000003" }, " ", 1.5],
          fetchedAt: null,
        },
        { shipmentId: "44002", items: "nenhum", orderIds: "2000000004" },
        "44003",
        [],
      ],
      count: "4",
      total: 600,
      limit: null,
    });
    expect(queue.leftOut).toBe(2);
    expect(queue.shipments).toEqual([
      { shipmentId: "envio-0", items: [{}], orderIds: ["2000000001", "2000000002"] },
      { shipmentId: "44002", items: [], orderIds: [] },
    ]);
    expect(truncationNote(queue)).toBe("Mostrando 2 de 600 envios. Use os filtros para chegar ao resto.");
  });
});
