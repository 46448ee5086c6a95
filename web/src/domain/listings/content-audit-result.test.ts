import { describe, expect, it } from "vitest";
import { descriptionText, readContentAudit, sortFindings, titleText } from "./content-audit-result";

describe("content audit result", () => {
  it("reads the answer, keeping a missing figure absent", () => {
    const result = readContentAudit({
      itemId: "MLB1",
      score: 72,
      scoreCoverage: "partial",
      coverage: { filledAttributes: 8, attributes: 12, title: true, description: "missing", subStatus: ["picture_download_pending", 3] },
      findings: [{ key: "title.short", severity: "low", message: "Título curto." }],
      limitation: null,
    });
    expect(result).toMatchObject({ itemId: "MLB1", score: 72, scoreCoverage: "partial", pictures: null, subStatus: ["picture_download_pending"] });
    expect(readContentAudit({})).toMatchObject({ itemId: "", score: null, title: null, findings: [], subStatus: [] });
    // An answer that is not a record fails the audit instead of reading as an empty one.
    for (const answer of [null, [], "ok"]) expect(() => readContentAudit(answer)).toThrow("A API retornou uma resposta inválida.");
  });

  it("orders findings high, medium, low, unknown last, keeping the server's order within one", () => {
    const findings = ["low:a", "weird:b", "high:c", "medium:d", "high:e"].map((s) => ({ severity: s.split(":")[0], key: s.split(":")[1], message: "" }));
    expect(sortFindings(findings).map((f) => f.key)).toEqual(["c", "e", "d", "a", "b"]);
  });

  it.each([
    ["present", "capturada"],
    ["empty", "anúncio sem descrição"],
    ["missing", "ainda não buscada"],
  ])("names description coverage %s", (coverage, text) => {
    expect(descriptionText(coverage)).toBe(text);
  });

  it("names the title's presence", () => {
    expect([titleText(true), titleText(false), titleText(null)]).toEqual(["presente", "ausente", "—"]);
  });
});
