import { describe, expect, it } from "vitest";
import type { OrderEconomics, OrderRow } from "./orders-answers";
import {
  costIncomplete,
  freightFigure,
  grossProfitFigure,
  marginFigure,
  measuresText,
  netProfitFigure,
  orderHandoverText,
  ordersPaging,
  paymentText,
  productTitle,
  shipmentText,
  taxFigure,
} from "./orders-rules";

const COMPLETE: OrderEconomics = {
  grossProfit: 30,
  netProfit: 22,
  taxes: 6,
  marginAfterAdsPercent: 22,
  sellerShippingCost: 21.5,
  sellerShippingCoverage: "complete",
  taxCoverage: "complete",
  costCoverage: "complete",
  adsCoverage: "complete",
};

const order = (fields: Partial<OrderRow> = {}): OrderRow => ({
  orderId: "2000000001",
  status: "paid",
  favorited: false,
  itemCount: 1,
  primaryItem: { itemId: "MLB1", title: "Fone" },
  items: [],
  economics: COMPLETE,
  ...fields,
});

describe("order paging", () => {
  it.each([
    ["nothing matched is still one page", 0, 0, null, { page: 1, pageCount: 1, previousOffset: null, nextOffset: null }],
    ["third page of 65", 65, 50, null, { page: 3, pageCount: 3, previousOffset: 25, nextOffset: null }],
    ["second page keeps the server's next offset", 65, 25, 50, { page: 2, pageCount: 3, previousOffset: 0, nextOffset: 50 }],
    ["an offset past the end stays on the last page", 30, 75, null, { page: 2, pageCount: 2, previousOffset: 50, nextOffset: null }],
    ["an offset between pages goes back no further than 0", 65, 10, 35, { page: 1, pageCount: 3, previousOffset: 0, nextOffset: 35 }],
  ] as const)("%s", (_name, matched, offset, next, expected) => {
    expect(ordersPaging(matched, offset, next)).toEqual(expected);
  });
});

describe("order cells", () => {
  it.each([
    ["one item: the title", order(), "Fone"],
    ["three items: the count of the others", order({ itemCount: 3 }), "Fone (+2)"],
  ])("product title, %s", (_name, row, expected) => {
    expect(productTitle(row)).toBe(expected);
  });

  it.each([
    ["installments above 1", { known: true, paymentType: "Pix", installments: 3 }, "Pix · 3x"],
    ["a single installment", { known: true, paymentType: "Pix", installments: 1 }, "Pix"],
    ["not known", { known: false, paymentType: "Pix", installments: 2 }, "não informado · 2x"],
    ["absent", null, "não informado"],
  ])("payment, %s", (_name, payment, expected) => {
    expect(paymentText(payment)).toBe(expected);
  });

  it("a freight still missing is no number, with its note", () => {
    expect(freightFigure(order({ economics: { ...COMPLETE, sellerShippingCoverage: "missing" } }))).toEqual({
      value: null,
      note: "Frete do vendedor ainda não conciliado para este pedido — o Quorvane busca no Mercado Livre e o valor aparece assim que chegar.",
    });
    expect(freightFigure(order())).toEqual({ value: 21.5 });
  });

  it.each([
    ["complete: no notes", COMPLETE, null, [undefined, undefined, undefined, undefined]],
    [
      "incomplete without notes of its own: the fixed texts",
      { ...COMPLETE, taxCoverage: "partial", costCoverage: "missing", adsCoverage: "missing" },
      null,
      ["Alíquota incompleta para este pedido.", "custo não cadastrado", "Sem Ads sincronizado para este pedido.", "Cobertura incompleta."],
    ],
    [
      "incomplete with the server's notes",
      { ...COMPLETE, taxCoverage: "partial", taxCoverageNote: "Sem NCM.", costCoverage: "missing", costCoverageNote: "Sem custo.", adsCoverage: "missing", adsCoverageNote: "Sem Ads." },
      null,
      ["Sem NCM.", "Sem custo.", "Sem Ads.", "Sem custo."],
    ],
    ["only ads incomplete: the net profit takes the ads note", { ...COMPLETE, adsCoverage: "partial", adsCoverageNote: "Ads de ontem." }, null, [undefined, undefined, "Ads de ontem.", "Ads de ontem."]],
    ["complete with an economics note: on both profits", COMPLETE, "Parcial.", [undefined, "Parcial.", undefined, "Parcial."]],
  ] as const)("coverage notes (tax, gross, margin, net), %s", (_name, economics, economicsNote, expected) => {
    const row = order({ economics, economicsNote: economicsNote ?? undefined });
    expect([taxFigure(row).note, grossProfitFigure(row).note, marginFigure(row).note, netProfitFigure(row).note]).toEqual(expected);
  });

  it("marks a profit as of incomplete cost only when a number is shown and its cost is not complete", () => {
    const partial = order({ economics: { ...COMPLETE, costCoverage: "partial" } });
    expect(costIncomplete(partial, grossProfitFigure(partial))).toBe(true);
    expect(costIncomplete(partial, netProfitFigure(partial))).toBe(true);
    expect(costIncomplete(order(), grossProfitFigure(order()))).toBe(false);
    const unknown = order({ economics: { ...COMPLETE, costCoverage: "partial", grossProfit: undefined } });
    expect(costIncomplete(unknown, grossProfitFigure(unknown))).toBe(false);
    expect(costIncomplete(order({ economics: undefined }), grossProfitFigure(order({ economics: undefined })))).toBe(false);
  });
});

describe("order detail", () => {
  it.each([
    ["three items", order({ itemCount: 3 }), "Loja (LOJA)", "Analisar o pedido 2000000001 (3 itens, produto principal MLB1) da conta Loja (LOJA) (tela: Vendas · Pedidos)."],
    ["one item, no account label", order(), null, "Analisar o pedido 2000000001 (produto MLB1) (tela: Vendas · Pedidos)."],
  ])("hand-over text, %s", (_name, row, label, expected) => {
    expect(orderHandoverText(row, label)).toBe(expected);
  });

  it.each([
    ["with tracking", { available: true, logisticType: "self_service", trackingNumber: "BR1" }, "Flex (entrega própria) · rastreio BR1"],
    ["without tracking", { available: true, logisticType: "drop_off", trackingNumber: null }, "Postagem (agência dos Correios)"],
    ["not in the queue", { available: false, logisticType: "drop_off" }, "Este pedido ainda não passou pela fila de expedição — sem forma de envio real registrada aqui."],
  ])("shipment, %s", (_name, shipment, expected) => {
    expect(shipmentText(shipment)).toBe(expected);
  });

  it.each([
    ["not available", { available: false, dimensions: { Altura: "2 cm" } }, "Medidas não disponíveis (só existem para pedidos já processados na fila de expedição)."],
    ["without dimensions", { available: true, dimensions: {} }, "Medidas não disponíveis (só existem para pedidos já processados na fila de expedição)."],
    ["every dimension empty", { available: true, dimensions: { Altura: "", Peso: null } }, "Medidas não disponíveis."],
    ["the filled ones", { available: true, dimensions: { Altura: "2 cm", Largura: " ", Peso: 300 } }, "Altura: 2 cm · Peso: 300"],
  ])("measures, %s", (_name, measures, expected) => {
    expect(measuresText(measures)).toBe(expected);
  });
});
