// The command palette's list: screens, accounts, themes and help, in that order.
import { defaultFilter } from "cmdk";
import type { AccountOption } from "@/core/selected-account";
import { THEME_LABELS, type ThemeChoice } from "@/core/theme";
import type { NavItem } from "./navigation";
import { shortcutText, type KeyCombo } from "./platform";

export type PaletteCommand =
  | (Common & { kind: "navigate"; item: NavItem })
  | (Common & { kind: "switch-account"; accountId: string })
  | (Common & { kind: "set-theme"; theme: ThemeChoice })
  | (Common & { kind: "help"; to: string });

interface Common {
  id: string;
  group: string;
  label: string;
  category: string;
  // Matched besides "<group> <label>".
  extraWords: string[];
  shortcut?: KeyCombo;
}

const APPROVAL_WORDS = ["propostas", "proposta", "sinais", "decisões", "decisoes", "decisão", "decisao", "central de decisões"];

const THEME_ORDER: ThemeChoice[] = ["light", "dark", "system"];

export const ALT_SHORTCUT_COUNT = 9;

export function buildPaletteCommands(items: readonly NavItem[], accounts: readonly AccountOption[]): PaletteCommand[] {
  const navigate: PaletteCommand[] = items.map((item, index) => ({
    kind: "navigate",
    id: `navegar:${item.key}`,
    group: "Navegar",
    label: item.label,
    category: "Navegar",
    extraWords: item.key === "propostas" ? APPROVAL_WORDS : [],
    item,
    ...(index < ALT_SHORTCUT_COUNT ? { shortcut: { key: String(index + 1), alt: true } } : {}),
  }));
  const switchAccount: PaletteCommand[] = accounts.map((account) => ({
    kind: "switch-account",
    id: `conta:${account.id}`,
    group: "Trocar conta",
    label: account.label,
    category: "Conta",
    extraWords: [],
    accountId: account.id,
  }));
  const themes: PaletteCommand[] = THEME_ORDER.map((theme) => ({
    kind: "set-theme",
    id: `tema:${theme}`,
    group: "Tema",
    label: `Tema: ${THEME_LABELS[theme]}`,
    category: "Tema",
    extraWords: [],
    theme,
  }));
  const help: PaletteCommand = { kind: "help", id: "ajuda", group: "Ajuda", label: "Ajuda", category: "Ajuda", extraWords: [], to: "/ajuda" };
  return [...navigate, ...switchAccount, ...themes, help];
}

// The words a command is found by.
export const commandWords = (command: PaletteCommand): string[] => [`${command.group} ${command.label}`, ...command.extraWords];

// The right side of a command: its shortcut, else its category.
export const commandHint = (command: PaletteCommand, apple: boolean): string =>
  command.shortcut ? shortcutText(command.shortcut, apple) : command.category;

// Groups in order of first appearance, each with its commands.
export function groupCommands(commands: readonly PaletteCommand[]): { heading: string; commands: PaletteCommand[] }[] {
  const groups: { heading: string; commands: PaletteCommand[] }[] = [];
  for (const command of commands) {
    const group = groups.find((g) => g.heading === command.group);
    if (group) group.commands.push(command);
    else groups.push({ heading: command.group, commands: [command] });
  }
  return groups;
}

// The palette's filter: cmdk's fuzzy score over a command's words (the item's value is only its id).
export function paletteFilter(_value: string, search: string, keywords?: string[]): number {
  return defaultFilter((keywords ?? []).join(" "), search);
}
