import { describe, expect, it } from "vitest";
import type { DispatchSummary } from "./shipping-answers";
import {
  invoiceNumberText,
  invoiceState,
  linksToListing,
  queueFigures,
  queueFreshness,
  shipmentState,
  shippingMethodText,
  SUBSTATE_CODES,
  substateText,
  truncationNote,
} from "./shipping-rules";

const summary = (fields: Partial<DispatchSummary> = {}): DispatchSummary => ({
  total: 3,
  readyToShip: 0,
  awaitingInvoice: 2,
  withoutInvoice: 0,
  invoiceUnknown: 1,
  ...fields,
});

// The unit tests run in the machine's zone: the instants below are local ones.
const at = (text: string) => new Date(text).toISOString();

describe("dispatch queue freshness", () => {
  const now = new Date("2026-12-05T15:00:00");
  it.each([
    ["no valid newest reading: none", { newestFetchedAt: "ontem" }, undefined],
    ["no oldest: one moment", { newestFetchedAt: at("2026-12-05T13:00:00") }, { text: "envios lidos em 05/12/2026, 13:00", tone: "neutral" }],
    [
      "both on the same local day: one moment",
      { newestFetchedAt: at("2026-12-05T13:00:00"), oldestFetchedAt: at("2026-12-05T00:10:00") },
      { text: "envios lidos em 05/12/2026, 13:00", tone: "neutral" },
    ],
    [
      "an unreadable oldest: one moment",
      { newestFetchedAt: at("2026-12-05T13:00:00"), oldestFetchedAt: "sem data" },
      { text: "envios lidos em 05/12/2026, 13:00", tone: "neutral" },
    ],
    [
      "on different days: the span",
      { newestFetchedAt: at("2026-12-05T13:00:00"), oldestFetchedAt: at("2026-12-04T23:50:00") },
      { text: "envios lidos entre 04/12/2026, 23:50 e 05/12/2026, 13:00", tone: "neutral" },
    ],
    ["read exactly a day ago: warning", { newestFetchedAt: at("2026-12-04T15:00:00") }, { text: "envios lidos em 04/12/2026, 15:00", tone: "warning" }],
    ["read a minute under a day ago: neutral", { newestFetchedAt: at("2026-12-04T15:01:00") }, { text: "envios lidos em 04/12/2026, 15:01", tone: "neutral" }],
  ] as const)("%s", (_name, fields, expected) => {
    expect(queueFreshness(summary(fields), now)).toEqual(expected);
  });
});

describe("dispatch queue figures and notes", () => {
  it("chooses each caption by whether its figure is zero", () => {
    expect(queueFigures(summary()).map((f) => [f.label, f.value, f.caption])).toEqual([
      ["Envios na fila", 3, "Tudo que o Mercado Livre já avisou sobre esta conta"],
      ["Prontos para despachar", 0, "Nada esperando despacho"],
      ["Aguardando nota fiscal", 2, "Travados até a nota sair"],
      ["Sem nota fiscal", 0, "Todos com nota resolvida"],
      ["Nota não conferida", 1, "A leitura falhou; o estado anterior foi preservado"],
    ]);
  });

  it.each([
    ["all shown: none", { count: 20, total: 20, limit: 500 }, undefined],
    ["cut at the ceiling: names it", { count: 500, total: 600, limit: 500 }, "Mostrando 500 de 600 envios. O teto por consulta é 500 — use os filtros para chegar ao resto."],
    ["fewer than the ceiling: only the filters", { count: 40, total: 45, limit: 500 }, "Mostrando 40 de 45 envios. Use os filtros para chegar ao resto."],
  ])("truncation, %s", (_name, queue, expected) => {
    expect(truncationNote(queue)).toBe(expected);
  });
});

describe("shipment texts", () => {
  it.each([
    ["ready_to_ship", { label: "Pronto para despachar", tone: "warning" }],
    ["delivered", { label: "Entregue", tone: "positive" }],
    ["not_delivered", { label: "Não entregue", tone: "negative" }],
    ["teleported", { label: "Situação não reconhecida", tone: "neutral" }],
    [null, { label: "Situação não informada", tone: "neutral" }],
  ] as const)("state %s", (status, expected) => {
    expect(shipmentState(status)).toEqual(expected);
  });

  it("knows the marketplace's sub-states and nothing else", () => {
    expect(SUBSTATE_CODES).toContain("invoice_pending");
    expect(substateText("claimed_me")).toBe("com reclamação aberta");
    expect(substateText("novo_estado")).toBeUndefined();
    expect(substateText("toString")).toBeUndefined();
  });

  it.each([
    [null, "Forma de envio não informada"],
    ["default", "Fora da logística do Mercado Livre"],
    ["xd_drop_off", "Agência (despacho em ponto do Mercado Livre)"],
    ["teleport", "Forma de envio não reconhecida"],
  ])("shipping method %s", (logisticType, expected) => {
    expect(shippingMethodText(logisticType)).toBe(expected);
  });

  it("reads the invoice, its number and series, and leaves anything else unchecked", () => {
    expect(invoiceState("emitida")).toEqual({ label: "Nota emitida", tone: "positive" });
    expect(invoiceState("leitura_falhou")).toBeUndefined();
    expect(invoiceState(null)).toBeUndefined();
    expect(invoiceNumberText({ invoiceNumber: "12", invoiceSeries: "3" })).toBe("nº 12 · série 3");
    expect(invoiceNumberText({ invoiceNumber: "12", invoiceSeries: " " })).toBe("nº 12");
    expect(invoiceNumberText({ invoiceNumber: null, invoiceSeries: "3" })).toBeUndefined();
  });

  it("links an item to the listings screen only when it has an id and is in the catalogue", () => {
    expect(linksToListing({ itemId: "MLB1", listingSynced: true })).toBe(true);
    expect(linksToListing({ itemId: "MLB1" })).toBe(true);
    expect(linksToListing({ itemId: "MLB1", listingSynced: false })).toBe(false);
    expect(linksToListing({ itemId: null, listingSynced: true })).toBe(false);
  });
});
