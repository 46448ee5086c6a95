import { describe, expect, it } from "vitest";
import { INVALID_ANSWER_MESSAGE, readAnswer, type Shape } from "@/api/answer";
import { deadlineText, FindingsShape, ncmText, NcmResearchShape } from "./findings-rules";

describe("findings and tax-code answers", () => {
  it.each<[string, Shape, unknown]>([
    ["findings as a record", FindingsShape, { findings: { id: "f1" } }],
    ["no findings list", FindingsShape, { total: 3 }],
    ["findings as null", FindingsShape, null],
    ["research as a record", NcmResearchShape, { research: { id: "r1" }, policy: "x" }],
    ["no research list", NcmResearchShape, { policy: "Só com fonte oficial." }],
    ["research as text", NcmResearchShape, "nenhuma"],
  ])("%s fails as the request, in the transport's words", (_name, shape, answer) => {
    expect(() => readAnswer(shape, answer)).toThrow(INVALID_ANSWER_MESSAGE);
  });

  it("leaves out and counts findings without an id; mistyped fields read as absent", () => {
    const { rows, leftOut } = readAnswer(FindingsShape, {
      findings: [{ id: 4, title: { t: 1 }, due_at: 12, evidence: ["x"], severity: null }, { title: "Sem id" }, { id: "" }, "f3", null],
    });
    expect(leftOut).toBe(4);
    expect(rows).toEqual([
      { id: "4", title: "", recommendation: "", category: "", severity: "", status: "", source: "", itemId: null, dueAt: null, evidence: null, createdAt: null },
    ]);
    expect(deadlineText(rows[0].dueAt, Date.parse("2026-12-10T00:00:00Z"))).toBeNull();
  });

  it("leaves out research without an id and reads alternatives, sources and policy of another type as none", () => {
    const list = readAnswer(NcmResearchShape, {
      policy: { text: "x" },
      research: [{ id: "r1", candidate_ncm: 85183000, alternatives: "8518", sources: [{ url: 5 }, "gov.br"], confidence: [] }, { product_name: "Sem id" }],
    });
    expect([list.leftOut, list.policy]).toEqual([1, null]);
    const [r] = list.research;
    expect([ncmText(r.candidateNcm), r.alternatives, r.sources, r.confidence]).toEqual(["8518.30.00", [], [{ title: "", url: "" }], ""]);
    expect(readAnswer(NcmResearchShape, [])).toEqual({ research: [], leftOut: 0, policy: null });
  });
});
