import { describe, expect, it } from "vitest";
import {
  agentFocusText,
  conversionText,
  estimatedMargin,
  feePairKey,
  inspectionHeadline,
  linkedItemId,
  listingAddress,
  listingTypeLabel,
  logisticLabel,
  marginBadges,
  marginExportText,
  medianText,
  occupancy,
  operationName,
  pendingBadgeText,
  pendingExportText,
  roasText,
  stockExportText,
  warmUpText,
  type CategoryFee,
} from "./listings-rules";
import type { StoredCost } from "@/domain/listings/product-costs";

const NOW = Date.parse("2026-12-10T12:00:00Z");
const DAY = 86_400_000;

const cost = (over: Partial<StoredCost> = {}): StoredCost => ({
  itemId: "MLB1",
  unitCost: 40,
  taxRate: 6,
  packagingCost: 0,
  handlingCost: 0,
  currencyId: "BRL",
  source: "manual",
  status: null,
  ...over,
});

const fees = (over: Partial<CategoryFee> = {}) => {
  const fee: CategoryFee = { categoryId: "MLB123", listingTypeId: "gold_pro", percentageFee: 16, fixedFee: 5, priceProbed: 100, fetchedAt: "2026-12-09T12:00:00Z", ...over };
  return new Map([[feePairKey(fee.categoryId, fee.listingTypeId), fee]]);
};

const listing = (price: number | null = 100) => ({ price, categoryId: "MLB123", listingTypeId: "gold_pro" });

describe("estimated margin", () => {
  it("subtracts cost, fee and tax from the price", () => {
    expect(estimatedMargin(listing(), cost(), fees(), NOW)).toEqual({
      kind: "estimated",
      totalCost: 40,
      fee: 21,
      tax: 6,
      margin: 33,
      marginPercent: 33,
      taxMissing: false,
      priceMoved: false,
      staleFee: false,
    });
  });

  it("adds packaging and handling to the cost and rounds half up", () => {
    const m = estimatedMargin(listing(10.05), cost({ unitCost: 1.005, packagingCost: 0.5, handlingCost: 0.25, taxRate: 0 }), fees({ percentageFee: 10, fixedFee: 0 }), NOW);
    expect(m).toMatchObject({ kind: "estimated", totalCost: 1.76, fee: 1.01, tax: 0, margin: 7.28 });
  });

  it.each([
    { name: "no stored cost", c: undefined, f: fees(), l: listing(), flags: ["costMissing"], text: "falta custo" },
    { name: "a cost without unit cost", c: cost({ unitCost: null }), f: fees(), l: listing(), flags: ["costMissing"], text: "falta custo" },
    { name: "no fee pair", c: cost(), f: new Map(), l: listing(), flags: ["feeMissing"], text: "falta tarifa" },
    { name: "no category", c: cost(), f: fees(), l: { ...listing(), categoryId: null }, flags: ["feeMissing"], text: "falta tarifa" },
    { name: "no listing type", c: cost(), f: fees(), l: { ...listing(), listingTypeId: null }, flags: ["feeMissing"], text: "falta tarifa" },
    { name: "neither cost nor fee", c: undefined, f: new Map(), l: listing(), flags: ["costMissing", "feeMissing"], text: "falta custo — falta tarifa" },
    { name: "no price", c: cost(), f: fees(), l: listing(null), flags: ["priceMissing"], text: "sem preço" },
  ])("gives no margin with $name", ({ c, f, l, flags, text }) => {
    const m = estimatedMargin(l, c, f as Map<string, CategoryFee>, NOW);
    expect(m.kind).toBe("missing");
    expect(marginBadges(m)).toEqual(flags);
    expect(marginExportText(m)).toBe(text);
  });

  it("counts an absent tax rate as no tax, and says so", () => {
    const m = estimatedMargin(listing(), cost({ taxRate: null }), fees(), NOW);
    expect(m).toMatchObject({ kind: "estimated", tax: 0, margin: 39, taxMissing: true });
    expect(marginBadges(m)).toEqual(["taxMissing"]);
    expect(marginExportText(m)).toBe("R$\u00a039,00 (39,0%) — sem imposto");
  });

  it.each([
    { name: "probed 20% away is not moved", probed: 87.5, moved: false },
    { name: "probed at 60 for a price of 70 is not moved", probed: 60, price: 70, moved: false },
    { name: "probed at 50 for a price of 70 is moved", probed: 50, price: 70, moved: true },
    { name: "probed far above", probed: 200, moved: true },
    { name: "no probed price", probed: null, moved: false },
    { name: "probed at 0", probed: 0, moved: false },
  ])("price moved: $name", ({ probed, price = 100, moved }) => {
    expect(estimatedMargin(listing(price), cost(), fees({ priceProbed: probed }), NOW)).toMatchObject({ priceMoved: moved });
  });

  it.each([
    { name: "exactly 7 days old", fetchedAt: new Date(NOW - 7 * DAY).toISOString(), stale: false },
    { name: "7 days and a second old", fetchedAt: new Date(NOW - 7 * DAY - 1000).toISOString(), stale: true },
    { name: "not a moment", fetchedAt: "agora há pouco", stale: false },
    { name: "absent", fetchedAt: null, stale: false },
  ])("stale fee: $name", ({ fetchedAt, stale }) => {
    expect(estimatedMargin(listing(), cost(), fees({ fetchedAt }), NOW)).toMatchObject({ staleFee: stale });
  });

  it("has no margin percent for a price of zero", () => {
    expect(estimatedMargin(listing(0), cost(), fees({ priceProbed: null }), NOW)).toMatchObject({ margin: -45, marginPercent: null });
  });
});

describe("channel occupancy", () => {
  const byGroup = {
    groups: { full: { label: "Full", count: 3 }, flex: { label: "Flex", count: 0 }, coleta: { label: "Coleta", count: 5 }, nao_informado: { label: null, count: 1 } },
    raw: { fulfillment: 3, drop_off: 2, cross_docking: 3, "(campo ausente)": 1, self_service: 0 },
    note: null,
  };

  it("sizes the segments by share and skips empty groups", () => {
    const o = occupancy(byGroup);
    expect(o.total).toBe(9);
    expect(o.segments.map((s) => [s.key, Math.round(s.percent * 10) / 10])).toEqual([["full", 33.3], ["coleta", 55.6], ["nao_informado", 11.1]]);
    expect(o.accessibleText).toBe("Full: 33%, Flex: 0%, Coleta: 56%, Não informado: 11%");
  });

  it("breaks each group down by logistic type", () => {
    const [full, flex, coleta, none] = occupancy(byGroup).groups;
    expect(full.tooltip).toBe("Full: 3 (33,3%) — Full: 3");
    expect(flex.tooltip).toBe("Flex: 0 (0,0%) — Nenhum anúncio neste grupo.");
    expect(coleta.tooltip).toBe("Coleta: 5 (55,6%) — Coleta (agência): 2 · Coleta (retirada): 3");
    expect(none.tooltip).toBe("Não informado: 1 (11,1%) — (campo ausente): 1");
  });

  it("has no segments without listings", () => {
    const o = occupancy({ groups: {}, raw: {}, note: null });
    expect([o.total, o.segments]).toEqual([0, []]);
  });
});

describe("names", () => {
  it.each([
    ["gold_special", "Clássico"],
    ["gold_pro", "Premium"],
    ["free", "Outro tipo"],
    [null, "Não informado"],
  ])("listing type %s", (type, label) => expect(listingTypeLabel(type)).toBe(label));

  it.each([
    ["self_service", "Flex"],
    ["xd_drop_off", "Coleta (cross-dock)"],
    ["drone", "drone (sem tradução)"],
    [null, "Não informado"],
  ])("logistic type %s", (type, label) => expect(logisticLabel(type)).toBe(label));

  it("marks an operation it does not know", () => {
    expect(operationName("listing.pause")).toEqual({ text: "Pausar o anúncio", known: true });
    expect(operationName("listing.video.update")).toEqual({ text: "listing.video.update (sem tradução)", known: false });
  });
});

describe("table and detail texts", () => {
  it("counts pending proposals", () => {
    expect([pendingBadgeText(1), pendingBadgeText(3)]).toEqual(["Proposta pendente", "3 propostas pendentes"]);
    expect([pendingExportText(undefined), pendingExportText(0), pendingExportText(1), pendingExportText(2)]).toEqual(["", "", "1 proposta pendente", "2 propostas pendentes"]);
  });

  it.each([
    { name: "full catalogue", l: { availableQuantity: 12, fulfillment: true, logisticType: "fulfillment", catalogListing: true }, text: "12 un. — Full — Catálogo" },
    { name: "traditional cross-docking", l: { availableQuantity: 0, fulfillment: false, logisticType: "cross_docking", catalogListing: false }, text: "0 un. — Tradicional — Coleta (retirada)" },
    { name: "unknown nature", l: { availableQuantity: 1500, fulfillment: null, logisticType: null, catalogListing: null }, text: "1.500 un. — Não informado" },
  ])("stock export: $name", ({ l, text }) => expect(stockExportText(l)).toBe(text));

  it("reports the fee warm-up", () => {
    expect(warmUpText(3, 10, 0)).toBe("Consulta concluída: 3 categoria(s) nova(s), 10 já estavam atualizadas.");
    expect(warmUpText(0, 1, 2)).toBe("Consulta concluída: 0 categoria(s) nova(s), 1 já estavam atualizadas, 2 não puderam ser consultadas.");
  });

  it("takes only a non-empty item id from the address and keeps it one value", () => {
    expect([linkedItemId(null), linkedItemId(""), linkedItemId("  "), linkedItemId("MLB1")]).toEqual([null, null, null, "MLB1"]);
    expect(listingAddress(null)).toBe("/anuncios");
    expect(listingAddress("MLB1&x=1#y")).toBe("/anuncios?itemId=MLB1%26x%3D1%23y");
  });

  it("names the open listing for the agent", () => {
    expect(agentFocusText("MLB1", "Cadeira")).toBe("Anúncio aberto: Cadeira (MLB1)");
    expect(agentFocusText("MLB1", null)).toBe("Anúncio aberto: MLB1 (MLB1)");
  });

  it("reads traffic and ads figures", () => {
    expect([conversionText(2.345, true), conversionText(null, true), conversionText(null, false)]).toEqual(["2,3%", "—", "sem leitura de visita"]);
    expect([medianText(1.5, 40), medianText(null, 0)]).toEqual(["mediana da conta: 1,5% (40 itens medidos)", "mediana da conta indisponível (0 itens medidos)"]);
    expect([roasText(4.5678), roasText(3), roasText(null)]).toEqual(["4,57x", "3x", "—"]);
  });

  it.each([
    [true, 0, "O estoque deste anúncio aceita escrita agora."],
    [false, 0, "O estoque deste anúncio não aceita escrita agora, e o Mercado Livre não devolveu um motivo."],
    [false, 1, "O estoque deste anúncio não aceita escrita agora — 1 impedimento:"],
    [false, 3, "O estoque deste anúncio não aceita escrita agora — 3 impedimentos:"],
  ])("inspection headline, writable %s with %i blockers", (writable, blockers, text) => expect(inspectionHeadline(writable, blockers)).toBe(text));
});
