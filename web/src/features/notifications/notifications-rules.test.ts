import { describe, expect, it } from "vitest";
import { INVALID_ANSWER_MESSAGE, readAnswer } from "@/api/answer";
import { NotificationsShape } from "@/domain/notifications/notification-answer";
import { notificationsCountLine, occurrenceBadge } from "./notifications-rules";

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
  const read = (answer: unknown) => readAnswer(NotificationsShape, answer);

  it.each([
    ["no list", {}],
    ["a list that is a record", { notifications: { id: "n1" } }],
    ["null notifications", { notifications: null }],
    ["a bare list", [{ id: "n1" }]],
    ["text", "notificações"],
  ])("%s fails as the request", (_name, answer) => {
    expect(() => read(answer)).toThrow(INVALID_ANSWER_MESSAGE);
  });

  it("keeps records with an id, counts the rest as left out, and reads mistyped fields as absent", () => {
    const answer = read({
      notifications: [
        { id: 7, notificationKey: "x", title: "T", message: "M", readAt: "", destinationType: "route", destinationPath: "" },
        { id: "n2", title: { pt: "x" }, occurrenceCount: "3", accountName: 5, destinationPath: 12, readAt: [] },
        { title: "sem id" },
        { id: " " },
        "lixo",
      ],
    });
    expect(answer.leftOut).toBe(3);
    expect(answer.notifications).toEqual([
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
      expect.objectContaining({ id: "n2", title: "", occurrenceCount: 1, accountName: null, destinationPath: null, readAt: null }),
    ]);
    expect(occurrenceBadge(answer.notifications[1].occurrenceCount)).toBeNull();
    expect(read({ notifications: [] })).toEqual({ notifications: [], leftOut: 0 });
  });
});
