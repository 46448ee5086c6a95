import { describe, expect, it } from "vitest";
import { checkPolicy, coverageChartData, defaultPolicyNote, depotLine, EMPTY_POLICY, POLICY_ERRORS, readPlan } from "./full-rules";

const raw = (item_id: string, risk: string, extra: Record<string, unknown> = {}) => ({ item_id, seller_sku: item_id.replace("MLB", "S"), risk, ...extra });
const policy = (lead: number, safety: number, target: number, source = "default") => ({ evidence: { policy: { source, leadTimeDays: lead, safetyStockDays: safety, targetCoverageDays: target } } });

describe("the coverage chart", () => {
  it("takes at-risk items with a known coverage, lowest first, at most 12", () => {
    const recs = readPlan({
      recommendations: [
        raw("MLB1", "critical", { coverage_days: "4" }),
        raw("MLB2", "rupture", { coverage_days: "0.5" }),
        raw("MLB3", "rupture", { coverage_days: null }),
        raw("MLB4", "attention", { coverage_days: "1" }),
        raw("MLB5", "critical", { coverage_days: "2", seller_sku: null, title: "Sem SKU" }),
        ...Array.from({ length: 12 }, (_, i) => raw(`MLB9${i}`, "critical", { coverage_days: String(10 + i) })),
      ],
    }).recommendations;
    const data = coverageChartData(recs);
    expect(data.slice(0, 3)).toEqual([
      { label: "S2", coverage: 0.5 },
      { label: "Sem SKU", coverage: 2 },
      { label: "S1", coverage: 4 },
    ]);
    expect(data).toHaveLength(12);
  });
});

describe("the default-policy note", () => {
  it.each([
    ["one default item, with its values", [raw("MLB1", "healthy", policy(7, 7, 30))], "1 item está sem política própria cadastrada na última geração do plano — usando o padrão do sistema (lead time 7d, estoque de segurança 7d, cobertura-alvo 30d). Use \"Editar\" na linha para cadastrar uma política própria."],
    [
      "two different defaults, without values",
      [raw("MLB1", "healthy", policy(7, 7, 30)), raw("MLB2", "healthy", policy(5, 7, 30)), raw("MLB3", "healthy", policy(9, 9, 9, "configured"))],
      "2 itens estão sem política própria cadastrada na última geração do plano — usando o padrão do sistema. Use \"Editar\" na linha para cadastrar uma política própria.",
    ],
    ["only own policies", [raw("MLB3", "healthy", policy(9, 9, 9, "configured"))], null],
  ] as const)("%s", (_name, recommendations, expected) => {
    expect(defaultPolicyNote(readPlan({ recommendations }).recommendations)).toBe(expected);
  });
});

it("shows the depot line only for a rupture with depot stock", () => {
  const [withDepot, withoutDepot, critical] = readPlan({
    recommendations: [
      raw("MLB1", "rupture", { evidence: { depot: { availableQuantity: 7, listingCount: 1 } } }),
      raw("MLB2", "rupture", { evidence: { depot: { availableQuantity: 0, listingCount: 0 } } }),
      raw("MLB3", "critical", { evidence: { depot: { availableQuantity: 7, listingCount: 2 } } }),
    ],
  }).recommendations;
  expect(depotLine(withDepot)).toBe("Depósito: 7 un. em 1 anúncio fora do Full.");
  expect(depotLine(withoutDepot)).toBeNull();
  expect(depotLine(critical)).toBeNull();
});

describe("the policy form", () => {
  const filled = { ...EMPTY_POLICY, leadTimeDays: "7", safetyStockDays: "0", targetCoverageDays: "30" };

  it("sends whole numbers and leaves out an empty minimum order and unset choices", () => {
    expect(checkPolicy(" mlb123 ", filled)).toEqual({ ok: true, body: { itemId: "MLB123", leadTimeDays: 7, safetyStockDays: 0, targetCoverageDays: 30 } });
    expect(checkPolicy("MLB1", { ...filled, minimumOrderQuantity: "0", fullReplenishment: "no", isEnabled: "yes" })).toEqual({
      ok: true,
      body: { itemId: "MLB1", leadTimeDays: 7, safetyStockDays: 0, targetCoverageDays: 30, minimumOrderQuantity: 0, fullReplenishment: false, isEnabled: true },
    });
  });

  it.each([
    ["an empty lead time", { leadTimeDays: "" }, [POLICY_ERRORS.leadTime]],
    ["a lead time with a decimal part", { leadTimeDays: "7.0" }, [POLICY_ERRORS.leadTime]],
    ["a negative safety stock", { safetyStockDays: "-1" }, [POLICY_ERRORS.safety]],
    ["a target of 0 and of 731", { targetCoverageDays: "0", minimumOrderQuantity: "-2" }, [POLICY_ERRORS.target, POLICY_ERRORS.minimum]],
  ] as const)("refuses %s, every problem at once", (_name, change, errors) => {
    expect(checkPolicy("MLB1", { ...filled, ...change })).toEqual({ ok: false, errors });
  });

  it("refuses an item id that is not MLB and digits", () => {
    expect(checkPolicy("MLA1", filled)).toEqual({ ok: false, errors: [POLICY_ERRORS.itemId] });
  });
});
