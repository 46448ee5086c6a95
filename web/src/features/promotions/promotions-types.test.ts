import { describe, expect, it } from "vitest";
import { INVALID_ANSWER_MESSAGE, readAnswer, type Shape } from "@/api/answer";
import { AutoApproveAnswer, autoApproveExplanation, PoliciesAnswer, previewBadgeText, readPreview, RunsAnswer } from "./policy-rules";
import { campaignById, CampaignItemsAnswer, CampaignsOverviewAnswer, ImpactAnswer, ManagementAnswer, readCampaignItem, readOpportunities, RenewedAnswer } from "./promotions-types";

const by = (shape: Shape) => (answer: unknown) => readAnswer(shape, answer);
// Never a number made up from a field that could not be read.
const UNREADABLE = /NaN|undefined|null|\[object Object\]/;

describe("a promotion answer of the wrong shape fails as its request", () => {
  it.each([
    ["the campaigns overview as a list", by(CampaignsOverviewAnswer), [{ promotionId: "P" }]],
    ["campaigns that are not a list", by(CampaignsOverviewAnswer), { campaigns: { promotionId: "P" }, note: "x" }],
    ["a campaign's items as null", by(CampaignItemsAnswer), null],
    ["items that are a text", by(CampaignItemsAnswer), { campaign: { promotionId: "P" }, items: "3 itens" }],
    ["an impact as a list", by(ImpactAnswer), []],
    ["opportunities as a text", readOpportunities, "nenhuma"],
    ["the management overview as a number", by(ManagementAnswer), 0],
    ["policies that are null", by(PoliciesAnswer), { policies: null }],
    ["a policy's runs missing", by(RunsAnswer), { policy: { id: "pol-1" } }],
    ["the renewal states as a list", by(AutoApproveAnswer), [{ status: "active" }]],
    ["a renewal as a text", by(RenewedAnswer), "ok"],
    ["a preview as null", readPreview, null],
  ])("%s", (_name, reader, answer) => {
    expect(() => reader(answer)).toThrow(INVALID_ANSWER_MESSAGE);
  });
});

describe("a field of another type or blank reads as absent", () => {
  it("reads a campaign's blank name, its counts as text and a status that is not a text as absent", () => {
    const { campaigns } = readAnswer(CampaignsOverviewAnswer, {
      campaigns: [{ promotionId: "P", name: "  ", status: 1, itemCount: "12", daysUntilFinish: "2", startDate: {} }],
      note: 4,
      account: "Loja Centro",
    });
    expect(campaigns).toEqual([campaignById("P")]);
    expect(readAnswer(CampaignsOverviewAnswer, { campaigns: [], account: { name: "Loja Centro" } })).toMatchObject({ note: null, accountName: "Loja Centro" });
  });

  it("reads a campaign item without its id as drawn, with its prices, percents and cost absent where mistyped", () => {
    expect(readCampaignItem({ itemId: 5, title: "", originalPrice: "200", meliPercentage: "5%", cost: "R$ 10" })).toMatchObject({
      itemId: null,
      title: null,
      originalPrice: null,
      meliPercentage: null,
      cost: { totalEstimatedCost: null, note: null },
    });
    const items = readAnswer(CampaignItemsAnswer, { campaign: { name: "sem id" }, items: [{ itemId: null }, "MLB1", 7], note: " " });
    expect([items.campaign, items.items.length, items.leftOut, items.note]).toEqual([null, 1, 2, null]);
  });

  it("reads an impact's parts that are missing or mistyped as absent, and items that are not a list as none", () => {
    const impact = readAnswer(ImpactAnswer, { realizedDays: "5", windowBefore: null, totals: { unitsBefore: "40", revenueDuring: 9860 }, items: { itemId: "MLB1" } });
    expect(impact).toMatchObject({ realizedDays: null, note: null, windowBefore: { from: null, to: null }, windowDuring: { from: null, to: null }, items: [], leftOut: 0 });
    expect(impact.totals).toMatchObject({ unitsBefore: null, revenueDuring: 9860, revenueChangePercent: null });
    // A blank buy box status stays: it is the "not measured" the rules tell apart from a missing one.
    const [item] = readAnswer(ImpactAnswer, { items: [{ itemId: "MLB1", unitsBefore: "1", buyboxStatusBefore: "", buyboxStatusDuring: 3 }] }).items;
    expect(item).toEqual({ itemId: "MLB1", unitsBefore: null, unitsDuring: null, revenueBefore: null, revenueDuring: null, buyboxStatusBefore: "", buyboxStatusDuring: null });
  });

  it("reads counters, management totals and lists that are null as absent and as none", () => {
    const opportunities = readOpportunities({ counters: "4", opportunities: null, note: 1 });
    expect(opportunities).toEqual({
      counters: { activeCampaigns: null, pendingProposals: null, itemsInPromotion: null, preApprovedCandidates: null, detectedOpportunities: null },
      opportunities: [],
      leftOut: 0,
      note: null,
    });
    expect(readAnswer(ManagementAnswer, { suggestions: null, totals: [] })).toEqual({
      suggestions: [],
      ongoingCampaigns: [],
      leftOut: 0,
      totals: { revenueDuring: null, revenueChangePercent: null, unitsDuring: null, unitsChangePercent: null },
      note: null,
    });
  });

  it("keeps an opportunity whose action lacks its ids, with the ids absent", () => {
    const [o] = readOpportunities({ opportunities: [{ kind: "eligible_item", action: { type: "indicate_item", itemId: 7, dealPrice: "170" } }] }).opportunities;
    expect(o.action).toEqual({ type: "indicate_item", itemId: null, promotionId: null, dealPrice: null, rationale: null });
  });

  it("reads a policy's mistyped fields by their rule: a rule that does not read is dropped, creation allowed unless refused", () => {
    const [policy] = readAnswer(PoliciesAnswer, {
      policies: [
        {
          id: "pol-1",
          name: 3,
          status: "",
          discountCapPercent: "25",
          rules: [{ curve: "a", discountPercent: "15" }, { curve: "b", discountPercent: 10 }, "c"],
          allowCampaignCreation: "não",
          autoRenewEnabled: "sim",
        },
      ],
    }).rows;
    expect(policy).toEqual({
      id: "pol-1",
      name: "",
      status: null,
      discountCapPercent: null,
      marginFloorPercent: null,
      rules: [{ curve: "b", discountPercent: 10 }],
      allowCampaignCreation: true,
      autoRenewEnabled: false,
    });
    expect(readAnswer(PoliciesAnswer, { policies: [{ id: "pol-2", rules: null }] }).rows[0].rules).toEqual([]);
  });

  it("reads the renewal states it can, leaving out a status it does not know, and counts that are not numbers as absent", () => {
    const states = readAnswer(AutoApproveAnswer, { "pol-1": { status: "active", consecutiveAutoRenewals: "2" }, "pol-2": { status: "on" }, "pol-3": "off" });
    expect(states).toEqual({ "pol-1": { status: "active", consecutiveAutoRenewals: null } });
    expect(autoApproveExplanation(states["pol-1"])).toMatch(/^Ativa — — de 3 renovações/);
  });

  it("reads a preview's mistyped counts as absent, and reasons whose count is not a number as none", () => {
    const preview = readPreview({ items: null, summary: { includedCount: "1", excludedByReason: { no_curve_rule: "3", explicit_exclusion: 2 } }, note: "" });
    expect(preview).toEqual({ items: [], leftOut: 0, includedCount: null, candidateCount: null, exclusions: [{ reason: "explicit_exclusion", count: 2 }], note: null });
    expect(previewBadgeText(preview)).toBe("— de — anúncios entrariam");
    expect(readPreview({ summary: "x" }).exclusions).toEqual([]);
  });

  it("reads a renewal whose ids are not texts as absent", () => {
    expect(readAnswer(RenewedAnswer, { runId: 12, proposalId: "prop-1" })).toEqual({ runId: null, proposalId: "prop-1" });
  });
});

describe("a row the screens cannot act on is left out and counted", () => {
  // Each case: the ids of the rows read, and how many were left out.
  it.each([
    [
      "campaigns without their id",
      () => {
        const a = readAnswer(CampaignsOverviewAnswer, { campaigns: [{ promotionId: "P1" }, { name: "sem id" }, { promotionId: " " }, null] });
        return [a.campaigns.map((c) => c.promotionId), a.leftOut];
      },
      [["P1"], 3],
    ],
    [
      "impact items without their id",
      () => {
        const a = readAnswer(ImpactAnswer, { items: [{ itemId: "MLB1" }, { unitsBefore: 3 }, "MLB3"] });
        return [a.items.map((i) => i.itemId), a.leftOut];
      },
      [["MLB1"], 2],
    ],
    [
      "suggestions and ongoing campaigns without their id",
      () => {
        const a = readAnswer(ManagementAnswer, { suggestions: [{ message: "abaixo" }], ongoingCampaigns: [{ promotionId: "P1" }, { name: "x" }] });
        return [a.ongoingCampaigns.map((c) => c.promotionId), a.leftOut];
      },
      [["P1"], 2],
    ],
    [
      "opportunities that are no record",
      () => {
        const a = readOpportunities({ opportunities: [{ kind: "renewal_due" }, "renovar", null] });
        return [a.opportunities.map((o) => o.kind), a.leftOut];
      },
      [["renewal_due"], 2],
    ],
    [
      "policies without their id",
      () => {
        const a = readAnswer(PoliciesAnswer, { policies: [{ id: "pol-1" }, { name: "Giro" }, { id: "" }] });
        return [a.rows.map((p) => p.id), a.leftOut];
      },
      [["pol-1"], 2],
    ],
    [
      "runs without their id",
      () => {
        const a = readAnswer(RunsAnswer, { runs: [{ status: "completed" }, { id: "run-1" }] });
        return [a.rows.map((r) => r.id), a.leftOut];
      },
      [["run-1"], 1],
    ],
    [
      "preview items without their id",
      () => {
        const a = readPreview({ items: [{ itemId: "MLB1" }, { title: "sem id" }] });
        return [a.items.map((i) => i.itemId), a.leftOut];
      },
      [["MLB1"], 1],
    ],
  ])("%s", (_name, read, expected) => {
    expect(read()).toEqual(expected);
  });
});

describe("what the promotion screens draw from a value that did not come", () => {
  it("writes no number made up from a mistyped count", () => {
    const [state] = Object.values(readAnswer(AutoApproveAnswer, { "pol-1": { status: "paused_at_cap", consecutiveAutoRenewals: {} } }));
    const preview = readPreview({ summary: { candidateCount: "5" } });
    for (const text of [autoApproveExplanation(state), previewBadgeText(preview)]) expect(text).not.toMatch(UNREADABLE);
  });
});
