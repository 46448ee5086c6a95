export interface ChatAttachmentRecord {
  id: string;
  filename: string;
  mimeType: string;
  sizeBytes: number;
  origin: string;
}

/** The attachments' part of the stand-in's state (chat-attachments.mjs). */
export interface ChatAttachmentsState {
  /** By thread id: uploaded and not yet sent, oldest first. */
  chatAttachmentsPending: Record<string, ChatAttachmentRecord[]>;
  /** By attachment id: every file the stand-in can answer the content of. */
  chatAttachmentFiles: Record<string, { threadId: string; record: ChatAttachmentRecord; dataBase64: string }>;
}

/** Files already sent in thread-1, with their content: a 1 × 1 PNG, a CSV and a Markdown file of the agent. */
export const SENT_ATTACHMENTS: { png: ChatAttachmentRecord; csv: ChatAttachmentRecord; agentMarkdown: ChatAttachmentRecord };

/** The pending files of a thread, which a sent message takes with it; the list is emptied. */
export function takePendingAttachments(state: ChatAttachmentsState, threadId: string): ChatAttachmentRecord[];
