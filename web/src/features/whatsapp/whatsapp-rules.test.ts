import { describe, expect, it } from "vitest";
import { inviteAccountId, readPairingCode, readPairings } from "./whatsapp-rules";

describe("whatsapp pairing rules", () => {
  it("keeps the chosen account only while it exists, else the shell's pick", () => {
    const cases: [string, string | null, string | null, string | null][] = [
      ["chosen and present", "b", "a", "b"],
      ["chosen but gone", "z", "a", "a"],
      ["nothing chosen", null, "b", "b"],
      ["fallback gone too", "z", "y", "a"],
    ];
    for (const [name, chosen, fallback, expected] of cases) expect(inviteAccountId(["a", "b"], chosen, fallback), name).toBe(expected);
    expect(inviteAccountId([], "a", "a")).toBeNull();
  });

  it("reads a code only when the answer has one, and the rows as they come", () => {
    expect(readPairingCode({ code: "QV-1234", expiresAt: "2026-12-05T10:10:00Z" })).toEqual({ code: "QV-1234", expiresAt: "2026-12-05T10:10:00Z" });
    expect(readPairingCode({ code: 482913 })).toEqual({ code: "482913", expiresAt: null });
    expect([readPairingCode({}), readPairingCode({ code: " " }), readPairingCode(null)]).toEqual([null, null, null]);
    expect(readPairings([{ id: 7, status: "paired", phoneHint: "•• 12" }, null, "x"])).toEqual([
      { id: "7", status: "paired", displayName: null, phoneHint: "•• 12", pairedAt: null, createdAt: null },
    ]);
    expect(readPairings(undefined)).toEqual([]);
  });
});
