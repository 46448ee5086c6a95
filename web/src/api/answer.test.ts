import { describe, expect, it } from "vitest";
import { ApiError } from "./errors";
import { flag, id, object, part, raw, INVALID_ANSWER_MESSAGE, leftOutText, listOf, num, oneOf, readAnswer, record, rowsField, rowsOf, text, v } from "./answer";

const Row = object({ id: id(), title: text(), count: num(), done: flag(), state: oneOf(["open", "closed"]), tags: listOf(v.string()) });

describe("reading an answer", () => {
  it.each([
    ["a record where a list is read", { id: "a" }],
    ["null", null],
    ["a text", "erro"],
  ])("fails the request for %s, with the transport's words", (_, answer) => {
    const read = () => readAnswer(rowsOf(Row), answer);
    expect(read).toThrow(ApiError);
    expect(read).toThrow(INVALID_ANSWER_MESSAGE);
  });

  it("reads a field of another type as absent and a list that is not one as none", () => {
    const answer = [{ id: "a", title: { text: "x" }, count: "12", done: "sim", state: "lost", tags: null }];
    expect(readAnswer(rowsOf(Row), answer)).toEqual({
      rows: [{ id: "a", title: undefined, count: undefined, done: undefined, state: undefined, tags: [] }],
      leftOut: 0,
    });
  });

  it("keeps what reads and counts the rows left out for want of their identity", () => {
    const answer = [{ id: "a", count: 2, tags: ["x", 3] }, { id: "" }, { id: "   " }, { title: "sem id" }, null, "b", { id: 5 }];
    const { rows, leftOut } = readAnswer(rowsOf(Row), answer);
    expect(rows.map((row) => [row.id, row.count, row.tags])).toEqual([["a", 2, ["x"]]]);
    expect(leftOut).toBe(6);
  });

  it("takes a list for no record, at the top and inside", () => {
    const Answer = object({ summary: record({ total: num() }) });
    expect(() => readAnswer(Answer, [{ summary: { total: 1 } }])).toThrow(INVALID_ANSWER_MESSAGE);
    expect(readAnswer(Answer, { summary: [1] })).toEqual({ summary: undefined });
  });

  it("reads a nested record and a list field that are missing or mistyped as absent", () => {
    const Answer = object({ summary: record({ total: num() }), items: rowsField(Row) });
    expect(readAnswer(Answer, { summary: "x", items: { id: "a" } })).toEqual({ summary: undefined, items: { rows: [], leftOut: 0 } });
    expect(readAnswer(Answer, {})).toEqual({ summary: undefined, items: { rows: [], leftOut: 0 } });
    expect(readAnswer(object({ id: id(), change: raw() }), { id: "a" })).toEqual({ id: "a" });
    const Parted = object({ period: part({ from: text(), days: num() }) });
    expect([{}, { period: [1] }, { period: { from: 3, days: 7 } }].map((answer) => readAnswer(Parted, answer))).toEqual([
      { period: { from: undefined, days: undefined } },
      { period: { from: undefined, days: undefined } },
      { period: { from: undefined, days: 7 } },
    ]);
    expect(readAnswer(Answer, { summary: { total: 3 }, items: [{ id: "a" }, {}] })).toMatchObject({ summary: { total: 3 }, items: { leftOut: 1 } });
  });

  it("says how many rows it left out, and nothing when none", () => {
    expect([0, 1, 3].map(leftOutText)).toEqual([
      null,
      "1 registro ficou de fora porque veio incompleto do servidor.",
      "3 registros ficaram de fora porque vieram incompletos do servidor.",
    ]);
  });
});
