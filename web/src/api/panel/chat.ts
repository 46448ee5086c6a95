// Assistant chat: threads, folders, tags, tabs, messages, the stream and attachments.
import { getTransport, type EventListener } from "../transport";
import { seg } from "./query";
import { del, get, patch, pick, post } from "./request";

const C = "/api/admin/ai/chat";
const thread = (threadId: string) => `${C}/threads/${seg(threadId)}`;

export type ThreadChange =
  | { title: string }
  | { isPinned: boolean }
  | { status: string }
  | { folderId: string | null }
  | { color: string | null };

export interface ChatMessage {
  requestId: string;
  message: string;
  screenContext?: unknown;
  [key: string]: unknown;
}

export interface ChatStreamRequest {
  requestId: string;
  message: string;
  mode: string;
  effort: string;
  folderContext?: unknown;
}

export interface Estimate {
  characters: number;
  mode: string;
  effort: string;
  [key: string]: unknown;
}

export interface Attachment {
  filename: string;
  mimeType: string;
  dataBase64: string;
}

export const chatApi = {
  chatThreads: <T = unknown[]>() => pick<T>(get(`${C}/threads`), "threads"),
  createChatThread: <T = unknown>(body: { accountId?: string | null; sourceView?: string; [key: string]: unknown }) =>
    pick<T>(post(`${C}/threads`, body), "thread"),
  chatProposalContext: (proposalId: string) => get(`${C}/proposal-context/${seg(proposalId)}`),
  updateChatThread: <T = unknown>(threadId: string, change: ThreadChange) => pick<T>(patch(thread(threadId), change), "thread"),
  continueChatThread: <T = unknown>(threadId: string) => pick<T>(post(`${thread(threadId)}/continue`), "thread"),
  deleteChatThread: (threadId: string) => del(thread(threadId)),
  chatFolders: <T = unknown[]>() => pick<T>(get(`${C}/folders`), "folders"),
  createChatFolder: <T = unknown[]>(body: { name: string }) => pick<T>(post(`${C}/folders`, body), "folders"),
  renameChatFolder: <T = unknown[]>(folderId: string, body: { name: string }) =>
    pick<T>(patch(`${C}/folders/${seg(folderId)}`, body), "folders"),
  deleteChatFolder: <T = unknown[]>(folderId: string) => pick<T>(del(`${C}/folders/${seg(folderId)}`), "folders"),
  chatTags: <T = unknown[]>() => pick<T>(get(`${C}/tags`), "tags"),
  createChatTag: <T = unknown[]>(body: { name: string }) => pick<T>(post(`${C}/tags`, body), "tags"),
  renameChatTag: <T = unknown[]>(tagId: string, body: { name: string }) => pick<T>(patch(`${C}/tags/${seg(tagId)}`, body), "tags"),
  deleteChatTag: <T = unknown[]>(tagId: string) => pick<T>(del(`${C}/tags/${seg(tagId)}`), "tags"),
  assignChatThreadTag: <T = unknown[]>(threadId: string, tagId: string) => pick<T>(post(`${thread(threadId)}/tags`, { tagId }), "tags"),
  removeChatThreadTag: <T = unknown[]>(threadId: string, tagId: string) =>
    pick<T>(del(`${thread(threadId)}/tags/${seg(tagId)}`), "tags"),
  chatOpenTabs: <T = unknown[]>() => pick<T>(get(`${C}/open-tabs`), "tabs"),
  openChatTab: <T = unknown[]>(threadId: string) => pick<T>(post(`${C}/open-tabs`, { threadId }), "tabs"),
  closeChatTab: <T = unknown[]>(threadId: string) => pick<T>(del(`${C}/open-tabs/${seg(threadId)}`), "tabs"),
  reorderChatTabs: <T = unknown[]>(order: string[]) => pick<T>(patch(`${C}/open-tabs/reorder`, { order }), "tabs"),
  chatStatus: () => get(`${C}/status`),
  chatMessages: <T = unknown[]>(threadId: string) => pick<T>(get(`${thread(threadId)}/messages`), "messages"),
  // This path always asks for the quick mode; the streamed path carries the user's choice.
  sendChatMessage: (threadId: string, message: ChatMessage) =>
    post(`${thread(threadId)}/messages`, { ...message, mode: "speed", effort: "medium" }),
  streamChat: (threadId: string, request: ChatStreamRequest, onEvent: EventListener) => {
    const payload: Record<string, unknown> = {
      requestId: request.requestId,
      message: request.message,
      mode: request.mode,
      effort: request.effort,
    };
    if (request.folderContext !== undefined && request.folderContext !== null) payload.folderContext = request.folderContext;
    return getTransport().streamChat(threadId, payload, onEvent);
  },
  chatFolderScan: (path: string) => getTransport().chatFolderScan(path),
  chatFolderRead: (path: string) => getTransport().chatFolderRead(path),
  chatContextEstimate: (body: { threadId: string } & Estimate) => post(`${C}/context-estimate`, body),
  uploadChatAttachment: (threadId: string, attachment: Attachment) => post(`${thread(threadId)}/attachments`, attachment),
  chatPendingAttachments: (threadId: string) => get(`${thread(threadId)}/attachments`),
  removeChatAttachment: (threadId: string, attachmentId: string) => del(`${thread(threadId)}/attachments/${seg(attachmentId)}`),
  chatAttachmentContent: (threadId: string, attachmentId: string) =>
    get(`${thread(threadId)}/attachments/${seg(attachmentId)}/content`),
  chatAttachmentEstimate: (threadId: string, body: Estimate) => post(`${thread(threadId)}/attachments/estimate`, body),
};
