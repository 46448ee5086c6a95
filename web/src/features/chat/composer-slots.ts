// What the composer of a conversation takes from the attachments and the folder context. Each of
// them is a hook called by the conversation pane with the pane's context and answering one slot.
// The "+" menu lists the attachments' items before the folder's; the block reasons, the nodes and
// the send fields go folder context first, then attachments.
//
// Expected providers (the pane draws without them until they exist):
//   ./folder-context/index.ts  export const useFolderContextSlot: ComposerSlotHook
//   ./attachments/index.ts     export const useAttachmentsSlot: ComposerSlotHook
//                              export function MessageAttachments(props: MessageAttachmentsProps): ReactNode
import type { ReactNode } from "react";
import type { ComposerMenuItem } from "@/domain/chat/chat-composer";
import type { ChatEffort, ChatMode } from "@/domain/chat/chat-preferences";

// What the pane tells the providers. `sending` is true from the moment a send starts until it settles.
export interface ComposerContext {
  threadId: string;
  agentEnabled: boolean;
  desktop: boolean;
  sending: boolean;
  mode: ChatMode;
  effort: ChatEffort;
}

// One extra item of the "+" menu ("Anexar arquivo ou incluir pasta"): {label, onSelect, disabled?,
// reason?}; a disabled item shows its reason under its label.
export type { ComposerMenuItem } from "@/domain/chat/chat-composer";

// Merged into the message's send body when the send starts, and kept with the pending send so a
// retry resends the same values.
export interface ComposerSendFields {
  folderContext?: string;
}

export interface ComposerSendOutcome {
  // The send reached the server and the messages were refetched.
  ok: boolean;
  // Sent as a stream (agent enabled) rather than a plain request.
  streamed: boolean;
}

export interface ComposerSlot {
  menuItems?: readonly ComposerMenuItem[];
  // Drawn above the text box (the attachment block) and under the composer (the folder panel).
  above?: ReactNode;
  below?: ReactNode;
  // Sending is refused while `blocks` is true; `blockReason` is the text shown for it, or null when
  // the slot's own warning already explains it.
  blocks?: boolean;
  blockReason?: string | null;
  sendFields?(): ComposerSendFields;
  // Called once per send, after it settled (a retry is another send).
  onSendSettled?(outcome: ComposerSendOutcome): void;
}

export type ComposerSlotHook = (context: ComposerContext) => ComposerSlot;

export interface MessageAttachmentsProps {
  threadId: string;
  attachments: readonly unknown[];
}

export const EMPTY_SLOT: ComposerSlot = {};
