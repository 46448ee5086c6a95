import { describe, expect, it } from "vitest";
import { INVALID_ANSWER_MESSAGE, readAnswer } from "@/api/answer";
import { OrdersAnswer } from "./orders-answers";
import { economicsLines, measuresText, orderCellText, orderHandoverText, paymentText, productId, productTitle, variationText } from "./orders-rules";

const read = (answer: unknown) => readAnswer(OrdersAnswer, answer);

describe("orders answer", () => {
  it.each([
    ["null", null],
    ["a bare list of rows", [{ orderId: "1" }]],
    ["rows missing", { pagination: { matched: 0 } }],
    ["rows as a record", { rows: { orderId: "1" } }],
  ])("%s fails as the request, in the transport's words", (_name, answer) => {
    expect(() => read(answer)).toThrow(INVALID_ANSWER_MESSAGE);
  });

  it("reads the rows and pagination, leaving out and counting rows without an order number", () => {
    const page = read({
      rows: [{ orderId: 7, status: "paid", itemCount: 2, favorited: true }, { status: "paid" }, { orderId: "  " }, { orderId: 7.5 }, "2000000009", null],
      pagination: { matched: 40, nextOffset: 25 },
    });
    expect(page.rows.map((r) => [r.orderId, r.itemCount, r.favorited])).toEqual([["7", 2, true]]);
    expect([page.leftOut, page.matched, page.nextOffset]).toEqual([5, 40, 25]);
    expect(read({ rows: [], pagination: "x" })).toEqual({ rows: [], leftOut: 0, matched: 0, nextOffset: null });
  });

  it("reads a row's mistyped fields as absent, so its cells show their absent values", () => {
    const [row] = read({
      rows: [
        {
          orderId: "2000000001",
          status: { code: "paid" },
          favorited: "yes",
          itemCount: "3",
          primaryItem: { itemId: 12, title: { pt: "Fone" } },
          items: [{ itemId: "MLB1", quantity: { n: 2 }, variationId: "180044", measures: { available: true, dimensions: ["12 cm"] } }, 5],
          payment: { known: true, paymentType: ["Pix"], installments: "3" },
          economics: [],
          economicsNote: 42,
        },
      ],
    }).rows;
    expect(row.favorited).toBe(false);
    expect([productTitle(row), productId(row), orderCellText(row), paymentText(row.payment)]).toEqual(["", "—", "#2000000001 — —", "não informado"]);
    expect(row.items).toHaveLength(1);
    const [item] = row.items;
    expect([item.quantity, variationText(item.variationId), measuresText(item.measures)]).toEqual([
      undefined,
      "sem variação",
      "Medidas não disponíveis (só existem para pedidos já processados na fila de expedição).",
    ]);
    expect([row.economics, row.economicsNote]).toEqual([undefined, undefined]);
    expect(orderHandoverText(row, null)).toBe("Analisar o pedido 2000000001 (produto —) (tela: Vendas · Pedidos).");
  });

  it("reads economics figures of another type as no number", () => {
    const [row] = read({
      rows: [{ orderId: "1", economics: { revenue: "459,70", commission: 55.2, costCoverage: "complete", productCost: null, adsCoverage: "complete", adsAllocated: {} } }],
    }).rows;
    expect(economicsLines(row.economics!).map((line) => [line.label, line.value])).toEqual([
      ["Receita", null],
      ["Comissão", 55.2],
      ["Frete (vendedor)", null],
      ["Imposto", null],
      ["Custo do produto", null],
      ["Embalagem/manuseio", null],
      ["Ads rateado", null],
    ]);
  });
});
