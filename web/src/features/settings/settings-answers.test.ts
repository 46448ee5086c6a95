import { describe, expect, it } from "vitest";
import { INVALID_ANSWER_MESSAGE, readAnswer, type Shape } from "@/api/answer";
import { OwnSessionsAnswer, RevokedOthersAnswer, TotpConfirmAnswer, TotpSetupAnswer } from "./settings-answers";
import { deviceName, revokedOthersDetail, SESSION_TIMES, sessionTime } from "./session-texts";

describe("settings answers", () => {
  it.each<[string, Shape, unknown]>([
    ["no session list", OwnSessionsAnswer, undefined],
    ["sessions as null", OwnSessionsAnswer, null],
    ["sessions as a record", OwnSessionsAnswer, { tokenHash: "h1" }],
    ["a revocation answer as a list", RevokedOthersAnswer, [2]],
    ["a revocation answer as a number", RevokedOthersAnswer, 2],
    ["a setup as a list", TotpSetupAnswer, [{ secret: "ABC" }]],
    ["a setup with neither QR nor secret", TotpSetupAnswer, { qrDataUrl: 5, secret: null }],
    ["a confirmation as text", TotpConfirmAnswer, "ok"],
  ])("%s fails as the request, in the transport's words", (_name, shape, answer) => {
    expect(() => readAnswer(shape, answer)).toThrow(INVALID_ANSWER_MESSAGE);
  });

  it("leaves out and counts sessions without a token hash; a mistyped time reads as unreadable, a mistyped agent or flag as absent", () => {
    const { rows, leftOut } = readAnswer(OwnSessionsAnswer, [
      { tokenHash: "h1", userAgent: 42, lastSeenAt: { at: 1 }, createdAt: null, expiresAt: "2026-12-31T12:00:00Z", current: "yes" },
      { tokenHash: "h2", userAgent: "Quorvane Desktop/1.2.3", current: true },
      { userAgent: "Firefox/120", current: false },
      { tokenHash: "  " },
      { tokenHash: 7 },
      null,
      "h3",
    ]);
    expect([leftOut, rows.map((s) => [s.tokenHash, s.current, deviceName(s.userAgent)])]).toEqual([
      5,
      [
        ["h1", false, "Dispositivo não identificado"],
        ["h2", true, "Quorvane Desktop 1.2.3"],
      ],
    ]);
    expect(SESSION_TIMES.map(({ field, label, what }) => sessionTime(rows[0]![field], label, what).kind)).toEqual(["unreadable", "missing", "time"]);
  });

  it("reads the revocation count, the setup and the recovery codes, mistyped parts as absent", () => {
    expect(revokedOthersDetail(readAnswer(RevokedOthersAnswer, { revoked: "2" }).revoked)).toBe("Nenhuma outra sessão estava aberta quando o servidor executou.");
    expect(revokedOthersDetail(readAnswer(RevokedOthersAnswer, { revoked: 2 }).revoked)).toBe("2 outras sessões encerradas. Esta continua aberta.");
    expect(readAnswer(TotpSetupAnswer, { qrDataUrl: null, secret: "JBSWY3DP" })).toEqual({ qrDataUrl: undefined, secret: "JBSWY3DP" });
    expect(readAnswer(TotpSetupAnswer, { qrDataUrl: "data:image/png;base64,AA", secret: 5 })).toEqual({ qrDataUrl: "data:image/png;base64,AA", secret: undefined });
    expect(readAnswer(TotpConfirmAnswer, { recoveryCodes: ["a1b2", 3, null, " ", "c3d4"] })).toEqual({ recoveryCodes: ["a1b2", "c3d4"] });
    expect(readAnswer(TotpConfirmAnswer, { recoveryCodes: "a1b2" })).toEqual({ recoveryCodes: [] });
  });
});
