// Organising the chat: thread changes, folders, tags and the open tabs' order.
// Its handlers share the chat's state keys (chat.mjs).

export const ROUTES = [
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
  ["closeChatTab", "DELETE", "/api/admin/ai/chat/open-tabs/:threadId", "tabs"],
  ["reorderChatTabs", "PATCH", "/api/admin/ai/chat/open-tabs/reorder", "tabs"],
];
