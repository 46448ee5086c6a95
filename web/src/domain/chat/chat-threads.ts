// A conversation as the thread column, the tab row and the conversation pane read it. A thread
// without an id cannot be opened, so it is left out.
import { flag, id, object, readAnswer, rowsOf, text, v } from "@/api/answer";

const filled = (value: string | undefined) => (value !== undefined && value.trim() !== "" ? value : null);

const ThreadShape = v.pipe(
  object({
    id: id(),
    title: text(),
    status: text(),
    isPinned: flag(),
    updatedAt: text(),
    accountName: text(),
    comparisonAccountName: text(),
    folderId: text(),
    color: text(),
  }),
  v.transform((thread) => ({
    id: thread.id,
    title: thread.title ?? "",
    status: thread.status ?? "active",
    isPinned: thread.isPinned === true,
    updatedAt: thread.updatedAt ?? "",
    accountName: filled(thread.accountName),
    comparisonAccountName: filled(thread.comparisonAccountName),
    folderId: filled(thread.folderId),
    color: filled(thread.color),
  })),
);

export type ChatThread = v.InferOutput<typeof ThreadShape>;

// The thread list, or the request's failure when the answer is not a list.
export const readChatThreads = (answer: unknown) => readAnswer(rowsOf(ThreadShape), answer);
// One thread (the answer of "Continuar"): without an id it is the request's failure.
export const readChatThread = (answer: unknown): ChatThread => readAnswer(ThreadShape, answer);
