import { describe, expect, it } from "vitest";
import { INVALID_ANSWER_MESSAGE, readAnswer, type Shape } from "@/api/answer";
import { readPricing } from "@/domain/pricing/pricing-rules";
import {
  BuyBoxAnswer,
  FeeCoverageAnswer,
  ListingDetailAnswer,
  ListingHistoryAnswer,
  listingsPage,
  ListingsPageAnswer,
  OperationsAnswer,
  PendingByItemAnswer,
  WarmUpAnswer,
} from "./listings-answers";

const by = (shape: Shape) => (answer: unknown) => readAnswer(shape, answer);
const noBadText = (value: unknown) =>
  expect(JSON.stringify(value, (_k, v) => (v instanceof Map ? Object.fromEntries(v) : v))).not.toMatch(/NaN|undefined|\[object Object\]/);

describe("a listings answer of the wrong shape fails as its request", () => {
  it.each([
    ["a listings page that is a list", by(ListingsPageAnswer), [{ itemId: "MLB1" }]],
    ["a listings page without its listings", by(ListingsPageAnswer), { totals: { matched: 3 } }],
    ["a listings page whose listings are a record", by(ListingsPageAnswer), { listings: { itemId: "MLB1" } }],
    ["fee coverage as a text", by(FeeCoverageAnswer), "sem tarifas"],
    ["a warm-up answer as a list", by(WarmUpAnswer), []],
    ["pending proposals as null", by(PendingByItemAnswer), null],
    ["a detail as a list", by(ListingDetailAnswer), []],
    ["a history as a number", by(ListingHistoryAnswer), 7],
    ["a buy box as a text", by(BuyBoxAnswer), "missing"],
    ["operations as a list", by(OperationsAnswer), [{ writable: true }]],
    ["pricing as null", readPricing, null],
  ] as const)("%s", (_name, read, answer) => {
    expect(() => read(answer)).toThrow(INVALID_ANSWER_MESSAGE);
  });

  it.each([
    ["fee coverage", FeeCoverageAnswer],
    ["warm-up", WarmUpAnswer],
    ["pending proposals", PendingByItemAnswer],
    ["detail", ListingDetailAnswer],
    ["history", ListingHistoryAnswer],
    ["buy box", BuyBoxAnswer],
    ["operations", OperationsAnswer],
  ] as const)("an empty %s record reads as absent values", (_name, shape) => {
    noBadText(readAnswer(shape, {}));
  });
});

describe("inside an answer, a field of another type is absent and a row without its id is left out", () => {
  it("the listings page", () => {
    const a = readAnswer(ListingsPageAnswer, {
      listings: [
        { itemId: "MLB1", title: 5, price: "99,90", availableQuantity: null, fulfillment: "sim", catalogListing: false, variationsCount: {} },
        { title: "sem id" },
        { itemId: " " },
        "MLB3",
      ],
      pagination: { offset: "50", returned: 1, nextOffset: "100" },
      totals: { matched: "muitos", byLogisticGroup: { groups: { full: { label: 3, count: "2" }, flex: null }, raw: { fulfillment: 2, xd: "3" }, note: 4 } },
    });
    const page = listingsPage(a, 50);
    expect(page).toMatchObject({ leftOut: 3, offset: 50, returned: 1, matched: 1, nextOffset: null });
    expect(page.rows).toEqual([
      expect.objectContaining({ itemId: "MLB1", title: null, price: null, availableQuantity: null, fulfillment: null, catalogListing: false, variationsCount: null }),
    ]);
    expect(page.byLogisticGroup).toEqual({
      groups: { full: { label: null, count: 0 }, flex: { label: null, count: 0 }, coleta: { label: null, count: 0 }, nao_informado: { label: null, count: 0 } },
      raw: { fulfillment: 2 },
      note: null,
    });
    expect(listingsPage(readAnswer(ListingsPageAnswer, { listings: [], totals: { byLogisticGroup: "full" } }), 0).byLogisticGroup).toBeNull();
  });

  it("fee coverage keeps only pairs it can key, and a warm-up counts absent figures as none", () => {
    const coverage = readAnswer(FeeCoverageAnswer, {
      coverage: { listingsWithFee: "3", listingsTotal: 10 },
      pairs: [{ categoryId: "MLB1", listingTypeId: "gold_pro", fee: { percentageFee: "11%", fixedFee: 6 } }, { categoryId: "MLB2" }, null],
    });
    expect(coverage.listingsWithFee).toBe(0);
    expect(coverage.listingsTotal).toBe(10);
    expect([...coverage.fees.values()]).toEqual([
      { categoryId: "MLB1", listingTypeId: "gold_pro", percentageFee: null, fixedFee: 6, priceProbed: null, fetchedAt: null },
    ]);
    expect(readAnswer(FeeCoverageAnswer, { pairs: { categoryId: "MLB1" } }).fees.size).toBe(0);
    expect(readAnswer(WarmUpAnswer, { pairsFetchedLive: "2", pairsAlreadyCached: 3, pairsFailed: null })).toEqual({ fetchedLive: 0, alreadyCached: 3, failed: 0 });
  });

  it("pending proposals, by item", () => {
    const byItem = readAnswer(PendingByItemAnswer, {
      byItem: { MLB1: [{ id: "p1", operationType: 4, riskLevel: ["alto"] }, { operationType: "price_change" }], MLB2: "nenhuma", MLB3: null },
    });
    expect(byItem.get("MLB1")).toEqual({ rows: [{ id: "p1", operationType: "", riskLevel: null, expiresAt: null }], leftOut: 1 });
    expect(byItem.get("MLB2")).toEqual({ rows: [], leftOut: 0 });
    expect(byItem.get("MLB3")).toEqual({ rows: [], leftOut: 0 });
    expect(readAnswer(PendingByItemAnswer, { byItem: [[{ id: "p1" }]] }).size).toBe(0);
  });

  it("the detail: figures, siblings and promotions", () => {
    const d = readAnswer(ListingDetailAnswer, {
      traffic: { visits: "120", visitsMeasured: "no", orders: 3, conversionRate: null },
      ads: { dataAvailable: "true", spend: 10, unavailableReason: 0 },
      channel: "full",
      siblings: { note: null, items: [{ itemId: "MLB9", title: 3, price: "10", visitsMeasured: false }, { title: "sem id" }] },
      promotions: { items: [{ label: 7, name: "Dia das mães" }, "DEAL"], collectionNote: [] },
    });
    expect(d.traffic).toMatchObject({ visits: null, visitsMeasured: true, orders: 3, conversionRate: null });
    expect(d.ads).toMatchObject({ dataAvailable: false, spend: 10, unavailableReason: null });
    expect(d.channel).toEqual({ groupLabel: null, logisticType: null });
    expect(d.siblings.items).toEqual({
      rows: [{ itemId: "MLB9", title: null, price: null, visits: null, visitsMeasured: false, orders: null, conversionRate: null }],
      leftOut: 1,
    });
    expect(d.promotions).toEqual({ items: { rows: [{ label: "", name: "Dia das mães", organizedBy: null, funding: null }], leftOut: 1 }, collectionNote: null });
    // Nulls where the lists are read: no rows, nothing left out.
    const empty = readAnswer(ListingDetailAnswer, { siblings: { items: null }, promotions: null });
    expect(empty.siblings.items).toEqual({ rows: [], leftOut: 0 });
    expect(empty.promotions.items).toEqual({ rows: [], leftOut: 0 });
  });

  it("the daily history and the buy box", () => {
    const h = readAnswer(ListingHistoryAnswer, {
      dateFrom: 20261201,
      dateTo: "2026-12-07",
      coverageStartDate: "",
      series: [
        { date: "2026-12-01", covered: true, price: "10", availableQty: 4, soldQtyTotal: null },
        { date: "2026-12-02", covered: "true", price: 12, availableQty: 5 },
        { covered: true, price: 9 },
      ],
    });
    expect(h).toEqual({
      dateFrom: "",
      dateTo: "2026-12-07",
      coverageStartDate: null,
      series: [
        { date: "2026-12-01", covered: true, price: null, availableQty: 4, soldQtyTotal: null },
        { date: "2026-12-02", covered: false, price: null, availableQty: null, soldQtyTotal: null },
      ],
      leftOut: 1,
    });
    expect(readAnswer(ListingHistoryAnswer, { series: null })).toMatchObject({ series: [], leftOut: 0 });

    const b = readAnswer(BuyBoxAnswer, { coverage: 3, points: [{ capturedAt: "2026-12-01T10:00:00Z", status: {}, currentPrice: "10", priceToWin: 9 }, { status: "winning" }] });
    expect(b).toEqual({
      coverage: null,
      points: { rows: [{ capturedAt: "2026-12-01T10:00:00Z", status: null, currentPrice: null, priceToWin: 9, competitorsSharingFirstPlace: null }], leftOut: 1 },
    });
    expect(readAnswer(BuyBoxAnswer, { coverage: "missing", points: "nenhum" }).points).toEqual({ rows: [], leftOut: 0 });
  });

  it("the live inspection", () => {
    const o = readAnswer(OperationsAnswer, {
      inventory: { writable: "yes", mode: 1, locations: [{ type: "selling_address", quantity: "3", storeId: 123, networkNodeId: { id: 1 } }, "warehouse"] },
      blockers: ["Sem estoque", 4, null, " "],
      item: [],
      supportedOperations: "price",
    });
    expect(o).toEqual({
      writable: false,
      mode: null,
      reason: null,
      locations: [{ type: "selling_address", quantity: null, storeId: "123", networkNodeId: null }],
      blockers: ["Sem estoque"],
      status: null,
      availableQuantity: null,
      lastUpdated: null,
      supportedOperations: [],
    });
  });
});
