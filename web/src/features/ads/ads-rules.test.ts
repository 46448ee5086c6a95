import { describe, expect, it } from "vitest";
import { readAnswer } from "@/api/answer";
import {
  adsSyncedLabel,
  campaignStatus,
  campaignStatusOptions,
  changeValueText,
  clampPage,
  dailySummary,
  filterCampaigns,
  freshnessLine,
  roasVariation,
  seriesRows,
  withRoasGaps,
} from "./ads-rules";
import { AdsDashboardShape, type AdsCampaign, type AdsDailyRow } from "./ads-types";

const readDashboard = (answer: unknown) => readAnswer(AdsDashboardShape, answer);
const day = (date: string, investment: number | undefined, roas: number | undefined = 3): AdsDailyRow => ({ date, investment, attributedRevenue: 10, roas });
const campaign = (campaignId: string, name: string | null, status: string | null): AdsCampaign =>
  readDashboard({ campaigns: [{ campaignId, name, status }] }).campaigns.rows[0];

describe("Var. ROAS", () => {
  it.each([
    ["no investment in the period", "not_applicable", 4, "sem investimento no período", "muted"],
    ["a new campaign", "new", undefined, "novo", "muted"],
    ["up, in pt-BR digits with one fraction digit", "up", 12.34, "+12,3%", "positive"],
    ["down with its minus", "down", -8.56, "-8,6%", "negative"],
    ["down without a delta", "down", undefined, "—", "negative"],
    ["another direction", "flat", 0, "0,0%", "muted"],
  ])("%s", (_name, direction, deltaPercent, text, tone) => {
    expect(roasVariation({ roas: { direction, deltaPercent } })).toEqual({ text, tone });
  });
});

describe("campaign status", () => {
  it("labels the known ones, shows a dash for none and any other value as it is", () => {
    expect(campaignStatus("under_review")).toEqual({ label: "Em revisão", tone: "warning" });
    expect(campaignStatus(null)).toEqual({ label: "—", tone: "neutral" });
    expect(campaignStatus("archived")).toEqual({ label: "archived", tone: "neutral" });
  });

  it("offers the distinct statuses present, sorted by value, never null", () => {
    const list = [campaign("a", "A", "paused"), campaign("b", "B", null), campaign("c", "C", "active"), campaign("d", "D", "paused")];
    expect(campaignStatusOptions(list)).toEqual([
      { value: "active", label: "Ativa" },
      { value: "paused", label: "Pausada" },
    ]);
  });

  it("searches name and id together, with the status filter", () => {
    const list = [campaign("camp-1", "Linha Cadeiras", "active"), campaign("camp-2", null, "paused"), campaign("x-9", "Teclados", "paused")];
    expect(filterCampaigns(list, "  CADEIRA ", "").map((c) => c.campaignId)).toEqual(["camp-1"]);
    expect(filterCampaigns(list, "camp", "paused").map((c) => c.campaignId)).toEqual(["camp-2"]);
    expect(filterCampaigns(list, "", "").length).toBe(3);
  });

  it("clamps the page to the page count, at least one", () => {
    expect(clampPage(3, 25, 10)).toBe(3);
    expect(clampPage(4, 25, 10)).toBe(3);
    expect(clampPage(2, 0, 10)).toBe(1);
  });
});

describe("the daily series", () => {
  it("has no ROAS on days without investment, whatever the answer says", () => {
    const rows = withRoasGaps([day("2026-11-01", 0, 0), day("2026-11-02", 12), day("2026-11-03", undefined, 0), day("2026-11-04", Number.NaN, 1)]);
    expect(rows.map((r) => r.roas)).toEqual([null, 3, null, null]);
  });

  it("falls back to the overview for a campaign the answer does not have", () => {
    const dashboard = readDashboard({ consolidated: { daily: [day("2026-11-01", 1)] }, campaigns: [{ campaignId: "c1", daily: [] }] });
    expect(seriesRows(dashboard, "c1")).toEqual({ rows: [], leftOut: 0, campaign: dashboard.campaigns.rows[0] });
    expect(seriesRows(dashboard, "gone").rows).toHaveLength(1);
    expect(seriesRows(dashboard, "gone").campaign).toBeNull();
  });

  it.each([
    ["no rows", [], "Sem nenhum dia de dado no período."],
    ["one day with investment", [day("2026-11-05", 10)], "1 dia com dado entre 05/11 e 05/11."],
    [
      "one day without",
      [day("2026-11-05", 10), day("2026-11-06", 0)],
      "2 dias com dado entre 05/11 e 06/11. Sem investimento em 1 dia (06/11): nesses dias o ROAS não existe — a linha fica interrompida, nunca em zero.",
    ],
    [
      "eight days without: six labels and the rest",
      Array.from({ length: 10 }, (_, i) => day(`2026-11-${String(i + 1).padStart(2, "0")}`, i === 4 || i === 7 ? 5 : 0)),
      "10 dias com dado entre 01/11 e 10/11. Sem investimento em 8 dias (01/11, 02/11, 03/11, 04/11, 06/11, 07/11 e mais 2): nesses dias o ROAS não existe — a linha fica interrompida, nunca em zero.",
    ],
  ])("summary with %s", (_name, rows, expected) => {
    expect(dailySummary(rows)).toBe(expected);
  });
});

describe("freshness", () => {
  const now = new Date("2026-12-05T13:00:00Z");

  it("warns when the last synchronisation is a day old", () => {
    expect(adsSyncedLabel("2026-12-04T13:00:01Z", now)?.tone).toBe("neutral");
    expect(adsSyncedLabel("2026-12-04T13:00:00Z", now)?.tone).toBe("warning");
    expect(adsSyncedLabel("ontem", now)).toBeNull();
    expect(adsSyncedLabel(null, now)).toBeNull();
  });

  it("says how the figure was refreshed and warns from 90 minutes on", () => {
    expect(freshnessLine({ asOf: "2026-12-05T11:31:00Z", source: "daily_sync" }, now)).toMatchObject({ warning: false });
    expect(freshnessLine({ asOf: "2026-12-05T11:31:00Z", source: "daily_sync" }, now)?.text).toMatch(/^sincronizado \d\d:31$/);
    expect(freshnessLine({ asOf: "2026-12-05T11:30:00Z", source: "intraday" }, now)).toMatchObject({ warning: true });
    expect(freshnessLine({ asOf: "2026-12-05T11:30:00Z", source: "intraday" }, now)?.text).toMatch(/^atualizado /);
    expect(freshnessLine({ asOf: "x" }, now)).toBeNull();
    expect(freshnessLine(undefined, now)).toBeNull();
  });
});

describe("change history values", () => {
  it("shows budgets as money, statuses by their labels and nothing as a dash", () => {
    expect(changeValueText("budget", 150)).toBe("R$\u00a0150,00");
    expect(changeValueText("status", "paused")).toBe("Pausada");
    expect(changeValueText("status", null)).toBe("—");
  });
});
