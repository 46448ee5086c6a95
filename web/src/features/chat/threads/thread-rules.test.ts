import { afterAll, beforeAll, describe, expect, it } from "vitest";
import {
  checkName,
  daysAgo,
  displayTabs,
  filterThreads,
  groupThreads,
  menuPlacement,
  movedTabOrder,
  nextSelection,
  renamedTitle,
  rowDateText,
  shortTitle,
  type ChatThread,
} from "./thread-rules";

const thread = (id: string, fields: Partial<ChatThread> = {}): ChatThread => ({
  id,
  title: `Conversa ${id}`,
  status: "active",
  isPinned: false,
  updatedAt: "2026-12-16T12:00:00Z",
  accountName: null,
  comparisonAccountName: null,
  folderId: null,
  color: null,
  ...fields,
});

describe("search and folder filter", () => {
  const threads = [
    thread("a", { title: "Preço do FONE", accountName: "Loja Centro", folderId: "f1" }),
    thread("b", { title: "Estoque", accountName: null, comparisonAccountName: "Ótica Ávila" }),
    thread("c", { title: "Campanhas", accountName: "Loja Sul", folderId: "f2" }),
  ];
  const ids = (list: ChatThread[]) => list.map((t) => t.id);

  it.each([
    { name: "an empty query keeps all", query: "  ", folder: "all", expected: ["a", "b", "c"] },
    { name: "title, ignoring case and blanks around", query: "  fone ", folder: "all", expected: ["a"] },
    { name: "account name", query: "loja", folder: "all", expected: ["a", "c"] },
    { name: "comparison account, accented capitals", query: "ÓTICA ÁV", folder: "all", expected: ["b"] },
    { name: "no folder", query: "", folder: "none", expected: ["b"] },
    { name: "one folder", query: "", folder: "f2", expected: ["c"] },
    { name: "query and folder together", query: "loja", folder: "f1", expected: ["a"] },
    { name: "nothing matches", query: "xyz", folder: "all", expected: [] },
  ])("$name", ({ query, folder, expected }) => {
    expect(ids(filterThreads(threads, query, folder))).toEqual(expected);
  });
});

// Both zones: the day a thread falls in is the local one.
describe.each(["America/Sao_Paulo", "UTC"])("day groups in %s", (zone) => {
  let before: string | undefined;
  beforeAll(() => {
    before = process.env.TZ;
    process.env.TZ = zone;
  });
  afterAll(() => {
    // Assigning undefined would set the text "undefined".
    if (before === undefined) delete process.env.TZ;
    else process.env.TZ = before;
  });
  // 16 December, 10:00 local time; a local wall-clock time on a given day of December.
  const local = (day: number, hour: number, minute = 0) => new Date(2026, 11, day, hour, minute);
  const now = () => local(16, 10);

  it("runs in that zone", () => {
    expect(now().getTimezoneOffset()).toBe(zone === "UTC" ? 0 : 180);
  });

  it.each([
    { name: "earlier today", at: () => local(16, 0, 5), days: 0 },
    { name: "later today (a clock ahead)", at: () => local(16, 23), days: 0 },
    { name: "23 hours ago, before local midnight", at: () => local(15, 11), days: 1 },
    { name: "just before midnight yesterday", at: () => local(15, 23, 59), days: 1 },
    { name: "two days", at: () => local(14, 22), days: 2 },
    { name: "six days", at: () => local(10, 8), days: 6 },
    { name: "seven days", at: () => local(9, 23), days: 7 },
  ])("$name is $days day(s) ago", ({ at, days }) => {
    expect(daysAgo(at().toISOString(), now())).toBe(days);
  });

  it("groups in the fixed order, keeping the server's order inside each, empty groups left out", () => {
    const threads = [
      thread("old", { updatedAt: local(1, 9).toISOString() }),
      thread("today-2", { updatedAt: local(16, 9).toISOString() }),
      thread("archived-pinned", { status: "archived", isPinned: true, updatedAt: local(16, 9).toISOString() }),
      thread("week", { updatedAt: local(12, 9).toISOString() }),
      thread("yesterday", { updatedAt: local(15, 11).toISOString() }),
      thread("pinned-old", { isPinned: true, updatedAt: local(1, 9).toISOString() }),
      thread("today-1", { updatedAt: local(16, 1).toISOString() }),
      thread("unreadable", { updatedAt: "ontem" }),
    ];
    expect(groupThreads(threads, now()).map((g) => [g.label, g.threads.map((t) => t.id)])).toEqual([
      ["Fixadas", ["pinned-old"]],
      ["Hoje", ["today-2", "today-1"]],
      ["Ontem", ["yesterday"]],
      ["Últimos 7 dias", ["week"]],
      ["Anteriores", ["old", "unreadable"]],
      ["Arquivadas", ["archived-pinned"]],
    ]);
    expect(groupThreads([thread("x", { updatedAt: local(16, 8).toISOString() })], now()).map((g) => g.label)).toEqual(["Hoje"]);
  });

  it("writes the row date in local time, a dash when unreadable", () => {
    expect(rowDateText(local(5, 9, 7).toISOString())).toBe("05/12/2026, 09:07");
    expect(rowDateText("não é data")).toBe("—");
  });
});

describe("row menu placement", () => {
  // A list from 100 to 700; the menu is 200 high.
  const place = (triggerTop: number, menuHeight = 200) =>
    menuPlacement({ triggerTop, triggerBottom: triggerTop + 30, menuHeight, boundaryTop: 100, boundaryBottom: 700 });

  it.each([
    { name: "fits below", top: 120, expected: { side: "below", maxHeight: 546 } },
    { name: "exactly fits below (4 px gap)", top: 466, expected: { side: "below", maxHeight: 200 } },
    { name: "one pixel short below: above", top: 467, expected: { side: "above", maxHeight: 363 } },
    { name: "fits neither: the larger side, below", top: 280, height: 500, expected: { side: "below", maxHeight: 386 } },
    { name: "fits neither: the larger side, above", top: 400, height: 500, expected: { side: "above", maxHeight: 296 } },
  ])("$name", ({ top, height, expected }) => {
    expect(place(top, height)).toEqual(expected);
  });
});

describe("folder and tag names", () => {
  const tags = [
    { id: "t1", name: "Urgente" },
    { id: "t2", name: "Preço" },
  ];
  it.each([
    { name: "blank", input: "   ", current: undefined, expected: { kind: "invalid", error: "Digite um nome para a tag." } },
    { name: "taken exactly, after trimming", input: " Preço ", current: undefined, expected: { kind: "invalid", error: "Já existe uma tag com esse nome." } },
    { name: "differs only in case", input: "urgente", current: undefined, expected: { kind: "ok", name: "urgente" } },
    { name: "rename to itself", input: "Urgente ", current: tags[0], expected: { kind: "unchanged" } },
    { name: "rename onto another", input: "Preço", current: tags[0], expected: { kind: "invalid", error: "Já existe uma tag com esse nome." } },
    { name: "rename to a new name", input: "Hoje", current: tags[0], expected: { kind: "ok", name: "Hoje" } },
  ])("tag: $name", ({ input, current, expected }) => {
    expect(checkName("tag", input, tags, current)).toEqual(expected);
  });

  it("speaks of folders for folders", () => {
    expect(checkName("folder", "", [])).toEqual({ kind: "invalid", error: "Digite um nome para a pasta." });
    expect(checkName("folder", "A", [{ id: "f", name: "A" }])).toEqual({ kind: "invalid", error: "Já existe uma pasta com esse nome." });
  });

  it("a thread rename that is blank or unchanged just closes", () => {
    expect(renamedTitle("  ", "Antigo")).toBeNull();
    expect(renamedTitle(" Antigo ", "Antigo")).toBeNull();
    expect(renamedTitle(" Novo ", "Antigo")).toBe("Novo");
  });
});

describe("tabs", () => {
  it("shows tabs by position, a thread listed twice where it first appears", () => {
    const tab = (threadId: string, position: number) => ({ threadId, title: threadId, status: "active", position });
    expect(displayTabs([tab("c", 3), tab("a", 1), tab("b", 2), tab("a", 5)]).map((t) => t.threadId)).toEqual(["a", "b", "c"]);
  });

  it.each([
    { name: "left", id: "b", direction: -1 as const, expected: ["b", "a", "c"] },
    { name: "right", id: "b", direction: 1 as const, expected: ["a", "c", "b"] },
    { name: "first to the left", id: "a", direction: -1 as const, expected: null },
    { name: "last to the right", id: "c", direction: 1 as const, expected: null },
    { name: "not in the row", id: "z", direction: 1 as const, expected: null },
  ])("moves $name", ({ id, direction, expected }) => {
    expect(movedTabOrder(["a", "b", "c"], id, direction)).toEqual(expected);
  });

  it.each([
    { name: "the selected last selects the new last", removed: "c", order: ["a", "b", "c"], expected: "b" },
    { name: "the selected middle selects its right neighbour", removed: "b", order: ["a", "b", "c"], expected: "c" },
    { name: "the first selects the next", removed: "a", order: ["a", "b", "c"], expected: "b" },
    { name: "the only one leaves nothing", removed: "a", order: ["a"], expected: null },
    { name: "one not in the row selects the first", removed: "z", order: ["a", "b"], expected: "a" },
    { name: "nothing open", removed: "z", order: [], expected: null },
  ])("closing $name", ({ removed, order, expected }) => {
    expect(nextSelection(order, removed)).toBe(expected);
  });

  it("shortens long titles only", () => {
    expect(shortTitle("Curto")).toBe("Curto");
    expect(shortTitle("Uma conversa com um título bem comprido demais", 10)).toBe("Uma conve…");
  });
});
