import { describe, expect, it } from "vitest";
import {
  ageText,
  bestWeekday,
  checklistState,
  clockText,
  lastWindowLines,
  missingItemIds,
  nextOffset,
  previousOffset,
  projectionInsufficient,
  serverPage,
  topCampaigns,
  underperformingReason,
  unobservedSentence,
} from "./analyses-rules";
import type { WeekdayRow } from "./ads-types";

describe("the today panel", () => {
  it.each([
    [null, null],
    [Number.NaN, null],
    [0.5, "agora mesmo"],
    [1, "há 1 min"],
    [59, "há 59 min"],
    [60, "há 1h"],
    [120, "há 2h"],
    [125, "há 2h05"],
    [61, "há 1h01"],
  ])("age of %j minutes reads %j", (minutes, expected) => {
    expect(ageText(minutes)).toBe(expected);
  });

  it("tells the time in São Paulo, and a dash for an unreadable moment", () => {
    expect(clockText("2026-12-05T13:40:00Z")).toBe("10:40");
    expect(clockText("2026-12-05T02:05:00Z")).toBe("23:05");
    expect(clockText("amanhã")).toBe("—");
    expect(clockText(null)).toBe("—");
  });

  it("warns about a missed capture only beyond 75 minutes, and about revised attribution", () => {
    const window = { from: "2026-12-05T12:25:00Z", to: "2026-12-05T13:40:00Z", investment: 12.5, attributedRevenue: 60, clicks: 14 };
    expect(lastWindowLines({ ...window, minutes: 75 }).warnings).toEqual([]);
    const long = lastWindowLines({ ...window, minutes: 76, attributionRevised: true });
    expect(long.text).toBe("09:25 → 10:40 (76 min) — R$\u00a012,50 investidos, R$\u00a060,00 atribuídos, 14 clique(s).");
    expect(long.warnings).toEqual([
      "Janela de 76 min: houve ciclo de captura perdido, então ela não é comparável às demais.",
      "A MELI revisou atribuição para trás nesta janela (variação negativa) — o número não é gasto negativo.",
    ]);
  });

  it("ranks the top five by investment, ties by name", () => {
    const top = topCampaigns([
      { campaignId: "a", name: "Zebra", investment: 10 },
      { campaignId: "b", name: "Árvore", investment: 10 },
      { campaignId: "c", investment: 30 },
      { campaignId: "d", name: "D", investment: 1 },
      { campaignId: "e", name: "E", investment: 2 },
      { campaignId: "f", name: "F", investment: 3 },
    ]);
    expect(top.map((c) => c.campaignId)).toEqual(["c", "b", "a", "f", "e"]);
  });
});

describe("coverage pages", () => {
  it.each([
    [0, 20, 45, { page: 1, pageCount: 3 }],
    [40, 20, 45, { page: 3, pageCount: 3 }],
    [60, 20, 45, { page: 3, pageCount: 3 }],
    [0, 20, 0, { page: 1, pageCount: 1 }],
  ])("offset %d of %d rows a page and %d in all", (offset, limit, total, expected) => {
    expect(serverPage(offset, limit, total)).toEqual(expected);
  });

  it("goes back a page but not before the first, and forward only where the answer says", () => {
    expect(previousOffset(0, 20)).toBeNull();
    expect(previousOffset(10, 20)).toBe(0);
    expect(previousOffset(40, 20)).toBe(20);
    expect(nextOffset({ nextOffset: 20 })).toBe(20);
    expect(nextOffset({})).toBeNull();
  });

  it("names why an ad performs badly", () => {
    expect(underperformingReason({ dragsDownCampaign: true, roas: 0.2 })).toEqual({ label: "Puxa campanha p/ baixo", tone: "negative" });
    expect(underperformingReason({ roas: 0.99 })).toEqual({ label: "ROAS abaixo de 1x", tone: "warning" });
    expect(underperformingReason({ roas: null })).toEqual({ label: "Performance", tone: "neutral" });
  });
});

describe("checklists", () => {
  it.each([
    ["confirmed wins", { status: "confirmed", proposalStatus: "pending" }, "confirmed"],
    ["dismissed", { status: "dismissed", proposalStatus: "executed" }, "dismissed"],
    ["executed and open", { status: "open", proposalStatus: "executed" }, "ready_to_confirm"],
    ["anything else", { proposalStatus: "approved" }, "awaiting_proposal"],
  ] as const)("%s", (_name, fields, expected) => {
    expect(checklistState(fields)).toBe(expected);
  });

  it("takes the missing items from the last confirmation, else from what is not confirmed", () => {
    const c = { id: "c", itemIds: ["a", "b", "c"], confirmedItemIds: ["a"] };
    expect(missingItemIds(c, undefined)).toEqual(["b", "c"]);
    expect(missingItemIds(c, ["c"])).toEqual(["c"]);
  });
});

describe("weekdays", () => {
  const row = (isoWeekday: number, weekdayLabel: string, daysObserved: number, avgAttributedRevenue: number | undefined): WeekdayRow => ({
    isoWeekday,
    weekdayLabel,
    daysObserved,
    avgAttributedRevenue,
  });

  it("names the earlier weekday on a tie, whatever the answer's order", () => {
    const rows = [row(4, "Quinta-feira", 2, 450), row(7, "Domingo", 0, undefined), row(2, "Terça-feira", 2, 450), row(1, "Segunda-feira", 2, 300)];
    expect(bestWeekday(rows)?.weekdayLabel).toBe("Terça-feira");
    expect(unobservedSentence(rows)).toBe("Sem nenhum dia observado no período: Domingo — não se aplica, e por isso não aparecem no gráfico.");
  });

  it("has no best day without revenue", () => {
    expect(bestWeekday([row(1, "Segunda-feira", 2, 0), row(2, "Terça-feira", 0, 900)])).toBeNull();
  });
});

describe("the month projection", () => {
  it("is insufficient with the server's text or without either metric", () => {
    const metric = { projectedMonthTotal: 1 };
    expect(projectionInsufficient({ investment: metric, attributedRevenue: metric })).toBe(false);
    expect(projectionInsufficient({ investment: metric, attributedRevenue: metric, insufficientData: "Poucos dias." })).toBe(true);
    expect(projectionInsufficient({ investment: metric })).toBe(true);
  });
});
