// Unsent chat text kept between visits, the chat's search parameters, and the draft a chat
// screen starts with.
import { chatDraftKey, STORAGE_KEYS } from "@/core/storage-keys";
import { readKey, removeKey, writeKey } from "@/core/storage";

export const readThreadDraft = (threadId: string) => readKey(chatDraftKey(threadId)) ?? "";

// An empty text removes the draft.
export function writeThreadDraft(threadId: string, text: string): void {
  if (text === "") removeKey(chatDraftKey(threadId));
  else writeKey(chatDraftKey(threadId), text);
}

export const clearThreadDraft = (threadId: string) => removeKey(chatDraftKey(threadId));

export interface NewConversationDraft {
  text: string;
  originProposalId?: string;
}

// None unless its text is not empty.
export function readNewConversationDraft(): NewConversationDraft | undefined {
  const text = readKey(STORAGE_KEYS.chatDraftNewConversationText) ?? "";
  if (text === "") return undefined;
  const origin = readKey(STORAGE_KEYS.chatDraftNewConversationOriginProposalId);
  return origin ? { text, originProposalId: origin } : { text };
}

export function writeNewConversationDraft({ text, originProposalId }: NewConversationDraft): void {
  writeKey(STORAGE_KEYS.chatDraftNewConversationText, text);
  if (originProposalId) writeKey(STORAGE_KEYS.chatDraftNewConversationOriginProposalId, originProposalId);
  else removeKey(STORAGE_KEYS.chatDraftNewConversationOriginProposalId);
}

export function clearNewConversationDraft(): void {
  removeKey(STORAGE_KEYS.chatDraftNewConversationText);
  removeKey(STORAGE_KEYS.chatDraftNewConversationOriginProposalId);
}

export interface ChatSearch {
  originProposalId?: string;
  threadId?: string;
  newConversation?: string;
}

// Each parameter is kept only when it is a non-empty text.
export function chatSearch(raw: Record<string, unknown> | URLSearchParams): ChatSearch {
  const get = (key: keyof ChatSearch) => (raw instanceof URLSearchParams ? raw.get(key) : raw[key]);
  const search: ChatSearch = {};
  for (const key of ["originProposalId", "threadId", "newConversation"] as const) {
    const value = get(key);
    if (typeof value === "string" && value !== "") search[key] = value;
  }
  return search;
}

// A fresh nonce resets the chat screen to an empty new conversation.
export const newConversationPath = (uuid: string = crypto.randomUUID()) =>
  `/chat?${new URLSearchParams({ newConversation: uuid }).toString()}`;

export type DraftState = { active: false } | { active: true; text: string; originProposalId?: string };

// A thread named by the address is opened at once, and opening a thread leaves the draft inactive
// (its stored text stays for the next visit).
export function initialDraftState(search: ChatSearch, stored: NewConversationDraft | undefined = readNewConversationDraft()): DraftState {
  if (search.threadId) return { active: false };
  if (search.newConversation) return { active: true, text: "" };
  if (search.originProposalId) return { active: true, text: "", originProposalId: search.originProposalId };
  if (stored && stored.text !== "") return { active: true, ...stored };
  return { active: false };
}

// Hands a text to the chat as the first message of a new conversation with no originating
// proposal; the caller goes to the address returned.
export function startConversationWith(text: string): string {
  writeNewConversationDraft({ text });
  return "/chat";
}
