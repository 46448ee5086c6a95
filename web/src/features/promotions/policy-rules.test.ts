import { describe, expect, it } from "vitest";
import {
  autoApproveExplanation,
  policyDraft,
  policyFields,
  policySummary,
  previewDiscountText,
  readPolicies,
  readPreview,
  rulesText,
  type PolicyFields,
} from "./policy-rules";

const form = (over: Partial<Omit<PolicyFields, "curves">> & { a?: string | null; b?: string | null; c?: string | null } = {}): PolicyFields => {
  const curve = (value: string | null | undefined) => ({ on: value !== null && value !== undefined, discount: value ?? "" });
  return {
    name: over.name ?? "Giro de verão",
    cap: over.cap ?? "25",
    floor: over.floor ?? "",
    curves: { a: curve(over.a === undefined ? "15" : over.a), b: curve(over.b), c: curve(over.c) },
    allowCampaignCreation: over.allowCampaignCreation ?? true,
  };
};

describe("the policy form", () => {
  it.each([
    ["ceiling 70 with curve A at 70", { cap: "70", a: "70" }, []],
    ["a ceiling of 70,5", { cap: "70,5", a: "10" }, ["Teto de desconto deve ser maior que 0 e no máximo 70%."]],
    ["a ceiling of 0", { cap: "0" }, ["Teto de desconto deve ser maior que 0 e no máximo 70%."]],
    ["a floor of 99,99", { floor: "99,99" }, []],
    ["a floor of 100", { floor: "100" }, ["Piso de margem deve estar entre 0 e 99,99%."]],
    ["a floor of 0", { floor: "0" }, []],
    ["no curve on", { a: null }, ["Ative ao menos uma regra de curva (A, B ou C)."]],
    ["a curve above 70", { cap: "70", a: null, b: "71" }, ["Desconto da curva B deve ser maior que 0 e no máximo 70%."]],
    ["a curve above the ceiling", { cap: "20", a: "20,5" }, ["Desconto da curva A não pode passar do teto de desconto."]],
    ["a short name", { name: " ab " }, ["Nome deve ter entre 3 e 100 caracteres."]],
  ])("%s", (_name, over, errors) => {
    expect(policyDraft(form(over)).errors).toEqual(errors);
  });

  it("builds the body with the floor null when empty and the rules in curve order", () => {
    expect(policyDraft(form({ cap: "30", a: "12,5", c: "1.5", allowCampaignCreation: false })).body).toEqual({
      name: "Giro de verão",
      discountCapPercent: 30,
      marginFloorPercent: null,
      rules: [
        { curve: "a", discountPercent: 12.5 },
        { curve: "c", discountPercent: 1.5 },
      ],
      allowCampaignCreation: false,
    });
  });

  it("starts an edit from the policy, numbers with a decimal comma", () => {
    const [policy] = readPolicies({ policies: [{ id: "pol-1", name: "Giro", status: "active", discountCapPercent: 25, marginFloorPercent: 12.5, rules: [{ curve: "b", discountPercent: 10.25 }] }] });
    const fields = policyFields(policy);
    expect([fields.cap, fields.floor, fields.curves.a.on, fields.curves.b]).toEqual(["25", "12,5", false, { on: true, discount: "10,25" }]);
    expect(policyDraft(fields).body?.rules).toEqual([{ curve: "b", discountPercent: 10.25 }]);
  });
});

describe("a policy's texts", () => {
  it("reads the rules in curve order and the summary", () => {
    const [policy] = readPolicies({
      policies: [
        {
          id: "pol-1",
          name: "Giro",
          discountCapPercent: 25,
          marginFloorPercent: null,
          allowCampaignCreation: false,
          rules: [
            { curve: "c", discountPercent: 5 },
            { curve: "a", discountPercent: 15.125 },
            { curve: "z", discountPercent: 1 },
          ],
        },
      ],
    });
    expect(rulesText(policy.rules)).toBe("Curva A — maior giro: 15,13% · Curva C — menor giro: 5%");
    expect(rulesText([])).toBe("—");
    expect(policySummary(policy)).toBe("Teto de desconto 25% · Piso de margem sem piso definido · Criação de campanha bloqueada");
  });

  it.each([
    [{ status: "off", consecutiveAutoRenewals: 0 }, /^Desligada — toda renovação/],
    [{ status: "paused_at_cap", consecutiveAutoRenewals: 3 }, /^Pausada após 3 renovação\(ões\) seguida\(s\) sem revisão humana \(teto: 3\)/],
    [{ status: "active", consecutiveAutoRenewals: 1 }, /^Ativa — 1 de 3 renovações seguidas/],
  ] as const)("explains the auto-approval %j", (state, expected) => {
    expect(autoApproveExplanation(state)).toMatch(expected);
  });

  it("reads the preview: reasons above zero, largest first; a missing discount is a dash", () => {
    const preview = readPreview({
      items: [{ itemId: "MLB1", discountPercent: null }],
      summary: { includedCount: 1, candidateCount: 5, excludedByReason: { no_curve_rule: 1, explicit_exclusion: 0, margin_floor_unreachable: 3 } },
    });
    expect(preview.exclusions).toEqual([
      { reason: "margin_floor_unreachable", count: 3 },
      { reason: "no_curve_rule", count: 1 },
    ]);
    expect([previewDiscountText(null), previewDiscountText(0), previewDiscountText(12.6)]).toEqual(["—", "0%", "13%"]);
    expect(readPreview({ summary: { excludedByReason: { no_curve_rule: 0 } } }).exclusions).toEqual([]);
  });
});
