import { describe, expect, it } from "vitest";
import { readAnswer } from "@/api/answer";
import { canOpenSource, deadlineText, findingTransitions, isOfficialSource, ncmText, FindingsShape, NcmResearchShape, reviewNoteError } from "./findings-rules";

const readFindings = (answer: unknown) => readAnswer(FindingsShape, answer).rows;
const readNcmResearch = (answer: unknown) => readAnswer(NcmResearchShape, answer);

const NOW = Date.parse("2026-12-05T12:00:00Z");
const inHours = (h: number) => new Date(NOW + h * 3_600_000).toISOString();

describe("findings rules", () => {
  it("writes the deadline from whole days to the nearest", () => {
    const cases: [string, string | null, string | null][] = [
      ["12 hours ahead rounds up to a day", inHours(12), "Prazo em 1 dia(s)"],
      ["11 hours ahead is today", inHours(11), "Prazo vence hoje"],
      ["12 hours late rounds to today", inHours(-12), "Prazo vence hoje"],
      ["three days late", inHours(-72), "Prazo vencido há 3 dia(s)"],
      ["ten days ahead", inHours(240), "Prazo em 10 dia(s)"],
      ["no date", null, null],
      ["unreadable date", "amanhã", null],
    ];
    for (const [name, due, expected] of cases) expect(deadlineText(due, NOW), name).toBe(expected);
  });

  it("offers the transitions of each status, with Resolver the primary one", () => {
    expect(findingTransitions("open").map((t) => t.label)).toEqual(["Aceitar", "Resolver", "Descartar"]);
    expect(findingTransitions("accepted").map((t) => [t.to, t.primary])).toEqual([["resolved", true], ["dismissed", false], ["open", false]]);
    expect([findingTransitions("resolved"), findingTransitions("dismissed")].map((l) => l.map((t) => t.label))).toEqual([["Reabrir"], ["Reabrir"]]);
    expect(findingTransitions("weird")).toEqual([]);
  });

  it("orders findings by status, severity, then newest", () => {
    const ids = readFindings({
      findings: [
        { id: "resolved", status: "resolved", severity: "critical", created_at: "2026-12-04T00:00:00Z" },
        { id: "open-low", status: "open", severity: "low", created_at: "2026-12-04T00:00:00Z" },
        { id: "open-crit-old", status: "open", severity: "critical", created_at: "2026-12-01T00:00:00Z" },
        { id: "open-crit-new", status: "open", severity: "critical", created_at: "2026-12-03T00:00:00Z" },
        { id: "accepted", status: "accepted", severity: "info" },
      ],
    }).map((f) => f.id);
    expect(ids).toEqual(["open-crit-new", "open-crit-old", "open-low", "accepted", "resolved"]);
  });

  it("puts pending research first, then the newest, and keeps the policy", () => {
    const list = readNcmResearch({
      policy: "Só com fonte oficial.",
      research: [
        { id: "old-approved", status: "approved", created_at: "2026-12-04T00:00:00Z" },
        { id: "pending-old", status: "pending_review", created_at: "2026-11-01T00:00:00Z" },
        { id: "pending-new", status: "pending_review", created_at: "2026-11-02T00:00:00Z" },
      ],
    });
    expect(list.research.map((r) => r.id)).toEqual(["pending-new", "pending-old", "old-approved"]);
    expect(list.policy).toBe("Só com fonte oficial.");
  });
});

describe("tax-code rules", () => {
  it("groups exactly eight digits and leaves anything else as it came", () => {
    const cases: [string, string][] = [
      ["85183000", "8518.30.00"],
      ["8518.30-00", "8518.30.00"],
      [" 8518 30 00 ", "8518.30.00"],
      ["851830", "851830"],
      ["851830001", "851830001"],
      ["", ""],
    ];
    for (const [code, expected] of cases) expect(ncmText(code), code).toBe(expected);
  });

  it("counts the domain and its subdomains as official, nothing else", () => {
    const cases: [string, boolean, boolean][] = [
      ["https://gov.br/receitafederal/ncm", true, true],
      ["https://www.gov.br/receitafederal", true, true],
      ["https://portalunico.siscomex.gov.br/classif", true, true],
      ["https://notgov.br/ncm", false, true],
      ["https://gov.br.example.com/ncm", false, true],
      ["https://example.com/?r=gov.br", false, true],
      ["não é url", false, false],
      ["javascript:alert(1)//gov.br", false, false],
    ];
    for (const [url, official, openable] of cases) expect([isOfficialSource(url), canOpenSource(url)], url).toEqual([official, openable]);
  });

  it("asks for a trimmed note of 3 to 1000 characters", () => {
    expect(reviewNoteError("  ok ")).toMatch(/^Escreva ao menos 3 caracteres/);
    expect(reviewNoteError("ok!")).toBeNull();
    expect(reviewNoteError("a".repeat(1000))).toBeNull();
    expect(reviewNoteError("a".repeat(1001))).toBe("Máximo de 1000 caracteres.");
  });
});
