// What the conversation pane takes from the attachments.
export { useAttachmentsSlot } from "./use-attachments-slot";
export { MessageAttachments } from "./message-attachments";
