import { describe, expect, it } from "vitest";
import { ApiError } from "@/api/errors";
import { INITIAL_PLAN_CHOICE, priceLine, readSignupPlans, settleChoice, signupErrorText } from "./sign-up-plans";

const PLANS = readSignupPlans({
  plans: [
    { planCode: "solo", label: "Solo", prices: [{ billingCycle: "monthly", paymentMethod: "pix", priceCents: 19900 }] },
    {
      planCode: "equipe",
      label: "Equipe",
      prices: [
        { billingCycle: "annual", paymentMethod: "card", priceCents: 499000 },
        { billingCycle: "monthly", paymentMethod: "card", priceCents: 49900 },
        { billingCycle: "monthly", paymentMethod: "pix", priceCents: 45900 },
      ],
    },
    { planCode: "vazio", label: "Vazio", prices: [] },
    { label: "Sem código" },
  ],
});

describe("plan choice", () => {
  it("reads the plans with their codes and skips entries without one", () => {
    expect(PLANS.map((p) => p.planCode)).toEqual(["solo", "equipe", "vazio"]);
    expect(readSignupPlans([{ planCode: "x", prices: [{ billingCycle: "monthly", paymentMethod: "pix", priceCents: "10" }] }])).toEqual([
      { planCode: "x", label: "x", prices: [] },
    ]);
    expect(readSignupPlans(undefined)).toEqual([]);
  });

  it.each([
    { name: "nothing chosen: the first plan, one price, no selects", choice: INITIAL_PLAN_CHOICE, plan: "solo", cycle: "monthly", method: "pix", cycles: 1, methods: 1, cents: 19900 },
    { name: "default cycle and method offered", choice: { ...INITIAL_PLAN_CHOICE, planCode: "equipe" }, plan: "equipe", cycle: "monthly", method: "pix", cycles: 2, methods: 2, cents: 45900 },
    { name: "annual has card only", choice: { planCode: "equipe", billingCycle: "annual", paymentMethod: "pix" }, plan: "equipe", cycle: "annual", method: "card", cycles: 2, methods: 1, cents: 499000 },
    { name: "an unknown plan falls back to the first", choice: { planCode: "sumiu", billingCycle: "annual", paymentMethod: "card" }, plan: "solo", cycle: "monthly", method: "pix", cycles: 1, methods: 1, cents: 19900 },
    { name: "a plan without prices matches no price", choice: { ...INITIAL_PLAN_CHOICE, planCode: "vazio" }, plan: "vazio", cycle: "monthly", method: "pix", cycles: 0, methods: 0, cents: null },
  ])("$name", ({ choice, plan, cycle, method, cycles, methods, cents }) => {
    const settled = settleChoice(PLANS, choice);
    expect([settled.planCode, settled.billingCycle, settled.paymentMethod]).toEqual([plan, cycle, method]);
    expect([settled.cycles.length, settled.methods.length]).toEqual([cycles, methods]);
    expect(settled.price?.priceCents ?? null).toBe(cents);
  });

  it("no plans: nothing to price", () => {
    expect(settleChoice([], INITIAL_PLAN_CHOICE).price).toBeNull();
  });

  it.each([
    [{ billingCycle: "monthly", paymentMethod: "pix", priceCents: 19900 }, "Pix, R$\u00a0199,00/mês."],
    [{ billingCycle: "annual", paymentMethod: "card", priceCents: 499050 }, "Cartão, R$\u00a04.990,50/ano."],
  ])("price line of %j", (price, text) => {
    expect(priceLine(price)).toBe(text);
  });
});

describe("sign-up failure texts", () => {
  it.each([
    ["document_invalid", "CPF inválido.", "CPF inválido."],
    ["email_domain_not_allowed", "Domínio bloqueado.", "Domínio bloqueado."],
    ["plan_not_sellable", "Plano fora de venda.", "Plano fora de venda."],
    ["invalid_input", "email: formato", "Confira os campos preenchidos — algum deles não passou na validação."],
    ["self_signup_disabled", "off", "Cadastro público está temporariamente indisponível."],
    ["rate_limited", "Muitas tentativas.", "Muitas tentativas."],
    [undefined, "Erro desconhecido.", "Não foi possível concluir o cadastro. Tente de novo em instantes."],
    ["document_invalid", "Erro desconhecido.", "Erro desconhecido."],
  ])("%s with %j shows %j", (code, message, text) => {
    expect(signupErrorText(new ApiError(message, code ? { code } : {}))).toBe(text);
  });
});
