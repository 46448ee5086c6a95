// The theme choice. "system" is kept as the absence of the key and resolved only when a choice is
// applied (the entry page's pre-paint script resolves it at start); later changes of the system's
// scheme are not followed.
import { useSyncExternalStore } from "react";
import { STORAGE_KEYS } from "./storage-keys";
import { readKey, removeKey, writeKey } from "./storage";

export type ThemeChoice = "light" | "dark" | "system";

export const THEME_LABELS: Record<ThemeChoice, string> = { light: "Claro", dark: "Escuro", system: "Sistema" };

const listeners = new Set<() => void>();

export function readThemeChoice(): ThemeChoice {
  const stored = readKey(STORAGE_KEYS.theme);
  return stored === "light" || stored === "dark" ? stored : "system";
}

function systemPrefersDark(): boolean {
  return typeof globalThis.matchMedia === "function" && globalThis.matchMedia("(prefers-color-scheme: dark)").matches;
}

export function applyTheme(choice: ThemeChoice): void {
  const dark = choice === "dark" || (choice === "system" && systemPrefersDark());
  globalThis.document?.documentElement.classList.toggle("dark", dark);
  if (choice === "system") removeKey(STORAGE_KEYS.theme);
  else writeKey(STORAGE_KEYS.theme, choice);
  for (const listener of [...listeners]) listener();
}

export function subscribeTheme(listener: () => void): () => void {
  listeners.add(listener);
  return () => {
    listeners.delete(listener);
  };
}

export function useThemeChoice(): ThemeChoice {
  return useSyncExternalStore(subscribeTheme, readThemeChoice, readThemeChoice);
}
