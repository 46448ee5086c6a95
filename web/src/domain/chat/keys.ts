// The chat's request keys, as the panel's other clients name them: the chat screen, its thread
// column, attachments and folder context, and the agent side panel invalidate these same keys.
export const chatKeys = {
  status: () => ["chat-status"] as const,
  threads: () => ["chat-threads"] as const,
  openTabs: () => ["chat-open-tabs"] as const,
  folders: () => ["chat-folders"] as const,
  tags: () => ["chat-tags"] as const,
  threadTags: (threadId: string) => ["chat-thread-tags", threadId] as const,
  messages: (threadId: string) => ["chat-messages", threadId] as const,
  proposalContext: (proposalId: string) => ["chat-proposal-context", proposalId] as const,
  pendingAttachmentsProbe: (threadId: string) => ["chat-pending-attachments-probe", threadId] as const,
  attachmentEstimate: (threadId: string, uploadedIds: string, mode: string, effort: string, characters: number) =>
    ["chat-attachment-estimate", threadId, uploadedIds, mode, effort, characters] as const,
  attachmentContent: (threadId: string, attachmentId: string) => ["chat-attachment-content", threadId, attachmentId] as const,
  dailyQuota: () => ["daily-quota"] as const,
};
