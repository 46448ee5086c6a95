import { describe, expect, it } from "vitest";
import { initialCollapsedGroups, parseCollapsedGroups, toggleGroup } from "./collapsed-groups";
import {
  navItemOfPath,
  groupOfNavKey,
  isCollapsibleGroup,
  NAV_GROUPS,
  navigableItems,
  newConversationPath,
  screenName,
  startsAreasRun,
  visibleNavGroups,
  signedOutStartPath,
  waitsOnIdentity,
} from "./navigation";

const ALL_GROUPS = NAV_GROUPS.map((g) => g.key);
const MANAGEMENT_LABELS = ["Automações", "Plano e cobrança", "Saúde da operação", "Usuários"];
const labels = (role: string | undefined) => visibleNavGroups(role).flatMap((g) => g.items.map((i) => i.label));

describe("role filtering", () => {
  it.each([
    ["owner", true],
    ["admin", true],
    ["consultant", false],
    [undefined, false],
  ])("role %s sees the user-management items: %s", (role, sees) => {
    for (const label of MANAGEMENT_LABELS) expect(labels(role).includes(label)).toBe(sees);
  });

  it("a group left without items disappears", () => {
    const groups = visibleNavGroups("consultant", [
      { key: "a", label: "A", items: [{ key: "x", label: "X", to: "/x", ready: true, requiresUserManagement: true }] },
      { key: "b", label: "B", items: [{ key: "y", label: "Y", to: "/y", ready: true }] },
    ]);
    expect(groups.map((g) => g.key)).toEqual(["b"]);
  });

  it("Alt+n counts only what the role sees, skipping items that are not ready", () => {
    const owner = navigableItems(visibleNavGroups("owner")).map((i) => i.key);
    const consultant = navigableItems(visibleNavGroups("consultant")).map((i) => i.key);
    expect(owner.slice(0, 6)).toEqual(["home", "clientes", "chat", "automacoes", "propostas", "vendas"]);
    expect(consultant.slice(0, 6)).toEqual(["home", "clientes", "chat", "propostas", "vendas", "vendas-categorias"]);
    expect(owner).not.toContain("promocoes-impacto");
    expect(owner.length - consultant.length).toBe(4);
  });
});

describe("navigation table", () => {
  it("draws one areas heading before the run of area groups", () => {
    const starts = NAV_GROUPS.map((_, i) => startsAreasRun(NAV_GROUPS, i));
    expect(NAV_GROUPS.filter((_, i) => starts[i]).map((g) => g.key)).toEqual(["vendas"]);
  });

  it.each([
    ["vendas-pedidos", "vendas", "Pedidos"],
    ["erp", "estoque", "ERP (Bling)"],
    ["home", "principal", "Visão geral"],
    ["ajuda", null, "Ajuda"],
    ["sem-item", null, "Quorvane"],
  ])("key %s: group %s, screen name %s", (key, group, name) => {
    expect(groupOfNavKey(key)).toBe(group);
    expect(screenName(key)).toBe(name);
  });

  it("a new conversation goes to the chat with its id in the search", () => {
    expect(newConversationPath("abc-1")).toBe("/chat?newConversation=abc-1");
  });
});

describe("collapsed groups on first draw", () => {
  const draw = (stored: string[] | null, activeGroup: string | null, lastActiveGroup: string | null) =>
    initialCollapsedGroups({ stored, activeGroup, lastActiveGroup, groupKeys: ALL_GROUPS, isCollapsible: (k) => isCollapsibleGroup(k) });

  it("first run: every group but the active one is folded", () => {
    const { collapsed, changed } = draw(null, "vendas", null);
    expect([...collapsed].sort()).toEqual(ALL_GROUPS.filter((k) => k !== "vendas").sort());
    expect(changed).toBe(true);
  });

  it("first run without an active group folds nothing", () => {
    expect(draw(null, null, null).collapsed).toEqual([]);
  });

  it("leaving sales for stock folds sales, opens stock and keeps the rest", () => {
    const { collapsed, changed } = draw(["estoque", "conhecimento"], "estoque", "vendas");
    expect([...collapsed].sort()).toEqual(["conhecimento", "vendas"]);
    expect(changed).toBe(true);
  });

  const unchanged: [string, string[], string | null, string | null][] = [
    ["same group as before", ["conhecimento"], "vendas", "vendas"],
    ["no last active group", ["conhecimento"], "vendas", null],
    ["the group left was folded already", ["vendas"], "estoque", "vendas"],
    ["no active group: the last one is not folded", ["conhecimento"], null, "vendas"],
  ];
  it.each(unchanged)("%s: the stored set stays and is not rewritten", (_name, stored, active, last) => {
    const result = draw(stored, active, last);
    expect(result.collapsed).toEqual(stored);
    expect(result.changed).toBe(false);
  });

  it("a group left that cannot fold is not added", () => {
    const result = initialCollapsedGroups({ stored: [], activeGroup: "b", lastActiveGroup: "a", groupKeys: ["a", "b"], isCollapsible: (k) => k !== "a" });
    expect(result).toEqual({ collapsed: [], changed: false });
  });

  it.each([
    [null, null],
    ['["vendas","estoque"]', ["vendas", "estoque"]],
    ['["vendas",3,null]', ["vendas"]],
    ['{"vendas":true}', []],
    ["não é json", []],
  ])("stored text %s reads as %j", (raw, expected) => {
    expect(parseCollapsedGroups(raw)).toEqual(expected);
  });

  it("a header click toggles one group", () => {
    expect(toggleGroup(["a", "b"], "a")).toEqual(["b"]);
    expect(toggleGroup(["b"], "a")).toEqual(["b", "a"]);
  });
});

describe("the navigation entry of an address", () => {
  it.each([
    ["/", "home"],
    ["/vendas", "vendas"],
    ["/vendas/pedidos", "vendas-pedidos"],
    ["/vendas/pedidos/123", "vendas-pedidos"],
    ["/inventory/full", "inventory-full"],
    ["/clientes/acc-1", "clientes"],
    ["/vendasx", null],
    ["/ajuda", null],
  ])("%s belongs to %s", (path, key) => {
    expect(navItemOfPath(path)?.key ?? null).toBe(key);
  });
});

describe("the addresses that wait on the identity", () => {
  it.each([
    ["/index.html", true],
    ["/", true],
    ["/ads/campaigns/7", true],
    ["/usuarios", true],
    ["/decisoes", true],
    ["/nao-existe", true],
    ["/login", false],
    ["/signup", false],
    ["/configuracoes", false],
  ])("%s: %s", (path, waits) => {
    expect(waitsOnIdentity(path)).toBe(waits);
    expect(signedOutStartPath(path)).toBe(waits ? "/login" : path);
  });
});
