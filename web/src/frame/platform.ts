// Apple keyboards say ⌘, ⌥ and ⇧ where others say Ctrl, Alt and Shift.
export function isApplePlatform(): boolean {
  const nav = globalThis.navigator as (Navigator & { userAgentData?: { platform?: string } }) | undefined;
  if (!nav) return false;
  const platform = nav.userAgentData?.platform || nav.platform || nav.userAgent || "";
  return /mac|iphone|ipad|ipod/i.test(platform);
}

export interface KeyCombo {
  key: string;
  ctrl?: boolean;
  alt?: boolean;
  shift?: boolean;
}

// "⌥1" on Apple systems, "Alt 1" elsewhere.
export function shortcutText(combo: KeyCombo, apple: boolean): string {
  const key = combo.key.length === 1 ? combo.key.toUpperCase() : combo.key;
  if (apple) return `${combo.ctrl ? "⌘" : ""}${combo.alt ? "⌥" : ""}${combo.shift ? "⇧" : ""}${key}`;
  return [combo.ctrl && "Ctrl", combo.alt && "Alt", combo.shift && "Shift", key].filter(Boolean).join(" ");
}

export const PALETTE_SHORTCUT: KeyCombo = { key: "k", ctrl: true };
