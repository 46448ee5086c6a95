import { describe, expect, it } from "vitest";
import { readAnswer } from "@/api/answer";
import { DigestShape, OverviewShape, PlansShape } from "./billing-answers";
import { accessSentence, consumption, dayText, planOffer } from "./billing-rules";
import { digestSummary, sectionBadge } from "./digest-rules";

const readOverview = (answer: unknown) => readAnswer(OverviewShape, answer);
const readPlans = (answer: unknown) => readAnswer(PlansShape, answer).rows;
const readDigest = (answer: unknown) => readAnswer(DigestShape, answer);

describe("AI consumption", () => {
  it("bounds the share, and turns warning at 80% and negative at the limit or without one", () => {
    const cases: [string, number, number, number, string][] = [
      ["no allowance", 0, 0, 100, "negative"],
      ["negative allowance", 500, -1, 100, "negative"],
      ["over the limit", 30000, 20000, 100, "negative"],
      ["at the limit", 20000, 20000, 100, "negative"],
      ["80%", 16000, 20000, 80, "warning"],
      ["79.9%", 15980, 20000, 80, "neutral"],
      ["half", 10000, 20000, 50, "neutral"],
    ];
    for (const [name, total, limit, percent, tone] of cases) {
      expect(consumption({ totalBrlCents: total, limitBrlCents: limit, chatBrlCents: 0 }), name).toMatchObject({ percent, tone });
    }
    expect(consumption({ totalBrlCents: 0, limitBrlCents: 100, chatBrlCents: 0 }).chatShare).toBe(0);
    expect(consumption({ totalBrlCents: 300, limitBrlCents: 1000, chatBrlCents: 200 }).chatShare).toBe(67);
  });
});

describe("plan and dates", () => {
  it("shows a plain day as that day and an unreadable one as it came", () => {
    expect(dayText("2027-01-05")).toBe("05/01/2027");
    expect(dayText("amanhã")).toBe("amanhã");
    expect(dayText(null)).toBe("—");
    expect(accessSentence(null)).toBe("O acesso a este workspace continua até o fim do período que você já pagou.");
    expect(accessSentence("2027-01-05")).toBe("O acesso a este workspace continua até 05/01/2027, o fim do período que você já pagou.");
  });

  it("marks the current plan only on monthly Pix, offers sellable ones and the rest later", () => {
    const [basic, pro, agency] = readPlans({
      plans: [
        { planCode: "basico", prices: [{ billingCycle: "monthly", paymentMethod: "pix", priceCents: 1, isSellable: true }] },
        { planCode: "pro", prices: [{ billingCycle: "monthly", paymentMethod: "pix", priceCents: 1, isSellable: true }] },
        { planCode: "agencia", prices: [{ billingCycle: "monthly", paymentMethod: "pix", priceCents: 1, isSellable: false }] },
      ],
    });
    const monthly = readOverview({ planCode: "pro", billingCycle: "monthly", paymentMethod: "pix" });
    const annual = readOverview({ planCode: "pro", billingCycle: "annual", paymentMethod: "card" });
    expect([basic, pro, agency].map((p) => planOffer(p!, monthly))).toEqual(["choose", "current", "soon"]);
    expect(planOffer(pro!, annual)).toBe("choose");
  });
});

describe("operation digest", () => {
  it("counts only complete sections and names the missing ones; other coverage counts neither way", () => {
    const digest = readDigest({
      sections: [
        { key: "a", title: "Conexões", coverage: "complete", items: [{ message: "x" }, { message: "y" }] },
        { key: "b", title: "Fiscal", coverage: "missing", items: [{ message: "z" }] },
        { key: "c", title: "Reputação", coverage: "partial", items: [{ message: "w" }] },
        { key: "d", title: "Frete", coverage: "missing", items: [] },
      ],
    });
    expect(digestSummary(digest)).toEqual({
      title: "2 pendências operacionais",
      text: "Fora da conta acima: Fiscal, Frete — sem fonte de dado ainda, então não há como afirmar que está tudo bem por lá.",
    });
    expect(digest.sections.map(sectionBadge).map((b) => b.label)).toEqual(["2 pendências", "Sem cobertura", "1 pendência", "Sem cobertura"]);
    const clean = readDigest({ sections: [{ key: "a", title: "A", coverage: "complete", items: [] }] });
    expect(digestSummary(clean).title).toBe("Nenhuma pendência operacional nas seções com cobertura");
    expect(digestSummary(clean).text).toBe("Todas as seções deste radar têm fonte de dado — o número acima é o retrato completo.");
  });
});
