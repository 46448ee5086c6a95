// The assistant's chat: threads, folders, tags, tabs, messages, the answer stream and attachments.

export const ROUTES = [
  ["chatThreads", "GET", "/api/admin/ai/chat/threads", "threads"],
  ["createChatThread", "POST", "/api/admin/ai/chat/threads", "thread"],
  ["chatProposalContext", "GET", "/api/admin/ai/chat/proposal-context/:proposalId"],
  ["updateChatThread", "PATCH", "/api/admin/ai/chat/threads/:threadId", "thread"],
  ["continueChatThread", "POST", "/api/admin/ai/chat/threads/:threadId/continue", "thread"],
  ["deleteChatThread", "DELETE", "/api/admin/ai/chat/threads/:threadId"],
  ["chatFolders", "GET", "/api/admin/ai/chat/folders", "folders"],
  ["createChatFolder", "POST", "/api/admin/ai/chat/folders", "folders"],
  ["renameChatFolder", "PATCH", "/api/admin/ai/chat/folders/:folderId", "folders"],
  ["deleteChatFolder", "DELETE", "/api/admin/ai/chat/folders/:folderId", "folders"],
  ["chatTags", "GET", "/api/admin/ai/chat/tags", "tags"],
  ["createChatTag", "POST", "/api/admin/ai/chat/tags", "tags"],
  ["renameChatTag", "PATCH", "/api/admin/ai/chat/tags/:tagId", "tags"],
  ["deleteChatTag", "DELETE", "/api/admin/ai/chat/tags/:tagId", "tags"],
  ["assignChatThreadTag", "POST", "/api/admin/ai/chat/threads/:threadId/tags", "tags"],
  ["removeChatThreadTag", "DELETE", "/api/admin/ai/chat/threads/:threadId/tags/:tagId", "tags"],
  ["chatOpenTabs", "GET", "/api/admin/ai/chat/open-tabs", "tabs"],
  ["openChatTab", "POST", "/api/admin/ai/chat/open-tabs", "tabs"],
  ["closeChatTab", "DELETE", "/api/admin/ai/chat/open-tabs/:threadId", "tabs"],
  ["reorderChatTabs", "PATCH", "/api/admin/ai/chat/open-tabs/reorder", "tabs"],
  ["chatStatus", "GET", "/api/admin/ai/chat/status"],
  ["chatMessages", "GET", "/api/admin/ai/chat/threads/:threadId/messages", "messages"],
  ["sendChatMessage", "POST", "/api/admin/ai/chat/threads/:threadId/messages"],
  ["chatContextEstimate", "POST", "/api/admin/ai/chat/context-estimate"],
  ["uploadChatAttachment", "POST", "/api/admin/ai/chat/threads/:threadId/attachments"],
  ["chatPendingAttachments", "GET", "/api/admin/ai/chat/threads/:threadId/attachments"],
  ["removeChatAttachment", "DELETE", "/api/admin/ai/chat/threads/:threadId/attachments/:attachmentId"],
  ["chatAttachmentContent", "GET", "/api/admin/ai/chat/threads/:threadId/attachments/:attachmentId/content"],
  ["chatAttachmentEstimate", "POST", "/api/admin/ai/chat/threads/:threadId/attachments/estimate"],
  // The browser edition's answer stream; the desktop asks it through its companion.
  ["streamChat", "POST", "/api/admin/ai/chat/threads/:threadId/messages/stream"],
];

export const FIXTURES = {
  chatStatus: { available: true },
};

// An assistant answer as server-sent events.
const STREAM_EVENTS = [
  { type: "tool_call_started", name: "sales_overview" },
  { type: "tool_call_completed", name: "sales_overview" },
  { type: "text_delta", text: "Vendas estáveis na semana." },
  { type: "done" },
];

export const HANDLERS = {
  streamChat: () => ({
    status: 200,
    headers: { "Content-Type": "text/event-stream" },
    raw: STREAM_EVENTS.map((e) => `data: ${JSON.stringify(e)}\n\n`).join(""),
  }),
};
