import { describe, expect, it } from "vitest";
import { notificationsCountLine, occurrenceBadge, readNotifications } from "./notifications-rules";

const item = (readAt: string | null) => ({ readAt });

describe("the count line", () => {
  it.each([
    ["some unread", [item(null), item("2026-12-01T10:00:00Z"), item(null)], false, "2 não lida(s) de 3"],
    ["all read", [item("2026-12-01T10:00:00Z")], false, "1 notificação(ões), todas lidas"],
    ["an empty list", [], false, null],
    ["the unread filter on", [item(null)], true, null],
  ])("%s", (_name, list, unreadOnly, expected) => {
    expect(notificationsCountLine(list, unreadOnly)).toBe(expected);
  });

  it("badges only a repeated occurrence", () => {
    expect([0, 1, 2, 12].map(occurrenceBadge)).toEqual([null, null, "2ª ocorrência", "12ª ocorrência"]);
  });
});

describe("reading the answer", () => {
  it("keeps records with an id, fills what is missing, and tells no list from an empty one", () => {
    const list = readNotifications({
      notifications: [
        { id: 7, notificationKey: "x", title: "T", message: "M", readAt: "", destinationType: "route", destinationPath: "" },
        { title: "sem id" },
        "lixo",
      ],
    });
    expect(list).toEqual([
      {
        id: "7",
        notificationKey: "x",
        title: "T",
        message: "M",
        severity: "",
        accountName: null,
        occurrenceCount: 1,
        lastObservedAt: null,
        readAt: null,
        destinationType: "route",
        destinationPath: "",
        destinationReason: null,
      },
    ]);
    expect(readNotifications({ notifications: [] })).toEqual([]);
    expect(readNotifications({})).toBeNull();
  });
});
