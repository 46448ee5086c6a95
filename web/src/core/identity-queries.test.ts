import { describe, expect, it } from "vitest";
import { ApiError, INVALID_ANSWER_MESSAGE } from "@/api/errors";
import { accountDisplayName } from "./accounts";
import { readAccounts, readIdentity } from "./identity-queries";

describe("readIdentity", () => {
  const full = {
    user: { id: "u-1", role: "owner", displayName: "Ana", username: "ana", totpEnabled: true },
    consultancy: { id: "c-1", name: "Aurora", slug: "aurora" },
    totpEnrollmentRequired: false,
  };

  it("keeps an identity as the panel sends it, and reads mistyped fields as absent", () => {
    expect(readIdentity(full)).toEqual(full);
    expect(readIdentity({ user: { id: 7, role: "admin", displayName: null, totpEnabled: "sim" }, consultancy: { name: ["x"], slug: 3 }, totpEnrollmentRequired: "true" })).toEqual({
      user: { id: "", role: "admin", displayName: "" },
      consultancy: { name: "" },
      totpEnrollmentRequired: false,
    });
  });

  it.each([
    ["a page's text, in its own words", { message: "<!doctype html>" }, "<!doctype html>"],
    ["no user", { consultancy: full.consultancy }, "Erro desconhecido."],
    ["a consultancy that is text", { user: full.user, consultancy: "Aurora" }, "Erro desconhecido."],
    ["a list", [full], "Erro desconhecido."],
    ["nothing", undefined, "Erro desconhecido."],
  ])("fails on %s", (_name, answer, message) => {
    expect(() => readIdentity(answer)).toThrow(new ApiError(message));
  });
});

describe("account list", () => {
  it.each([
    ["a record", { id: "acc-1" }],
    ["no list", undefined],
    ["null", null],
    ["text", "acc-1"],
  ])("%s fails as the request, in the transport's words", (_name, answer) => {
    expect(() => readAccounts(answer)).toThrow(INVALID_ANSWER_MESSAGE);
  });

  it("leaves out and counts accounts without an id, and reads mistyped fields as absent", () => {
    const { rows, leftOut } = readAccounts([
      { id: "acc-1", label: { pt: "x" }, clientName: 5, nickname: "LOJA", meliUserId: "123", syncState: ["ok"], syncCancellationRequested: "sim", assignedUsers: null },
      { id: "acc-2", meli_user_id: 987, assignedUsers: [{ displayName: 3, username: "ana" }, "bia"], extra: "x" },
      { id: 7, label: "Número" },
      { id: "  ", label: "Em branco" },
      { label: "Sem id" },
      "acc-3",
      null,
    ]);
    expect(leftOut).toBe(5);
    expect(rows).toEqual([
      { id: "acc-1", nickname: "LOJA", meliUserId: "123", assignedUsers: [] },
      { id: "acc-2", meli_user_id: 987, assignedUsers: [{ username: "ana" }] },
    ]);
    expect(rows.map(accountDisplayName)).toEqual(["LOJA", "—"]);
  });
});
