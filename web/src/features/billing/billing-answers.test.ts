import { describe, expect, it } from "vitest";
import { INVALID_ANSWER_MESSAGE, readAnswer } from "@/api/answer";
import { DigestShape, InvoicesShape, OverviewShape, PlansShape } from "./billing-answers";

describe("the billing and health answers", () => {
  it("fails an answer that is not the record or list the screen reads", () => {
    const cases: [string, () => unknown][] = [
      ["overview as a list", () => readAnswer(OverviewShape, [])],
      ["overview as null", () => readAnswer(OverviewShape, null)],
      ["plans without their list", () => readAnswer(PlansShape, { plans: null })],
      ["plans as a bare list", () => readAnswer(PlansShape, [{ planCode: "pro" }])],
      ["invoices as text", () => readAnswer(InvoicesShape, "faturas")],
      ["digest as a list", () => readAnswer(DigestShape, [{ key: "a" }])],
    ];
    for (const [name, read] of cases) expect(read, name).toThrow(INVALID_ANSWER_MESSAGE);
  });

  it("reads a sum of another type as absent, never as zero", () => {
    const overview = readAnswer(OverviewShape, {
      planLabel: 3,
      aiSpend: { totalBrlCents: "1200", limitBrlCents: 5000, enabled: "no" },
      bill: "R$ 10",
      cancellation: "yes",
    });
    expect(overview.planLabel).toBe("—");
    expect(overview.aiSpend).toMatchObject({ totalBrlCents: null, limitBrlCents: 5000, remainingBrlCents: null, enabled: true });
    expect(Object.values(overview.bill).every((n) => n === null)).toBe(true);
    expect(overview.cancellation).toBeNull();
  });

  it("leaves out plans, invoices and sections without what identifies them, and reads null lists as none", () => {
    const plans = readAnswer(PlansShape, { plans: [{ planCode: "pro", prices: null, maxAccounts: "5" }, { label: "Sem código" }, "x"] });
    expect(plans).toEqual({ rows: [{ planCode: "pro", label: "", maxAccounts: null, prices: [] }], leftOut: 2 });

    const invoices = readAnswer(InvoicesShape, { subscriptionFound: true, invoices: [{ id: "inv-1", valueCents: "990" }, { valueCents: 990 }] });
    expect(invoices.invoices).toEqual([{ id: "inv-1", valueCents: null, dueDate: null, paymentDate: null, status: "", invoiceUrl: null }]);
    expect(invoices.leftOut).toBe(1);
    expect(readAnswer(InvoicesShape, { subscriptionFound: "true", invoices: null })).toEqual({ subscriptionFound: false, invoices: [], leftOut: 0 });

    const digest = readAnswer(DigestShape, { sections: [{ key: "a", items: null }, { title: "Sem chave", items: [] }], generatedAt: 5 });
    expect(digest).toMatchObject({ generatedAt: "", sections: [{ key: "a", title: "", coverage: "", items: [] }], leftOut: 1 });
  });
});
