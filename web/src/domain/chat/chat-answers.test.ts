import { describe, expect, it } from "vitest";
import { INVALID_ANSWER_MESSAGE } from "@/api/answer";
import { balanceBadge, quotaBadges, readChatStatus, readDailyQuota } from "./chat-badges";
import { readChatMessages } from "./chat-messages";
import { emptyStreamState, foldStreamEvent } from "./chat-stream";
import { readChatThreads } from "./chat-threads";

describe("chat answers read at the door", () => {
  it.each([
    ["status as a list", () => readChatStatus([])],
    ["status as text", () => readChatStatus("ok")],
    ["quota as null", () => readDailyQuota(null)],
    ["messages as a record", () => readChatMessages({ messages: [] })],
    ["messages as null", () => readChatMessages(null)],
    ["threads as a record", () => readChatThreads({ id: "t" })],
  ])("%s is the request's failure", (_name, read) => {
    expect(read).toThrow(INVALID_ANSWER_MESSAGE);
  });

  it("reads mistyped fields as absent and leaves out rows without an id", () => {
    const status = readChatStatus({ enabled: "yes", agentEnabled: true, balance: "12" });
    expect(status).toMatchObject({ enabled: false, agentEnabled: true, balance: null });
    expect(balanceBadge({ phase: "ready", data: { ...status, enabled: true } }).text).toBe("Saldo indisponível");
    const quota = quotaBadges({ phase: "ready", data: readDailyQuota({ enabled: true, used: "3", limit: 10, monthUsedBrlCents: 100, monthLimitBrlCents: 500 }) });
    expect(quota.map((b) => b.text.replace(/\u00a0/g, " "))).toEqual(["Cota indisponível", "R$ 1,00 de R$ 5,00 este mês"]);

    const messages = readChatMessages([
      { id: "m1", role: "robot", content: 5, creditsUsed: "2", attachments: null, toolCalls: null },
      { role: "user", content: "sem id" },
      { id: "  ", content: "id em branco" },
      "not a record",
    ]);
    expect(messages).toEqual({ rows: [{ id: "m1", role: "assistant", content: "", attachments: [], steps: [] }], leftOut: 3 });

    const threads = readChatThreads([{ id: "t1", title: null, status: 3, isPinned: "true", accountName: "  ", folderId: {} }, { title: "sem id" }]);
    expect(threads.leftOut).toBe(1);
    expect(threads.rows[0]).toEqual({
      id: "t1",
      title: "",
      status: "active",
      isPinned: false,
      updatedAt: "",
      accountName: null,
      comparisonAccountName: null,
      folderId: null,
      color: null,
    });
  });

  it.each([
    ["a step without a name", { type: "tool_call_started", step: 1, title: "Buscar" }],
    ["a completion whose name is a number", { type: "tool_call_completed", name: 7, ok: true }],
    ["a delta without text", { type: "text_delta", text: { value: "x" } }],
    ["a list", [{ type: "text_delta", text: "x" }]],
  ])("skips a stream event of the wrong shape: %s", (_name, event) => {
    const start = foldStreamEvent(emptyStreamState(), { type: "tool_call_started", name: "a", title: "A" }, 0);
    expect(foldStreamEvent(start, event, 10)).toBe(start);
  });

  it("draws a started step with mistyped fields from its defaults", () => {
    const state = foldStreamEvent(emptyStreamState(), { type: "tool_call_started", step: "1", name: "a", title: 5, argsSummary: null }, 0);
    expect(state.steps).toEqual([{ step: 1, name: "a", title: "Passo do agente", status: "running", argsSummary: "", startedAtMs: 0 }]);
  });
});
