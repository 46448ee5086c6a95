import { describe, expect, it } from "vitest";
import { coverageDomainLabel, scoreBand } from "./client-detail-labels";
import {
  adsLinkText,
  changeBadge,
  coverageLines,
  dayMonthTime,
  eventLink,
  executionsText,
  freshnessBadge,
  goalProgress,
  dueDateText,
  signedAgeText,
  staleDataWarning,
  topProductsFileName,
  usagePeakText,
  usageRefusedText,
  usageSummary,
  usageTotalText,
  familyRefusedText,
  wavesDoneText,
  STALE_DATA_TEXT,
} from "./client-detail-rules";
import type { ApiUsagePoint } from "./management";

// Local dates are written for Brasília's zone; the usage hours are Brasília's in any zone.
process.env.TZ = "America/Sao_Paulo";

const point = (family: string, hourBucket: string, requestCount: number, rateLimitedCount = 0): ApiUsagePoint => ({ family, hourBucket, requestCount, rateLimitedCount });

describe("API consumption of the last 24 hours", () => {
  it("totals, refusals, peak and families, hours on Brasília's clock", () => {
    const s = usageSummary([
      point("orders", "2026-12-05T11:00:00Z", 20),
      point("listings", "2026-12-05T10:00:00Z", 40),
      point("orders", "2026-12-05T10:00:00Z", 10),
      point("listings", "2026-12-05T11:00:00Z", 30, 5),
      point("ads", "2026-12-05T12:00:00Z", 1000, 0),
    ])!;
    expect(usageTotalText(s)).toBe("1.100 chamada(s) em 3 hora(s) com registro, entre 05/12 07:00 e 05/12 09:00.");
    expect(usageRefusedText(s)).toMatch(/^5 chamada\(s\) recusada\(s\) por limite de taxa \(429\) nesta janela — /);
    expect(usagePeakText(s)).toBe("Pico em 05/12 09:00: 1.000 chamada(s).");
    expect(s.families.map((f) => [f.label, f.requests, f.refused])).toEqual([
      ["Publicidade", 1000, 0],
      ["Anúncios", 70, 5],
      ["Pedidos", 30, 0],
    ]);
    expect(familyRefusedText(s.families[1])).toBe("5 × 429 (7,1%)");
  });

  it("a tie for the peak gives the earlier hour, with its refusals", () => {
    const s = usageSummary([point("listings", "2026-12-05T11:00:00Z", 50), point("orders", "2026-12-05T10:00:00Z", 30, 2), point("ads", "2026-12-05T10:00:00Z", 20)])!;
    expect(usagePeakText(s)).toBe("Pico em 05/12 07:00: 50 chamada(s), 2 recusada(s) por limite.");
  });

  it("ties between families go by family name; no points is no reading, not zero", () => {
    const s = usageSummary([point("orders", "2026-12-05T10:00:00Z", 5), point("ads", "2026-12-05T10:00:00Z", 5)])!;
    expect(s.families.map((f) => f.family)).toEqual(["ads", "orders"]);
    expect(usageSummary([])).toBeNull();
    expect(usageSummary(undefined)).toBeNull();
  });
});

describe("growth change badges", () => {
  it.each([
    ["up", { current: 10, previous: 8, deltaPercent: 12.345, direction: "up" }, "↑ +12,3%", "positive"],
    ["down", { current: 8, previous: 10, deltaPercent: -5.49, direction: "down" }, "↓ -5,5%", "negative"],
    ["flat below zero", { current: 1, previous: 1, deltaPercent: -0.3, direction: "flat" }, "→ -0,3%", "neutral"],
    ["flat at zero", { current: 1, previous: 1, deltaPercent: 0, direction: "flat" }, "→ +0,0%", "neutral"],
    ["no base", { current: 1, direction: "up" }, "· sem base", "neutral"],
  ] as const)("%s", (_name, metric, text, tone) => {
    expect(changeBadge(metric)).toEqual({ text, tone });
  });
});

describe("score and health", () => {
  it("the band is decided on the unrounded score", () => {
    expect([74.6, 75, 50, 49.9, 25, 24.9].map((s) => scoreBand(s).label)).toEqual(["saudável", "forte", "saudável", "atenção", "atenção", "crítico"]);
  });

  it("lists only the domains that are not available, with labels or the key's words", () => {
    expect(
      coverageLines([
        { domain: "account_and_reputation", state: "available" },
        { domain: "brand_protection_reports", state: "not_authorized" },
        { domain: "catalog_quality", state: "pending_review" },
      ]),
    ).toEqual(["Denúncias de proteção de marca: sem permissão concedida pela conta para este recurso.", "catalog quality: pending_review."]);
    expect(coverageDomainLabel("constructor")).toBe("constructor");
  });

  it("freshness: a badge from a readable date, in warning when unreliable or warned", () => {
    expect(freshnessBadge({ updatedAt: "2026-12-05T13:10:00Z", reliable: true })).toEqual({ text: "dado de 05/12 10:10", tone: "neutral" });
    expect(freshnessBadge({ updatedAt: "2026-12-05T13:10:00Z", reliable: false })?.tone).toBe("warning");
    expect(freshnessBadge({ updatedAt: "2026-12-05T13:10:00Z", reliable: true, warning: "Sincronização parcial." })?.tone).toBe("warning");
    expect(freshnessBadge({ updatedAt: "ontem", reliable: false })).toBeUndefined();
    expect(staleDataWarning({ reliable: false })).toBe(STALE_DATA_TEXT);
    expect(staleDataWarning({ reliable: true, warning: "Sincronização parcial." })).toBe("Sincronização parcial.");
    expect(staleDataWarning({ reliable: true, warning: "  " })).toBeUndefined();
  });
});

describe("goals and waves", () => {
  it.each([
    ["kept at the lower bound", { baselineValue: 100, currentValue: 80, targetValue: 200 }, { values: "80 / 200", percent: 0 }],
    ["kept at the upper bound", { baselineValue: 0, currentValue: 300, targetValue: 200 }, { values: "300 / 200", percent: 100 }],
    ["missing baseline is zero", { currentValue: 1.25, targetValue: 2.5 }, { values: "1,25 / 2,5", percent: 50 }],
    ["target at the baseline: no percentage", { baselineValue: 50, currentValue: 60, targetValue: 50 }, { values: "60 / 50", percent: null }],
    ["without a target", { baselineValue: 0, currentValue: 60 }, null],
  ] as const)("%s", (_name, goal, expected) => {
    expect(goalProgress(goal)).toEqual(expected);
  });

  it("due dates from a date text, other texts as they came; waves done with the plural", () => {
    expect(dueDateText("2026-12-31T00:00:00Z")).toBe("Prazo: 31/12/2026");
    expect(dueDateText("fim do trimestre")).toBe("Prazo: fim do trimestre");
    expect(dueDateText(null)).toBeUndefined();
    expect(wavesDoneText([{ status: "done" }])).toBe("1 de 1 concluída");
    expect(wavesDoneText([{ status: "done" }, { status: "planned" }])).toBe("1 de 2 concluídas");
    expect(wavesDoneText([])).toBe("0 de 0 concluídas");
  });
});

describe("autonomy policies", () => {
  const now = Date.parse("2026-12-05T13:00:00Z");
  it("the signed age counts whole days", () => {
    expect(signedAgeText("2026-12-05T01:00:00Z", now)).toBe("assinada hoje");
    expect(signedAgeText("2026-12-04T12:59:00Z", now)).toBe("assinada há 1 dia");
    expect(signedAgeText("2026-11-25T13:00:00Z", now)).toBe("assinada há 10 dias");
  });

  it("never executed, even with a last date, unless it ran", () => {
    expect(executionsText(0, "2026-12-01T12:00:00Z")).toBe("nunca executou");
    expect(executionsText(null, null)).toBe("nunca executou");
    expect(executionsText(3, null)).toBe("nunca executou");
    expect(executionsText(1, "2026-12-01T12:05:00Z")).toBe("1 execução — última em 01/12/2026 09:05");
    expect(executionsText(1200, "2026-12-01T12:05:00Z")).toBe("1.200 execuções — última em 01/12/2026 09:05");
  });
});

describe("links and names", () => {
  it("an event leads to its case before its proposal", () => {
    expect(eventLink({ caseId: "case 1", proposalId: "p" })).toEqual({ to: "/decisoes/case%201", text: "Ver tratativa →" });
    expect(eventLink({ proposalId: "p" })).toEqual({ to: "/propostas", text: "Ver na fila de Aprovações →" });
    expect(eventLink({})).toBeUndefined();
  });

  it("the ads link tells the coverage warning or the exact range", () => {
    expect(adsLinkText({ warning: null, maxExactRangeDays: 90 })).toBe("ROAS, ACOS e investimento. Product Ads exato limitado a 90 dias no Mercado Livre.");
    expect(adsLinkText({ warning: "Sem Product Ads ativo.", maxExactRangeDays: 90 })).toBe("ROAS, ACOS e investimento. Sem Product Ads ativo.");
  });

  it("the leading products' file is named from the account and the period", () => {
    expect(topProductsFileName("Loja Centro & Cia", "2026-11-06", "2026-12-05")).toBe("produtos-lideres-loja-centro-cia-2026-11-06-a-2026-12-05.csv");
  });

  it("hours are written on the zone asked for", () => {
    expect(dayMonthTime("2026-12-05T02:30:00Z", "America/Sao_Paulo")).toBe("04/12 23:30");
    expect(dayMonthTime("2026-12-05T02:30:00Z", "UTC")).toBe("05/12 02:30");
  });
});
