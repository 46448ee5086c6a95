// Files attached to a chat message and the estimates of what a message's context costs.

export const ROUTES = [
  ["chatContextEstimate", "POST", "/api/admin/ai/chat/context-estimate"],
  ["uploadChatAttachment", "POST", "/api/admin/ai/chat/threads/:threadId/attachments"],
  ["chatPendingAttachments", "GET", "/api/admin/ai/chat/threads/:threadId/attachments"],
  ["removeChatAttachment", "DELETE", "/api/admin/ai/chat/threads/:threadId/attachments/:attachmentId"],
  ["chatAttachmentContent", "GET", "/api/admin/ai/chat/threads/:threadId/attachments/:attachmentId/content"],
  ["chatAttachmentEstimate", "POST", "/api/admin/ai/chat/threads/:threadId/attachments/estimate"],
];
