import { describe, expect, it } from "vitest";
import { blockReason, CHAT_DISABLED_NOTICE, type BlockInput } from "./chat-screen-rules";

describe("the reason a send waits", () => {
  const base: BlockInput = { sending: false, statusPending: false, statusFailed: false, slotReasons: [] };
  it.each([
    ["nothing in the way", {}, null],
    ["a send running says nothing", { sending: true, statusFailed: true, chatOff: true }, null],
    ["the status still loading", { statusPending: true, slotReasons: ["pasta"] }, "Carregando o status do Chat — aguarde para enviar."],
    ["the status unreadable", { statusFailed: true, chatOff: true }, "Não foi possível confirmar se o Chat está disponível agora."],
    ["the chat off, before any slot", { chatOff: true, slotReasons: ["pasta"] }, CHAT_DISABLED_NOTICE],
    ["the first slot with a reason", { slotReasons: [null, "", "anexos"] }, "anexos"],
  ] as [string, Partial<BlockInput>, string | null][])("%s", (_name, input, expected) => {
    expect(blockReason({ ...base, ...input })).toBe(expected);
  });
});
