import { describe, expect, it } from "vitest";
import { readAnswer } from "@/api/answer";
import { BUDGET_MESSAGE, LISTING_ID_MESSAGE, RATIONALE_MESSAGE, ROAS_TARGET_MESSAGE } from "@/domain/proposal-kit/rules";
import {
  AD_STATUS_MESSAGE,
  adStatusDraft,
  createCampaignDraft,
  DESTINATION_MESSAGE,
  editCampaignDraft,
  editCampaignFields,
  moveAdDraft,
  NAME_MESSAGE,
  NOTHING_CHANGED_MESSAGE,
  removeAdDraft,
  STRATEGY_MESSAGE,
} from "./ads-form-rules";
import { AdsDashboardShape } from "./ads-types";

const WHY = "Campanha com margem boa no período.";
const campaign = readAnswer(AdsDashboardShape, { campaigns: [{ campaignId: "camp-1", name: "Linha Cadeiras", status: "active", budget: 150.5 }] }).campaigns.rows[0];

describe("creating a campaign", () => {
  it("lists every problem of the submit together", () => {
    const draft = createCampaignDraft({ name: "  ", budget: "1.234,5,0", strategy: "", roasTarget: "40", rationale: "curto" });
    expect(draft.request).toBeNull();
    expect(draft.errors).toEqual([NAME_MESSAGE, BUDGET_MESSAGE, STRATEGY_MESSAGE, ROAS_TARGET_MESSAGE, RATIONALE_MESSAGE]);
  });

  it("sends the numbers as a Brazilian typed them, under the trimmed name's key", () => {
    const draft = createCampaignDraft({ name: " Cadeiras ", budget: "1.500", strategy: "increase", roasTarget: "6,5", rationale: `  ${WHY}  ` });
    expect(draft.errors).toEqual([]);
    expect(draft.request).toEqual({
      operationType: "ads.campaign.create",
      change: { name: "Cadeiras", budget: 1500, strategy: "increase", roas_target: 6.5 },
      rationale: WHY,
    });
    expect([draft.keyPrefix, draft.keyTarget]).toEqual(["ads-campaign-create", "Cadeiras"]);
  });
});

describe("editing a campaign", () => {
  const start = editCampaignFields(campaign);

  it("starts from the campaign", () => {
    expect(start).toEqual({ name: "Linha Cadeiras", budget: "150,5", roasTarget: "", strategy: "", status: "active", rationale: "" });
  });

  it("refuses an unchanged form, with the short rationale too", () => {
    expect(editCampaignDraft(campaign, { ...start, rationale: "curto" }).errors).toEqual([NOTHING_CHANGED_MESSAGE, RATIONALE_MESSAGE]);
    // The status pressed again is no change.
    expect(editCampaignDraft(campaign, { ...start, status: "active", rationale: WHY }).errors).toEqual([NOTHING_CHANGED_MESSAGE]);
  });

  it.each([
    ["the budget", { budget: "1.234,5" }, { budget: 1234.5 }],
    ["the name, trimmed", { name: " Cadeiras " }, { name: "Cadeiras" }],
    ["the status", { status: "paused" as const }, { status: "paused" }],
    ["a ROAS target", { roasTarget: "8" }, { roas_target: 8 }],
    ["a strategy", { strategy: "visibility" }, { strategy: "visibility" }],
  ])("sends only %s", (_name, fields, change) => {
    const draft = editCampaignDraft(campaign, { ...start, ...fields, rationale: WHY });
    expect(draft.errors).toEqual([]);
    expect(draft.request).toEqual({ operationType: "ads.campaign.update", targetId: "camp-1", change, rationale: WHY });
  });

  it("checks what changed", () => {
    expect(editCampaignDraft(campaign, { ...start, name: "", budget: "0,001", roasTarget: "0,5", rationale: WHY }).errors).toEqual([
      NAME_MESSAGE,
      BUDGET_MESSAGE,
      ROAS_TARGET_MESSAGE,
    ]);
  });
});

describe("the ad forms", () => {
  it("pause or activate: id, status and rationale", () => {
    expect(adStatusDraft({ listingId: " ", status: null, rationale: "" }).errors).toEqual([LISTING_ID_MESSAGE, AD_STATUS_MESSAGE, RATIONALE_MESSAGE]);
    const draft = adStatusDraft({ listingId: " mlb123 ", status: "paused", rationale: WHY });
    expect(draft.request).toEqual({ operationType: "ads.ad_group.status", targetId: "MLB123", change: { status: "paused" }, rationale: WHY });
    expect(draft.keyTarget).toBe("MLB123");
  });

  it("move: the destination is required", () => {
    expect(moveAdDraft({ listingId: "MLB1", destination: "", rationale: WHY }).errors).toEqual([DESTINATION_MESSAGE]);
    expect(moveAdDraft({ listingId: "mlb1", destination: "camp-2", rationale: WHY }).request?.change).toEqual({ campaign_id: "camp-2" });
  });

  it("remove: an empty change; the row's listing id goes as it is", () => {
    expect(removeAdDraft({ listingId: "mlb1", rationale: WHY }).request).toEqual({ operationType: "ads.ad_group.remove", targetId: "MLB1", change: {}, rationale: WHY });
    expect(removeAdDraft({ listingId: "mlb1", rationale: WHY }, { fromRow: true }).request?.targetId).toBe("mlb1");
  });
});
