// A conversation's messages as the panel keeps them, read defensively.
import { readStoredSteps, type StoredStep } from "./chat-stream";

export interface ChatMessageRecord {
  id: string;
  role: "user" | "assistant";
  content: string;
  modelLabel?: string;
  creditsUsed?: number;
  attachments: unknown[];
  steps: StoredStep[];
}

const isRecord = (value: unknown): value is Record<string, unknown> => typeof value === "object" && value !== null;

export function readChatMessages(answer: unknown): ChatMessageRecord[] {
  if (!Array.isArray(answer)) return [];
  return answer.filter(isRecord).map((record) => {
    const message: ChatMessageRecord = {
      id: String(record.id ?? ""),
      role: record.role === "user" ? "user" : "assistant",
      content: typeof record.content === "string" ? record.content : "",
      attachments: Array.isArray(record.attachments) ? record.attachments : [],
      steps: readStoredSteps(record.toolCalls),
    };
    if (typeof record.modelLabel === "string") message.modelLabel = record.modelLabel;
    if (typeof record.creditsUsed === "number") message.creditsUsed = record.creditsUsed;
    return message;
  });
}

// The role caption shows when the role changes.
export const showsRole = (messages: readonly { role: string }[], index: number) => index === 0 || messages[index - 1].role !== messages[index].role;
