// The chat screen's frame: the thread column's collapse, remembered between visits and toggled
// from the keyboard.
import { STORAGE_KEYS } from "@/core/storage-keys";
import { readKey, removeKey, writeKey } from "@/core/storage";

export const THREAD_COLUMN_WIDTH = 320;
export const THREAD_COLUMN_COLLAPSED_WIDTH = 56;

export const readCollapsed = () => readKey(STORAGE_KEYS.chatConversationListCollapsed) === "1";

export function storeCollapsed(collapsed: boolean): void {
  if (collapsed) writeKey(STORAGE_KEYS.chatConversationListCollapsed, "1");
  else removeKey(STORAGE_KEYS.chatConversationListCollapsed);
}

export interface ShortcutKey {
  key: string;
  ctrlKey: boolean;
  metaKey: boolean;
  shiftKey: boolean;
  altKey: boolean;
}

export interface FocusTarget {
  tagName?: string;
  isContentEditable?: boolean;
}

const TYPING_TAGS = ["INPUT", "TEXTAREA", "SELECT"];

export const isTypingTarget = (target: FocusTarget | null | undefined) =>
  !!target && (target.isContentEditable === true || TYPING_TAGS.includes((target.tagName ?? "").toUpperCase()));

// Ctrl+Shift+B, or ⌘+Shift+B, without Alt and not while typing.
export const isCollapseShortcut = (event: ShortcutKey, target: FocusTarget | null | undefined) =>
  (event.ctrlKey || event.metaKey) && event.shiftKey && !event.altKey && event.key.toLowerCase() === "b" && !isTypingTarget(target);
