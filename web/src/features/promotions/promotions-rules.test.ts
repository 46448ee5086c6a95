import { describe, expect, it } from "vitest";
import {
  availableCampaigns,
  buyBoxChange,
  buyBoxSortValue,
  buyBoxSummary,
  campaignTypes,
  changeText,
  deadlineText,
  periodText,
  relativeChange,
  sortOpportunities,
  typeLongLabel,
  typeShortLabel,
  typeText,
} from "./promotions-rules";
import { readCampaign, readOpportunities, type ImpactItem } from "./promotions-types";

const campaign = (fields: Record<string, unknown>) => readCampaign({ promotionId: "P", ...fields });

describe("the period of a campaign", () => {
  it.each([
    ["both in one year", "2026-12-01", "2026-12-24", "1 de dezembro – 24 de dezembro"],
    ["across years", "2026-12-20", "2027-01-10", "20 de dezembro de 2026 – 10 de janeiro de 2027"],
    ["an instant, read from its text", "2026-12-20T03:00:00Z", "2026-12-31T23:59:00-03:00", "20 de dezembro – 31 de dezembro"],
    ["only a start", "2026-03-05", null, "A partir de 5 de março"],
    ["only an end", null, "2026-12-31", "Até 31 de dezembro"],
    ["none", null, null, "—"],
    ["a text that is no date", "em breve", "2026-12-31", "em breve – 31 de dezembro"],
    ["a month that does not exist", "2026-13-01", null, "A partir de 2026-13-01"],
  ])("%s", (_name, start, finish, expected) => {
    expect(periodText(start, finish)).toBe(expected);
  });
});

describe("deadlines, types and statuses", () => {
  it.each([
    [null, "Sem prazo informado"],
    [0, "Termina hoje"],
    [1, "Termina amanhã"],
    [19, "Termina em 19 dias"],
    [-1, "Prazo vencido há 1 dia"],
    [-20, "Prazo vencido há 20 dias"],
  ])("%s days reads %s", (days, expected) => {
    expect(deadlineText(days)).toBe(expected);
  });

  it("labels known types, keeps unknown codes and names the missing one", () => {
    expect([typeLongLabel("SMART"), typeShortLabel("SMART")]).toEqual(["Campanha automática do Mercado Livre", "Smart (Mercado Livre)"]);
    expect([typeLongLabel("NEW_KIND"), typeShortLabel("NEW_KIND")]).toEqual(["NEW_KIND", "NEW_KIND"]);
    expect([typeLongLabel(null), typeShortLabel(null)]).toEqual(["Tipo não informado", "Sem tipo"]);
    expect([typeText("DEAL", "DOD_PLUS"), typeText(null, "FLASH"), typeText(null, null)]).toEqual(["DEAL · DOD_PLUS", "FLASH", "—"]);
  });

  it("offers the started campaigns with candidates, the nearest deadline first and none last", () => {
    const list = [
      campaign({ promotionId: "none", status: "started", candidateItemCount: 2, daysUntilFinish: null }),
      campaign({ promotionId: "far", status: "started", candidateItemCount: 1, daysUntilFinish: 30 }),
      campaign({ promotionId: "empty", status: "started", candidateItemCount: 0, daysUntilFinish: 1 }),
      campaign({ promotionId: "pending", status: "pending", candidateItemCount: 4, daysUntilFinish: 1 }),
      campaign({ promotionId: "today", status: "started", candidateItemCount: 3, daysUntilFinish: 0 }),
    ];
    expect(availableCampaigns(list).map((c) => c.promotionId)).toEqual(["today", "far", "none"]);
  });

  it("filters by type only when there are two or more, in order of appearance", () => {
    expect(campaignTypes([campaign({ promotionType: "DEAL" }), campaign({ promotionType: "DEAL" })])).toEqual([]);
    expect(campaignTypes([campaign({ promotionType: "DEAL" }), campaign({}), campaign({ promotionType: "SMART" }), campaign({ promotionType: "DEAL" })])).toEqual(["DEAL", null, "SMART"]);
  });

  it("orders opportunities by kind and keeps the server's order within one", () => {
    const answer = readOpportunities({
      opportunities: [
        { kind: "eligible_item", message: "e1" },
        { kind: "renewal_due", message: "r1" },
        { kind: "eligible_item", message: "e2" },
        { kind: "discount_out_of_policy", message: "d1" },
        { kind: "renewal_due", message: "r2" },
      ],
    });
    expect(sortOpportunities(answer.opportunities).map((o) => o.message)).toEqual(["d1", "r1", "r2", "e1", "e2"]);
  });
});

describe("the impact", () => {
  it.each([
    [null, "sem base anterior", "muted"],
    [0, "0,0%", "muted"],
    [12.34, "+12,3%", "positive"],
    [-4.04, "-4,0%", "negative"],
  ] as const)("a change of %s reads %s", (percent, text, tone) => {
    expect(changeText(percent)).toEqual({ text, tone });
  });

  it("has no change without a base", () => {
    expect([relativeChange(0, 8), relativeChange(null, 8), relativeChange(10, 15), relativeChange(20, 10)]).toEqual([null, null, 50, -50]);
  });

  it.each([
    ["kept", "winning", "winning", "manteve", "Ganhando o buybox (sem mudança)"],
    ["changed", "winning", "competing", "mudou", "Ganhando o buybox → Competindo"],
    ["changed from an unknown status", "em_disputa", "listed", "mudou", "em_disputa → Listado no catálogo"],
    ["unmeasured before", "", "winning", "nao_medido", "não medido → Ganhando o buybox"],
    ["unmeasured during", "winning", null, "nao_medido", "Ganhando o buybox → não medido"],
    ["unmeasured on both sides", "  ", null, "nao_medido", "não medido"],
  ])("%s", (_name, before, during, group, label) => {
    expect(buyBoxChange(before, during)).toMatchObject({ group, label });
  });

  it("sorts changed, kept, then unmeasured", () => {
    const values = [buyBoxChange(null, null), buyBoxChange("winning", "winning"), buyBoxChange("winning", "listed")].map(buyBoxSortValue).sort();
    expect(values.map((v) => v.slice(0, 1))).toEqual(["0", "1", "2"]);
  });

  const impactItem = (before: string | null, during: string | null): ImpactItem => ({
    itemId: "MLB1",
    unitsBefore: 1,
    unitsDuring: 1,
    revenueBefore: 1,
    revenueDuring: 1,
    buyboxStatusBefore: before,
    buyboxStatusDuring: during,
  });

  it.each([
    ["no items", [], "Nenhum item nesta campanha — nada a comparar."],
    ["none measured", [impactItem(null, "winning"), impactItem("", "")], "Nenhum dos 2 itens tem status de buybox medido nas duas janelas — não dá para afirmar mudança nenhuma."],
    ["one measured, all measured", [impactItem("winning", "competing")], "1 de 1 item medido nas duas janelas mudaram de status de buybox."],
    [
      "some unmeasured",
      [impactItem("winning", "competing"), impactItem("winning", "winning"), impactItem(null, "winning"), impactItem("listed", null)],
      "1 de 2 itens medidos nas duas janelas mudaram de status de buybox. 2 itens ficaram sem medição em pelo menos um dos lados — não entram nessa conta.",
    ],
  ])("summary with %s", (_name, items, expected) => {
    expect(buyBoxSummary(items)).toBe(expected);
  });
});
