// A conversation's messages as the panel keeps them. A message without an id is left out: its
// answer actions and its place in the list go by it.
import { id, listOf, num, object, oneOf, raw, readAnswer, rowsOf, text, v } from "@/api/answer";
import { readStoredSteps, type StoredStep } from "./chat-stream";

const MessageShape = v.pipe(
  object({ id: id(), role: oneOf(["user", "assistant"]), content: text(), modelLabel: text(), creditsUsed: num(), attachments: listOf(v.unknown()), toolCalls: raw() }),
  v.transform((record): ChatMessageRecord => {
    const message: ChatMessageRecord = {
      id: record.id,
      role: record.role ?? "assistant",
      content: record.content ?? "",
      attachments: record.attachments,
      steps: readStoredSteps(record.toolCalls),
    };
    if (record.modelLabel !== undefined) message.modelLabel = record.modelLabel;
    if (record.creditsUsed !== undefined) message.creditsUsed = record.creditsUsed;
    return message;
  }),
);

export interface ChatMessageRecord {
  id: string;
  role: "user" | "assistant";
  content: string;
  modelLabel?: string;
  creditsUsed?: number;
  attachments: unknown[];
  steps: StoredStep[];
}

const ChatMessagesShape = rowsOf(MessageShape);

// The thread's messages, or the request's failure when the answer is not a list.
export const readChatMessages = (answer: unknown) => readAnswer(ChatMessagesShape, answer);

// The role caption shows when the role changes.
export const showsRole = (messages: readonly { role: string }[], index: number) => index === 0 || messages[index - 1].role !== messages[index].role;
