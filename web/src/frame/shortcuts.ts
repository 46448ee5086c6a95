// The shell's keyboard shortcuts, decided from the key press alone so they can be tested apart
// from the page.

export interface KeyPress {
  key: string;
  code?: string;
  ctrlKey: boolean;
  metaKey: boolean;
  altKey: boolean;
  shiftKey: boolean;
  target?: unknown;
}

export type ShortcutAction =
  | { kind: "palette" }
  | { kind: "sidebar" }
  | { kind: "agent-panel" }
  // The n-th navigable item, counted from 0.
  | { kind: "go"; index: number };

const TYPING_TAGS = new Set(["INPUT", "TEXTAREA", "SELECT"]);

// A key press from a field, a text area, a select box or an editable element is typing.
export function isTypingTarget(target: unknown): boolean {
  if (!target || typeof target !== "object") return false;
  const element = target as { tagName?: unknown; isContentEditable?: unknown };
  if (typeof element.tagName === "string" && TYPING_TAGS.has(element.tagName.toUpperCase())) return true;
  return element.isContentEditable === true;
}

// Alt changes the character on some layouts (⌥1 is "¡" on a Mac), so the key's position counts too.
function digitOf(event: KeyPress): number | null {
  const fromCode = event.code ? /^Digit([1-9])$/.exec(event.code) : null;
  if (fromCode) return Number(fromCode[1]);
  return /^[1-9]$/.test(event.key) ? Number(event.key) : null;
}

export function shortcutFor(event: KeyPress): ShortcutAction | null {
  const command = event.ctrlKey || event.metaKey;
  const key = event.key.toLowerCase();
  if (command && key === "k") return { kind: "palette" };
  if (isTypingTarget(event.target)) return null;
  if (command && !event.altKey && !event.shiftKey) {
    if (key === "b") return { kind: "sidebar" };
    if (key === "j") return { kind: "agent-panel" };
    return null;
  }
  if (event.altKey && !command && !event.shiftKey) {
    const digit = digitOf(event);
    if (digit !== null) return { kind: "go", index: digit - 1 };
  }
  return null;
}
