import { describe, expect, it } from "vitest";
import { readAnswer } from "@/api/answer";
import { feeBadge, readPricing, readTargetMargin, roundHalfUp, suggestedPrice, MARGIN_ERROR } from "./pricing-rules";
import { ExportAnswer } from "./use-file-export";

const components = { unitCost: 30, packagingCost: 2, handlingCost: 1, commissionFixedFee: 6, commissionPercent: 16, taxRatePercent: 6 };

describe("suggested price", () => {
  it("covers costs and the fixed fee: 39 / 0.58 rounds to 67.24", () => {
    expect(suggestedPrice(components, 20)).toEqual({ ok: true, price: 67.24 });
  });

  it("no price when commission, tax and margin reach 100 %, naming the heaviest", () => {
    expect(suggestedPrice({ ...components, taxRatePercent: 10 }, 74)).toEqual({
      ok: false,
      reason:
        "Comissão (16%) + imposto (10%) + margem alvo (74%) somam 100% — maior ou igual a 100%, então nenhum preço cobre essa margem. " +
        "margem alvo é o componente que mais pesa (74%); reduza-o (ou os demais) para calcular um preço.",
    });
  });

  it("on a tie the first component in order is named", () => {
    const result = suggestedPrice({ ...components, commissionPercent: 50, taxRatePercent: 0 }, 50);
    expect(result.ok === false && result.reason).toContain("comissão MELI é o componente que mais pesa (50%)");
  });

  it("sums that only look like 100 because of float noise still price", () => {
    // 0.1 + 0.2 + 99.6 is 99.89999…; rounded to four places it stays under 100.
    expect(suggestedPrice({ ...components, commissionPercent: 0.1, taxRatePercent: 0.2 }, 99.6).ok).toBe(true);
  });

  it("rounds half up after the smallest nudge", () => {
    expect(roundHalfUp(1.005, 2)).toBe(1.01);
    expect(roundHalfUp(2.675, 2)).toBe(2.68);
    expect(roundHalfUp(67.2413, 2)).toBe(67.24);
  });
});

describe("target margin", () => {
  it.each([
    ["20", 20],
    ["12,5", 12.5],
    ["999", 999],
    ["0", 0],
  ])("%s reads %d", (text, value) => {
    expect(readTargetMargin(text)).toEqual({ ok: true, value });
  });

  it.each(["", " ", "1.000", "-1", "abc"])("%j is refused", (text) => {
    expect(readTargetMargin(text)).toEqual({ ok: false, error: MARGIN_ERROR });
  });
});

describe("fee badge", () => {
  it("a cached fee names the moment it was read; an unreadable moment shows as received", () => {
    expect(feeBadge("cache", "ontem").text).toBe("tarifa oficial MELI · cache de ontem");
    expect(feeBadge("live", "agora há pouco")).toEqual({
      text: "tarifa oficial MELI · consultada agora (agora há pouco)",
      tooltip: "Tarifa oficial da MELI — consultada agora em agora há pouco",
    });
  });
});

describe("the pricing answer", () => {
  it("a priced answer reads a mistyped figure as absent, and a cost the sum needs as nothing", () => {
    const pricing = readPricing({ priced: true, currentPrice: "99,90", unitCost: null, commissionPercent: 12.5, feeSource: 3, feeFetchedAt: " ", markupPercent: 40 });
    expect(pricing).toMatchObject({ priced: true, currentPrice: null, unitCost: 0, packagingCost: 0, commissionPercent: 12.5, feeSource: null, feeFetchedAt: null, markupPercent: 40 });
  });

  it.each([
    [{ priced: false, missing: ["product_cost", 7, "category"] }, ["product_cost", "category"]],
    [{ priced: false, missing: "product_cost" }, []],
    [{ missing: null }, []],
  ])("an answer that is not priced names what is missing: %j", (answer, missing) => {
    expect(readPricing(answer)).toEqual({ priced: false, missing });
  });

  it.each([null, [], "priced", [{ priced: true }]])("an answer that is not a record fails as its request: %j", (answer) => {
    expect(() => readPricing(answer)).toThrow("A API retornou uma resposta inválida.");
  });
});

describe("an export answer", () => {
  it("needs the file's content; the name may be missing", () => {
    expect(readAnswer(ExportAnswer, { filename: "dre.csv", contentBase64: "QQ==" })).toEqual({ filename: "dre.csv", contentBase64: "QQ==" });
    expect(readAnswer(ExportAnswer, { filename: 4, contentBase64: "QQ==" })).toEqual({ filename: null, contentBase64: "QQ==" });
    for (const answer of [{ filename: "dre.csv" }, { filename: "dre.csv", contentBase64: { data: "QQ==" } }, []])
      expect(() => readAnswer(ExportAnswer, answer)).toThrow("A API retornou uma resposta inválida.");
  });
});
