import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { QueryClient } from "@tanstack/react-query";
import { resolveSelectedAccountId, migrateLegacyAccountKeys } from "./selected-account";
import { clearLocalSession } from "./session";
import { dismissAllToasts, dismissToast, error, getToasts, info, subscribeToasts, success } from "./toasts";
import { stepZoom, zoomKeyAction, zoomPercentText, ZOOM_LEVELS } from "./zoom";
import { MemoryStorage } from "../../test/support/memory-storage";

describe("toasts", () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => {
    dismissAllToasts();
    vi.useRealTimers();
  });

  const messages = () => getToasts().map((t) => t.message);

  it("keeps the last four of five, and the dropped toast's timer never fires", () => {
    const seen: string[][] = [];
    const unsubscribe = subscribeToasts((list) => seen.push(list.map((t) => t.message)));
    const first = success("1");
    for (const n of ["2", "3", "4", "5"]) info(n);
    expect(messages()).toEqual(["2", "3", "4", "5"]);
    expect(seen).toHaveLength(5);
    // The dropped toast's timer is gone, not merely harmless.
    expect(vi.getTimerCount()).toBe(4);
    vi.advanceTimersByTime(4_000);
    expect(seen).toHaveLength(5);
    dismissToast(first);
    expect(seen).toHaveLength(5);
    vi.advanceTimersByTime(1_000);
    expect(messages()).toEqual([]);
    unsubscribe();
  });

  it("numbers toasts for the page's life and keeps an error until dismissed", () => {
    const a = success("salvo", "detalhe");
    const b = error("falhou");
    const c = info("aviso");
    expect(Number(b.slice(6))).toBe(Number(a.slice(6)) + 1);
    expect(getToasts()[0]).toEqual({ id: a, tone: "success", message: "salvo", detail: "detalhe" });
    vi.advanceTimersByTime(3_999);
    expect(messages()).toEqual(["salvo", "falhou", "aviso"]);
    vi.advanceTimersByTime(1);
    expect(messages()).toEqual(["falhou", "aviso"]);
    vi.advanceTimersByTime(1_000);
    expect(messages()).toEqual(["falhou"]);
    vi.advanceTimersByTime(600_000);
    expect(messages()).toEqual(["falhou"]);
    dismissToast(b);
    expect(getToasts()).toEqual([]);
    expect(c).toMatch(/^toast-\d+$/);
  });

  it("dismissing all cancels every timer and tells only when something was there", () => {
    const listener = vi.fn();
    success("a");
    info("b");
    const unsubscribe = subscribeToasts(listener);
    dismissAllToasts();
    dismissAllToasts();
    vi.advanceTimersByTime(10_000);
    expect(listener).toHaveBeenCalledTimes(1);
    unsubscribe();
  });
});

describe("zoom", () => {
  it("steps along the levels and stops at both ends", () => {
    expect(stepZoom("normal", "in")).toBe("comfortable");
    expect(stepZoom("maximum", "in")).toBe("maximum");
    expect(stepZoom("compact", "out")).toBe("compact");
    expect(stepZoom("large", "out")).toBe("spacious");
    expect(ZOOM_LEVELS.map((z) => zoomPercentText(z.level))).toEqual(["90%", "100%", "115%", "125%", "150%", "175%", "200%"]);
  });

  const keys: [string, Partial<KeyboardEvent>, string | null][] = [
    ["Ctrl +", { key: "+", ctrlKey: true }, "in"],
    ["Ctrl =", { key: "=", ctrlKey: true }, "in"],
    ["⌘ -", { key: "-", metaKey: true }, "out"],
    ["Ctrl 0", { key: "0", ctrlKey: true }, "reset"],
    ["Ctrl Alt +", { key: "+", ctrlKey: true, altKey: true }, null],
    ["plain +", { key: "+" }, null],
    ["Ctrl 1", { key: "1", ctrlKey: true }, null],
  ];
  it.each(keys)("%s", (_name, event, expected) => {
    expect(zoomKeyAction({ ctrlKey: false, metaKey: false, altKey: false, key: "", ...event })).toBe(expected);
  });
});

describe("selected account", () => {
  const cases: [string, Record<string, string>, Record<string, string>][] = [
    [
      "the first legacy key wins and all are removed",
      { "quorvane.ads.account": "A", "quorvane.financial.account": "B", "other.key": "x" },
      { "quorvane.active-account": "A", "other.key": "x" },
    ],
    ["raio x comes first", { "quorvane.atendimento.account": "C", "quorvane.raiox.last-account": "R" }, { "quorvane.active-account": "R" }],
    ["an active account stays", { "quorvane.active-account": "Z", "quorvane.promotions.account": "P" }, { "quorvane.active-account": "Z" }],
    ["nothing to migrate", {}, {}],
  ];
  it.each(cases)("%s", (_name, before, after) => {
    const storage = new MemoryStorage(before);
    migrateLegacyAccountKeys(storage);
    expect(storage.snapshot()).toEqual(after);
  });

  it("selects the stored account when it is in the list, else the first", () => {
    const accounts = [{ id: "acc-1" }, { id: "acc-2" }];
    expect(resolveSelectedAccountId(accounts, "acc-2")).toBe("acc-2");
    expect(resolveSelectedAccountId(accounts, "gone")).toBe("acc-1");
    expect(resolveSelectedAccountId(accounts, null)).toBe("acc-1");
    expect(resolveSelectedAccountId([], "acc-2")).toBeNull();
  });
});

describe("change of user", () => {
  it("removes every key of the product but theme and zoom, and empties the cache", () => {
    const storage = new MemoryStorage({
      "quorvane.theme": "dark",
      "quorvane.zoom": "large",
      "quorvane.active-account": "acc-1",
      "quorvane-chat-draft-t1": "oi",
      "quorvane.brain-local.path": "/home/ana/Quorvane",
      "quorvane.importador-local.history": "[]",
      "quorvaneX": "not ours",
      "other.theme": "kept",
    });
    const client = new QueryClient();
    client.setQueryData(["identity"], { user: { id: "user-ana" } });
    clearLocalSession(client, storage);
    expect(storage.snapshot()).toEqual({ "quorvane.theme": "dark", "quorvane.zoom": "large", quorvaneX: "not ours", "other.theme": "kept" });
    expect(client.getQueryCache().getAll()).toEqual([]);
  });
});
