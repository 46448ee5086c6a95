import { describe, expect, it } from "vitest";
import {
  accountStatusBadge,
  assignableMembers,
  claimedProductLabel,
  deadlineBand,
  deadlineLabel,
  deadlineTone,
  decisionCasePath,
  evidenceEntries,
  planStatusLabel,
  plansNewestFirst,
  qualityStatus,
  recoveryPlanBody,
  responsibleName,
  targetName,
  tierBarPercent,
  tierBarText,
  tierIndex,
  tierProgress,
} from "./service-rules";

const NOW = new Date("2026-12-05T13:00:00Z");
const MIN = 60_000;
const HOUR = 60 * MIN;
const at = (offset: number) => new Date(NOW.getTime() + offset).toISOString();

describe("case deadlines", () => {
  it.each([
    ["30 minutes ago", at(-30 * MIN), "overdue", "vencido há 30min"],
    ["right now", at(0), "overdue", "vencido há 1min"],
    ["20 seconds ago: never below 1", at(-20_000), "overdue", "vencido há 1min"],
    ["3 hours ago", at(-3 * HOUR), "overdue", "vencido há 3h"],
    ["50 hours ago", at(-50 * HOUR), "overdue", "vencido há 2d"],
    ["40 minutes ahead", at(40 * MIN), "under_6h", "faltam 40min"],
    ["5 hours ahead", at(5 * HOUR), "under_6h", "faltam 5h"],
    ["exactly 6 hours ahead", at(6 * HOUR), "under_6h", "faltam 6h"],
    ["12 hours ahead", at(12 * HOUR), "between_6_and_24h", "faltam 12h"],
    ["exactly a day ahead", at(24 * HOUR), "between_6_and_24h", "faltam 24h"],
    ["30 hours ahead", at(30 * HOUR), "over_24h", "vence em 1d"],
    ["none", null, "no_deadline", "sem prazo informado"],
    ["unreadable", "amanhã", "no_deadline", "sem prazo informado"],
  ] as const)("%s", (_name, deadline, band, label) => {
    expect(deadlineBand(deadline, NOW)).toBe(band);
    expect(deadlineLabel(deadline, NOW)).toBe(label);
  });

  it.each([
    ["overdue", "open", "negative"],
    ["under_6h", "triage", "negative"],
    ["between_6_and_24h", "open", "warning"],
    ["over_24h", "open", "neutral"],
    ["no_deadline", "open", "neutral"],
    ["overdue", "resolved", "neutral"],
    ["under_6h", "dismissed", "neutral"],
  ] as const)("band %s of a case %s reads %s", (band, workflow, tone) => {
    expect(deadlineTone(band, workflow)).toBe(tone);
  });
});

describe("case cards", () => {
  const members = [
    { id: "u1", display_name: "Carla", permission: "manage" },
    { id: "u2", display_name: "Sem acesso", permission: null },
    { id: "u3", display_name: null, permission: "view" },
  ];

  it("names the responsible by member, else by raw id, else as nobody; only members with access are offered", () => {
    expect([responsibleName("u1", members), responsibleName("u3", members), responsibleName("u9", members), responsibleName(null, members)]).toEqual([
      "Carla",
      "u3",
      "u9",
      "sem responsável",
    ]);
    expect(assignableMembers(members).map((m) => m.id)).toEqual(["u1", "u3"]);
  });

  it("shows evidence without nulls, blank texts or empty objects, other objects as JSON", () => {
    expect(evidenceEntries({ a: null, b: "  ", c: {}, d: [], e: "x", f: 0, g: false, h: { k: 1 }, i: [1] })).toEqual([
      ["e", "x"],
      ["f", "0"],
      ["g", "false"],
      ["h", '{"k":1}'],
      ["i", "[1]"],
    ]);
  });

  it("encodes the decision case id as one path segment", () => {
    expect(decisionCasePath("dc/7 a?x#y")).toBe("/decisoes/dc%2F7%20a%3Fx%23y");
  });
});

describe("reputation", () => {
  it.each([
    [null, 0],
    ["", 0],
    ["gold", 2],
    ["Platinum", 3],
    ["silver", 1],
  ])("tier index of %s is %i", (status, index) => {
    expect(tierIndex(status)).toBe(index);
  });

  it("fills the bar to the tier and names it", () => {
    expect(tierBarPercent(tierIndex("Platinum"))).toBe(100);
    expect(tierBarPercent(0)).toBe(0);
    expect(tierBarText(tierIndex("silver"))).toBe("Patamar atual: MercadoLíder");
    expect(tierBarText(7)).toBe("Patamar atual: desconhecido");
  });

  it.each([
    ["no status", null, { label: "Status da conta não sincronizado", tone: "neutral" }],
    ["restricted", { siteStatus: "deactivated", listAllowed: true }, { label: "Conta restrita (deactivated)", tone: "negative" }],
    ["active but cannot sell", { siteStatus: "active", sellAllowed: false }, { label: "Restrição parcial (listar ou vender)", tone: "warning" }],
    ["active", { siteStatus: "active", listAllowed: true, sellAllowed: true }, { label: "Ativa, sem restrição", tone: "positive" }],
    ["nothing said", {}, { label: "Status parcial", tone: "neutral" }],
  ] as const)("account status, %s", (_name, status, expected) => {
    expect(accountStatusBadge(status)).toEqual(expected);
  });

  it("meets a tier only on both sales and revenue, with the gaps never below zero", () => {
    const tiers = [
      { key: "base", label: "MercadoLíder", minSales: 60, minRevenue: 20000 },
      { key: "gold", label: "Gold", minSales: 650, minRevenue: 300000 },
      { key: "platinum", label: "Platinum", minSales: 1800, minRevenue: 700000 },
    ];
    expect(tierProgress(tiers, { count: 1200, revenue: 250000 }).map(({ status, salesGap, revenueGap }) => [status, salesGap, revenueGap])).toEqual([
      ["met", 0, 0],
      ["not_met", 0, 50000],
      ["not_met", 600, 450000],
    ]);
  });

  it.each([
    ["below the ceiling", { value: 0.99, available: true }, 1, "met"],
    ["at the ceiling", { value: 1, available: true }, 1, "not_met"],
    ["not available", { value: 0.1, available: false }, 1, "unavailable"],
    ["no value", { value: null, available: true }, 1, "unavailable"],
    ["no reading", undefined, 1, "unavailable"],
  ] as const)("quality %s", (_name, reading, max, status) => {
    expect(qualityStatus(reading, max)).toBe(status);
  });

  it.each([
    ["Cafeteira", "MLB1", "Cafeteira (MLB1)"],
    ["Cafeteira", null, "Cafeteira"],
    [null, "MLB1", "MLB1"],
    [" ", null, "Sem MLB vinculado"],
  ])("claimed product %s %s", (title, mlb, expected) => {
    expect(claimedProductLabel(title, mlb)).toBe(expected);
  });
});

describe("recovery plans", () => {
  it.each([
    ["draft", "Rascunho"],
    ["cancelled", "Cancelado"],
    ["em_revisao-final", "Em revisao final"],
  ])("status %s", (status, expected) => {
    expect(planStatusLabel(status)).toBe(expected);
  });

  it.each([
    ["overdue", "Casos com prazo vencido"],
    ["unresolvedReputationCases", "Casos de reputação não resolvidos"],
    ["claimsRatePercent", "Claims rate percent"],
    ["response_time-hours", "Response time hours"],
  ])("target %s", (name, expected) => {
    expect(targetName(name)).toBe(expected);
  });

  it("lists the newest first and sends each date only when filled", () => {
    const plans = [{ id: "a", createdAt: "2026-11-02T12:00:00Z" }, { id: "b", createdAt: "2026-12-01T12:00:00Z" }, { id: "c" }];
    expect(plansNewestFirst(plans).map((p) => p.id)).toEqual(["b", "a", "c"]);
    expect([recoveryPlanBody("", ""), recoveryPlanBody("2026-11-01", " "), recoveryPlanBody("", "2026-11-30")]).toEqual([
      {},
      { dateFrom: "2026-11-01" },
      { dateTo: "2026-11-30" },
    ]);
  });
});
