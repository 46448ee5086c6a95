import { afterAll, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import {
  chatSearch,
  clearNewConversationDraft,
  initialDraftState,
  newConversationPath,
  readNewConversationDraft,
  readThreadDraft,
  startConversationWith,
  writeNewConversationDraft,
  writeThreadDraft,
} from "./chat-drafts";
import { MemoryStorage } from "../../../test/support/memory-storage";

describe("chat drafts", () => {
  const storage = new MemoryStorage();
  beforeAll(() => {
    vi.stubGlobal("localStorage", storage);
  });
  afterAll(() => {
    vi.unstubAllGlobals();
  });
  beforeEach(() => storage.clear());

  it("keeps a conversation's text and removes it when emptied", () => {
    writeThreadDraft("t1", "rascunho");
    expect(storage.snapshot()).toEqual({ "quorvane-chat-draft-t1": "rascunho" });
    expect(readThreadDraft("t1")).toBe("rascunho");
    writeThreadDraft("t1", "");
    expect(storage.snapshot()).toEqual({});
    expect(readThreadDraft("t1")).toBe("");
  });

  it("keeps a new conversation's text and origin; it counts only with text", () => {
    writeNewConversationDraft({ text: "pergunta", originProposalId: "prop-1" });
    expect(readNewConversationDraft()).toEqual({ text: "pergunta", originProposalId: "prop-1" });
    writeNewConversationDraft({ text: "outra" });
    expect(storage.snapshot()).toEqual({ "quorvane-chat-draft-new-conversation-text": "outra" });
    writeNewConversationDraft({ text: "", originProposalId: "prop-2" });
    expect(readNewConversationDraft()).toBeUndefined();
    clearNewConversationDraft();
    expect(storage.snapshot()).toEqual({});
  });

  it("starts a conversation from a text with no originating proposal", () => {
    writeNewConversationDraft({ text: "velha", originProposalId: "prop-9" });
    expect(startConversationWith("Analisar o pedido 1 (produto MLB1) (tela: Pedidos).")).toBe("/chat");
    expect(initialDraftState(chatSearch({}))).toEqual({ active: true, text: "Analisar o pedido 1 (produto MLB1) (tela: Pedidos)." });
  });

  it("reads the chat's search parameters and the draft they start with", () => {
    expect(chatSearch(new URLSearchParams("threadId=t1&originProposalId=&newConversation=n&x=1"))).toEqual({ threadId: "t1", newConversation: "n" });
    expect(chatSearch({ threadId: 5, originProposalId: "p" })).toEqual({ originProposalId: "p" });
    const stored = { text: "guardado", originProposalId: "prop-1" };
    expect(initialDraftState({ newConversation: "n", originProposalId: "p" }, stored)).toEqual({ active: true, text: "" });
    expect(initialDraftState({ originProposalId: "p" }, stored)).toEqual({ active: true, text: "", originProposalId: "p" });
    expect(initialDraftState({}, stored)).toEqual({ active: true, text: "guardado", originProposalId: "prop-1" });
    expect(initialDraftState({}, undefined)).toEqual({ active: false });
    // The thread the address opens wins over a stored draft and over a fresh nonce.
    expect(initialDraftState({ threadId: "t1" }, stored)).toEqual({ active: false });
    expect(initialDraftState({ threadId: "t1", newConversation: "n", originProposalId: "p" }, stored)).toEqual({ active: false });
    expect(newConversationPath("1b4e28ba-2fa1-11d2-883f-0016d3cca427")).toBe("/chat?newConversation=1b4e28ba-2fa1-11d2-883f-0016d3cca427");
  });
});
