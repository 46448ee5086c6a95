import { describe, expect, it } from "vitest";
import type { LinkListing, Product } from "./records";
import {
  bootstrapGroups,
  costCoverage,
  filterGroups,
  filterProducts,
  FULL_LINK_FOR_PROPOSAL,
  keyFor,
  listingGroups,
  movementLine,
  NO_CONFIRMED_LINK_FOR_PROPOSAL,
  parseQuantity,
  previewNote,
  proposalBlock,
  selectionFooter,
} from "./stock-rules";

const product = (id: string, sku: string, extra: Partial<Product> = {}): Product => ({
  id,
  sku,
  name: null,
  quantityOnHand: 0,
  autopilotEnabled: false,
  confirmedLinks: 0,
  suggestedLinks: 0,
  blockedLinks: 0,
  needsIncreaseLinks: 0,
  hasOpenOversell: false,
  ...extra,
});

const listing = (extra: Partial<LinkListing>): LinkListing => ({
  linkId: "l",
  itemId: "MLB1",
  title: "t",
  sellerSku: null,
  thumbnailUrl: null,
  permalink: null,
  availableQuantity: null,
  unitsSold: null,
  coverageDays: null,
  visits: null,
  status: "active",
  fulfillment: false,
  logisticType: null,
  syncStatus: "in_sync",
  linkStatus: "confirmed",
  blockReason: null,
  ...extra,
});

describe("the quantity rule", () => {
  it.each([
    ["0 is a quantity", "0", 0],
    ["the top", "999999", 999999],
    ["trimmed", " 12 ", 12],
    ["one over the top", "1000000", null],
    ["a decimal", "2.5", null],
    ["a Brazilian decimal", "2,5", null],
    ["negative", "-1", null],
    ["empty", "", null],
    ["a sign", "+3", null],
  ] as const)("%s", (_name, input, expected) => {
    expect(parseQuantity(input)).toBe(expected);
  });

  describe("the initial catalogue's quantities", () => {
    const groups = [
      { sku: "A", listings: [{ itemId: "MLB1", title: null, thumbnailUrl: null }], proposedQuantity: 4 },
      { sku: "B", listings: [{ itemId: "MLB2", title: null, thumbnailUrl: null }], proposedQuantity: 9 },
    ];
    const error = (sku: string) => ({ ok: false, error: `Quantidade inválida no grupo ${sku}. Informe um número inteiro de 0 a 999999 antes de confirmar.` });
    const created = (a: number, b: number) => ({
      ok: true,
      groups: [
        { sku: "A", name: null, quantityOnHand: a, listingItemIds: ["MLB1"] },
        { sku: "B", name: null, quantityOnHand: b, listingItemIds: ["MLB2"] },
      ],
    });
    it.each([
      ["typed quantities, zero included", { A: "3", B: "0" }, created(3, 0)],
      ["an emptied field takes the proposed quantity", { A: "3", B: "" }, created(3, 9)],
      ["a blank field too", { A: "  ", B: "2" }, created(4, 2)],
      ["a field never touched too", { B: "2" }, created(4, 2)],
      ["a decimal is refused", { A: "2.5", B: "1" }, error("A")],
      ["the first invalid group is named", { A: "1", B: "1000000" }, error("B")],
    ])("%s", (_name, quantities, expected) => {
      expect(bootstrapGroups(groups, quantities as Record<string, string>)).toEqual(expected);
    });
  });
});

describe("listing groups", () => {
  const l = (itemId: string, title = itemId) => ({ itemId, title, thumbnailUrl: null });
  const answer = {
    groupedBySku: [
      { sku: "SOLO", listings: [l("MLB1")] },
      { sku: "DUO", listings: [l("MLB2"), l("MLB3")] },
      { sku: "TRIO", listings: [l("MLB4"), l("MLB5", "Caneca Azul"), l("MLB6")] },
    ],
    withoutSku: [l("MLB9")],
  };

  it("puts several listings first, more first, then singles with a SKU, then without", () => {
    expect(listingGroups(answer).map((g) => g.id)).toEqual(["sku:TRIO", "sku:DUO", "sku:SOLO", "sem-sku:MLB9"]);
  });

  it.each([
    ["by SKU, any case", "duo", "all", ["sku:DUO"]],
    ["by a member's title", "caneca azul", "all", ["sku:TRIO"]],
    ["by id", "mlb9", "all", ["sem-sku:MLB9"]],
    ["only with SKU", "", "sku", ["sku:TRIO", "sku:DUO", "sku:SOLO"]],
    ["only without SKU", "", "no-sku", ["sem-sku:MLB9"]],
  ] as const)("filters %s", (_name, search, kind, expected) => {
    expect(filterGroups(listingGroups(answer), search, kind).map((g) => g.id)).toEqual(expected);
  });

  it("counts the selection and the whole sets in it, else what is shown", () => {
    const groups = listingGroups(answer);
    expect(selectionFooter(new Set(["MLB2", "MLB3", "MLB1"]), groups, groups)).toBe("3 anúncios selecionados · 1 conjunto inteiro");
    expect(selectionFooter(new Set(), groups, groups.slice(0, 1))).toBe("Mostrando 1 de 4 grupos · 3 de 7 anúncios");
  });

  it("says the proposed quantity is the highest stock, not a sum", () => {
    expect(previewNote(3, 7)).toContain("o maior estoque entre eles é 7 unidades");
    expect(previewNote(1, 7)).toBe("Nome e SKU preenchidos a partir do anúncio selecionado.");
  });
});

describe("products", () => {
  const products = [
    product("p1", "CAMISA-AZUL", { name: "Camisa Azul", autopilotEnabled: true }),
    product("p2", "BONE", { name: "Boné" }),
    product("p3", "MEIA"),
  ];

  it.each([
    ["by name, any case", "camisa", "", ["p1"]],
    ["across the SKU and the name", "azul camisa", "", ["p1"]],
    ["with nothing matching", "tenis", "", []],
    ["by the pilot on", "", "on", ["p1"]],
    ["by the pilot off", "", "off", ["p2", "p3"]],
  ] as const)("filters %s", (_name, search, pilot, expected) => {
    expect(filterProducts(products, search, pilot).map((p) => p.id)).toEqual(expected);
  });

  it("counts only approved costs towards coverage", () => {
    const coverage = costCoverage(products, [
      { productId: "p1", status: "approved", unitCost: 10, currencyId: "BRL" },
      { productId: "p2", status: "pending", unitCost: 5, currencyId: "BRL" },
    ]);
    expect(coverage).toMatchObject({ percent: 33, withCost: 1, total: 3 });
    expect(coverage.sentence).toBe("1 de 3 produtos com custo cadastrado. É o que falta para calcular margem no resto do catálogo.");
    expect(costCoverage(products.slice(0, 1), [{ productId: "p1", status: "approved", unitCost: 1, currencyId: "BRL" }]).sentence).toBe(
      "1 de 1 produtos com custo cadastrado.",
    );
  });
});

describe("the stock proposal", () => {
  it.each([
    ["no links", [], NO_CONFIRMED_LINK_FOR_PROPOSAL],
    ["only a suggested link", [listing({ linkStatus: "suggested" })], NO_CONFIRMED_LINK_FOR_PROPOSAL],
    ["a confirmed link in Full", [listing({}), listing({ fulfillment: true })], FULL_LINK_FOR_PROPOSAL],
    ["a suggested link in Full does not count", [listing({}), listing({ fulfillment: true, linkStatus: "suggested" })], null],
  ] as const)("with %s", (_name, links, expected) => {
    expect(proposalBlock(links)).toBe(expected);
  });

  it("keeps its key across retries and mints a new one when the quantity changes", () => {
    let clock = 1000;
    const now = () => clock++;
    const first = keyFor(null, "p1", 12, now);
    expect(first.key).toBe("product-replenish:p1:12:1000");
    expect(keyFor(first, "p1", 12, now)).toBe(first);
    expect(keyFor(first, "p1", 13, now).key).toBe("product-replenish:p1:13:1001");
  });
});

it("writes a movement with its sign, the oversold part and the reason", () => {
  expect(movementLine({ id: "m", kind: "purchase", delta: 15, balanceAfter: 15, oversoldQuantity: 0, reason: null })).toEqual({
    main: "Compra de fornecedor · +15 → saldo 15",
    oversold: null,
    reason: null,
  });
  expect(movementLine({ id: "m", kind: "direct_sale", delta: -3, balanceAfter: 0, oversoldQuantity: 2, reason: "Balcão" })).toEqual({
    main: "Venda fora da MELI · -3 → saldo 0",
    oversold: " (sem lastro: 2)",
    reason: " — Balcão",
  });
});
