import { describe, expect, it } from "vitest";
import { ApiError } from "@/api/errors";
import { readIdentity } from "./identity-queries";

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
