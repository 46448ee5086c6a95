import { describe, expect, it } from "vitest";
import { INVALID_ANSWER_MESSAGE, readAnswer, type Shape } from "@/api/answer";
import { assigneeName, assigneeOptions, CaseDetailShape, PlatformUsersShape } from "./case-detail";
import { dueInputValue } from "./case-form";
import { eventLabel } from "./case-records";

describe("the case answers", () => {
  it.each<[string, Shape, unknown]>([
    ["a case answer without the case", CaseDetailShape, { comments: [], events: [] }],
    ["a case without its id", CaseDetailShape, { case: { title: "Sem id" } }],
    ["a case as text", CaseDetailShape, { case: "case-1" }],
    ["a case answer as a list", CaseDetailShape, [{ case: { id: "case-1" } }]],
    ["people as a record", PlatformUsersShape, { users: [] }],
    ["no people", PlatformUsersShape, null],
  ])("%s fails as the request, in the transport's words", (_name, shape, answer) => {
    expect(() => readAnswer(shape, answer)).toThrow(INVALID_ANSWER_MESSAGE);
  });

  it("reads the case's mistyped fields as absent and its lists that are no lists as none", () => {
    const detail = readAnswer(CaseDetailShape, {
      case: { id: 12, account_id: 3, title: { pt: "x" }, due_at: 5, assigned_to: 7, summary: [], impact_estimate: undefined },
      comments: { id: "c1" },
      events: null,
      simulations: [{ id: "s1", missingInputs: "price", createdAt: 9 }, "lixo"],
    });
    expect(detail.case).toMatchObject({ id: "12", accountId: "3", title: "", dueAt: null, assignedTo: "7", summary: null, impactEstimate: null });
    expect(dueInputValue(detail.case.dueAt)).toBe("");
    expect([detail.comments, detail.events]).toEqual([[], []]);
    expect(detail.simulations).toEqual([{ id: "s1", simulationType: "", completeness: "", createdAt: "", missingInputs: [], scenarios: null }]);
    const [event] = readAnswer(CaseDetailShape, { case: { id: "c" }, events: [{ eventType: 4, beforeState: "open" }] }).events;
    expect([event.eventType, event.beforeState, typeof eventLabel(event.eventType)]).toEqual(["", null, "string"]);
  });

  it("leaves out people without an id; the holder not among them still shows by id", () => {
    const users = readAnswer(PlatformUsersShape, [{ id: "u1", displayName: 5, isActive: "no" }, { displayName: "Sem id" }, "u2"]);
    expect(users).toEqual([{ id: "u1", displayName: "u1", isActive: true }]);
    expect(assigneeOptions(users, "u9").map((o) => o.label)).toEqual(["Sem responsável", "u1", "u9"]);
    expect(assigneeName(users, "u1")).toBe("u1");
  });
});
