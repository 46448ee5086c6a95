import { describe, expect, it } from "vitest";
import { pendingProposalsBadge, groupBadge } from "./badges";
import { initialsOf } from "./initials";
import { navigableItems, visibleNavGroups, type NavGroup } from "./navigation";
import { buildPaletteCommands, commandHint, commandWords, groupCommands, paletteFilter } from "./palette-commands";
import { shortcutText } from "./platform";
import { isTypingTarget, shortcutFor, type KeyPress } from "./shortcuts";

const ownerItems = navigableItems(visibleNavGroups("owner"));
const ACCOUNTS = [
  { id: "acc-1", label: "Loja Centro (LOJACENTRO)" },
  { id: "acc-2", label: "Casa & Jardim (CASAJARDIM)" },
];

describe("palette commands", () => {
  const commands = buildPaletteCommands(ownerItems, ACCOUNTS);

  it("lists screens, accounts, themes and help in that order, grouped by first appearance", () => {
    expect(groupCommands(commands).map((g) => g.heading)).toEqual(["Navegar", "Trocar conta", "Tema", "Ajuda"]);
    expect(commands.filter((c) => c.kind === "navigate")).toHaveLength(ownerItems.length);
    expect(commands.filter((c) => c.kind === "set-theme").map((c) => c.label)).toEqual(["Tema: Claro", "Tema: Escuro", "Tema: Sistema"]);
    expect(commands.at(-1)).toMatchObject({ kind: "help", label: "Ajuda", to: "/ajuda" });
  });

  it("only the first nine screens carry Alt shortcuts; the others show their category", () => {
    const hints = commands.map((c) => commandHint(c, false));
    expect(hints.slice(0, 10)).toEqual(["Alt 1", "Alt 2", "Alt 3", "Alt 4", "Alt 5", "Alt 6", "Alt 7", "Alt 8", "Alt 9", "Navegar"]);
    expect(commands.filter((c) => c.kind !== "navigate").map((c) => commandHint(c, true))).toEqual(["Conta", "Conta", "Tema", "Tema", "Tema", "Ajuda"]);
    expect(commandHint(commands[0], true)).toBe("⌥1");
  });

  it.each([
    [{ key: "k", ctrl: true }, "Ctrl K", "⌘K"],
    [{ key: "3", alt: true }, "Alt 3", "⌥3"],
    [{ key: "p", ctrl: true, shift: true }, "Ctrl Shift P", "⌘⇧P"],
  ])("shortcut %j reads %s, or %s on Apple systems", (combo, other, apple) => {
    expect(shortcutText(combo, false)).toBe(other);
    expect(shortcutText(combo, true)).toBe(apple);
  });

  const match = (search: string) =>
    commands.filter((c) => paletteFilter(c.id, search, commandWords(c)) > 0).map((c) => c.label);

  it.each(["decisoes", "central de decisões", "sinais", "proposta"])("the approvals screen is found by %s", (word) => {
    expect(match(word)).toContain("Aprovações");
  });

  it("matches on the group and the label, fuzzily, and not on the command's id", () => {
    expect(match("trocar casa")).toEqual(["Casa & Jardim (CASAJARDIM)"]);
    expect(match("tema escuro")).toEqual(["Tema: Escuro"]);
    expect(match("dpst")).toContain("Depósito");
    expect(match("acc-1")).toEqual([]);
    expect(match("xyzzy")).toEqual([]);
  });
});

describe("badges", () => {
  it.each([
    [0, null, null],
    [1, "1", "1 aprovação pendente"],
    [2, "2", "2 aprovações pendentes"],
    [49, "49", "49 aprovações pendentes"],
    [50, "50+", "pelo menos 50 aprovações pendentes"],
    [73, "50+", "pelo menos 50 aprovações pendentes"],
  ])("%i pending proposals: %s, %s", (n, text, label) => {
    const badge = pendingProposalsBadge({ rows: Array.from({ length: n }, (_, i) => ({ id: i })), leftOut: 0 });
    expect(badge?.text ?? null).toBe(text);
    expect(badge?.label ?? null).toBe(label);
  });

  it("shows nothing when the list did not come", () => {
    expect(pendingProposalsBadge(undefined)).toBeNull();
    expect(pendingProposalsBadge({ rows: [], leftOut: 0 })).toBeNull();
  });

  it("counts the rows left out unread, which wait all the same", () => {
    expect(pendingProposalsBadge({ rows: Array.from({ length: 49 }, (_, i) => ({ id: i })), leftOut: 1 })?.text).toBe("50+");
    expect(pendingProposalsBadge({ rows: [], leftOut: 2 })?.text).toBe("2");
  });

  const group: NavGroup = {
    key: "principal",
    label: "NAVEGAÇÃO",
    items: [
      { key: "a", label: "A", to: "/a", ready: true },
      { key: "b", label: "B", to: "/b", ready: true },
    ],
  };
  it.each([
    [{}, null],
    [{ a: { capped: { count: 1, atLimit: false } } }, "NAVEGAÇÃO: 1 item aguardando"],
    [{ a: { capped: { count: 2, atLimit: false } }, b: { capped: { count: 3, atLimit: false } } }, "NAVEGAÇÃO: 5 itens aguardando"],
    [{ a: { capped: { count: 50, atLimit: true } }, b: { capped: { count: 3, atLimit: false } } }, "NAVEGAÇÃO: pelo menos 53 itens aguardando"],
  ])("a folded group sums its items' badges (%j)", (parts, label) => {
    const badges = Object.fromEntries(Object.entries(parts).map(([k, v]) => [k, { ...v, text: "", label: "" }]));
    expect(groupBadge(group, badges)?.label ?? null).toBe(label);
  });
});

describe("initials", () => {
  it.each([
    ["Ana Lima", "AL"],
    ["carla de souza dias", "CD"],
    ["  Bruno  ", "B"],
    ["Élida Ávila", "ÉÁ"],
    ["", ""],
    [null, ""],
  ])("%s → %s", (name, expected) => {
    expect(initialsOf(name)).toBe(expected);
  });
});

describe("shortcuts", () => {
  const press = (over: Partial<KeyPress>): KeyPress => ({ key: "", ctrlKey: false, metaKey: false, altKey: false, shiftKey: false, target: null, ...over });
  const field = { tagName: "INPUT" };
  const cases: [string, Partial<KeyPress>, ReturnType<typeof shortcutFor>][] = [
    ["Ctrl+K", { key: "k", ctrlKey: true }, { kind: "palette" }],
    ["⌘+K while typing", { key: "k", metaKey: true, target: field }, { kind: "palette" }],
    ["Ctrl+B", { key: "b", ctrlKey: true }, { kind: "sidebar" }],
    ["Ctrl+B while typing", { key: "b", ctrlKey: true, target: field }, null],
    ["Ctrl+Shift+B", { key: "B", ctrlKey: true, shiftKey: true }, null],
    ["Ctrl+Alt+B", { key: "b", ctrlKey: true, altKey: true }, null],
    ["⌘+J", { key: "j", metaKey: true }, { kind: "agent-panel" }],
    ["Ctrl+J in a text area", { key: "j", ctrlKey: true, target: { tagName: "textarea" } }, null],
    ["Alt+1", { key: "1", code: "Digit1", altKey: true }, { kind: "go", index: 0 }],
    ["⌥9 on a Mac layout", { key: "ª", code: "Digit9", altKey: true }, { kind: "go", index: 8 }],
    ["Alt+0", { key: "0", code: "Digit0", altKey: true }, null],
    ["Ctrl+Alt+1", { key: "1", code: "Digit1", altKey: true, ctrlKey: true }, null],
    ["Alt+Shift+1", { key: "!", code: "Digit1", altKey: true, shiftKey: true }, null],
    ["Alt+1 in an editable element", { key: "1", code: "Digit1", altKey: true, target: { tagName: "DIV", isContentEditable: true } }, null],
    ["a plain letter", { key: "b" }, null],
  ];
  it.each(cases)("%s", (_name, over, expected) => {
    expect(shortcutFor(press(over))).toEqual(expected);
  });

  it.each([
    [{ tagName: "INPUT" }, true],
    [{ tagName: "select" }, true],
    [{ tagName: "TEXTAREA" }, true],
    [{ tagName: "DIV", isContentEditable: true }, true],
    [{ tagName: "BUTTON" }, false],
    [null, false],
  ])("typing target %j: %s", (target, typing) => {
    expect(isTypingTarget(target)).toBe(typing);
  });
});
