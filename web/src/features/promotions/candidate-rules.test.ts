import { describe, expect, it } from "vitest";
import type { HeldKey } from "@/domain/proposal-kit/idempotency";
import {
  batchBlockReason,
  batchButtonText,
  batchKeysFor,
  batchRequest,
  batchToast,
  coFinancingText,
  discountRangeText,
  mintBatchKey,
  settleLimited,
  suggestedPriceText,
} from "./candidate-rules";
import { readCampaign, readCampaignItem } from "./promotions-types";

const item = (fields: Record<string, unknown>) => readCampaignItem({ itemId: "MLB1", status: "candidate", ...fields });

describe("a candidate's figures", () => {
  it.each([
    ["both prices", { originalPrice: 200, maxDiscountedPrice: 180, minDiscountedPrice: 150 }, "10,00% a 25,00%"],
    ["only the maximum price", { originalPrice: 50, maxDiscountedPrice: 45 }, "A partir de 10,00%"],
    ["only the minimum price", { originalPrice: 120, minDiscountedPrice: 90 }, "Até 25,00%"],
    ["a fraction of a cent", { originalPrice: 100, maxDiscountedPrice: 87.655 }, "A partir de 12,35%"],
    ["no price, the marketplace's percent", { originalPrice: 0, minDiscountedPrice: 10, discountPercent: 15 }, "15,00% (definido pelo Mercado Livre)"],
    ["nothing known", { originalPrice: 100 }, "—"],
  ])("range with %s", (_name, fields, expected) => {
    expect(discountRangeText(item(fields))).toBe(expected);
  });

  it.each([
    [{ meliPercentage: 5, sellerPercentage: 10 }, "O Mercado Livre paga 5,00% do desconto · você paga 10,00%"],
    [{ meliPercentage: 3 }, "O Mercado Livre paga 3,00% do desconto"],
    [{ sellerPercentage: 10 }, "Você paga 10,00% do desconto"],
    [{}, "—"],
  ])("co-financing of %j", (fields, expected) => {
    expect(coFinancingText(item(fields))).toBe(expected);
  });

  it("says why a candidate cannot go in a batch, and which price it shows", () => {
    expect(batchBlockReason(item({ suggestedDiscountedPrice: 10 }))).toBeNull();
    expect(batchBlockReason(item({ offerId: "OFF" }))).toBeNull();
    expect(batchBlockReason(item({ itemId: null, suggestedDiscountedPrice: 10 }))).toMatch(/^Sem ID do anúncio/);
    expect(batchBlockReason(item({}))).toMatch(/^Promoção de preço sem preço sugerido/);
    expect(suggestedPriceText(item({ suggestedDiscountedPrice: 170 })).price).toBe("R$\u00a0170,00");
    expect(suggestedPriceText(item({ offerId: "OFF", discountedPrice: 90 }))).toEqual({ price: "R$\u00a090,00", note: "já definido pela MELI" });
    expect(suggestedPriceText(item({}))).toEqual({ price: "—", note: null });
  });
});

describe("the batch", () => {
  const campaign = readCampaign({ promotionId: "DEAL#77", promotionType: "DEAL" });

  it("sends a price only for candidates without an offer", () => {
    const withPrice = batchRequest(campaign, { ...item({ suggestedDiscountedPrice: 170 }), itemId: "MLB1" }, "Margem boa.");
    const withOffer = batchRequest(campaign, { ...item({ offerId: "OFF", suggestedDiscountedPrice: 170 }), itemId: "MLB2" }, "Margem boa.");
    expect(withPrice.change).toEqual({ itemId: "MLB1", promotionId: "DEAL#77", promotionType: "DEAL", dealPrice: 170 });
    expect(withOffer.change).toEqual({ itemId: "MLB2", promotionId: "DEAL#77", promotionType: "DEAL" });
  });

  it("mints a key per item and keeps it for the same content", () => {
    const key = mintBatchKey("DEAL#77", "MLB1", 1764950400000, () => 0.5);
    expect(key).toBe("promotion.item.indicate:batch:DEAL#77:MLB1:1764950400000:iiiiii");
    const request = batchRequest(campaign, { ...item({ suggestedDiscountedPrice: 170 }), itemId: "MLB1" }, "Margem boa.");
    let n = 0;
    const mint = () => `k${n++}`;
    const held = new Map<string, HeldKey>();
    held.set("MLB1", batchKeysFor(held, "MLB1", request, mint));
    expect(batchKeysFor(held, "MLB1", request, mint).key).toBe("k0");
    expect(batchKeysFor(held, "MLB2", request, mint).key).toBe("k1");
    expect(batchKeysFor(held, "MLB1", { ...request, rationale: "Outro motivo." }, mint).key).toBe("k2");
  });

  it("runs at most the width at once, keeps the order and lets a failure not stop the others", async () => {
    let running = 0;
    let widest = 0;
    const results = await settleLimited([1, 2, 3, 4, 5, 6, 7], 4, async (n) => {
      running++;
      widest = Math.max(widest, running);
      await new Promise((resolve) => setTimeout(resolve, 8 - n));
      running--;
      if (n === 3) throw new Error("três");
      return n * 10;
    });
    expect(widest).toBe(4);
    expect(results.map((r) => (r.status === "fulfilled" ? r.value : (r.reason as Error).message))).toEqual([10, 20, "três", 40, 50, 60, 70]);
    expect(await settleLimited([], 4, async () => 1)).toEqual([]);
  });

  it.each([
    [[true, true, false], { tone: "error", message: "1 de 3 propostas não foram criadas.", detail: "Veja o detalhe de cada item abaixo." }],
    [[true], { tone: "success", message: "1 proposta criada." }],
    [[true, true], { tone: "success", message: "2 propostas criadas." }],
  ])("reports %j", (oks, expected) => {
    expect(batchToast(oks.map((ok, i) => ({ itemId: `MLB${i}`, title: "t", ok, detail: null })))).toEqual(expected);
  });

  it("names the button by the count", () => {
    expect([batchButtonText(0), batchButtonText(1), batchButtonText(3)]).toEqual(["Propor entrada", "Propor entrada para 1 item", "Propor entrada para 3 itens"]);
  });
});
