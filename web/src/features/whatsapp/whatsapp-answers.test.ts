import { describe, expect, it } from "vitest";
import { INVALID_ANSWER_MESSAGE, readAnswer, type Shape } from "@/api/answer";
import { toAccountWhatsappPairing, toWhatsappPairing } from "@/api/panel/whatsapp";
import { canRevokePairing, pairingDateText, phoneHintText } from "@/domain/labels/whatsapp";
import { PairingCodeAnswer, PairingsAnswer } from "./whatsapp-answers";

describe("whatsapp answers", () => {
  it.each<[string, Shape, unknown]>([
    ["no pairing list", PairingsAnswer, undefined],
    ["pairings as a record", PairingsAnswer, { id: "p1" }],
    ["pairings as text", PairingsAnswer, "p1"],
    ["a code answer as a list", PairingCodeAnswer, [{ code: "QV-1" }]],
    ["a code answer without its code", PairingCodeAnswer, { expiresAt: "2026-12-05T10:10:00Z" }],
    ["a blank code", PairingCodeAnswer, { code: "  " }],
    ["a code as a record", PairingCodeAnswer, { code: { value: "QV-1" } }],
    ["no code answer", PairingCodeAnswer, null],
  ])("%s fails as the request, in the transport's words", (_name, shape, answer) => {
    expect(() => readAnswer(shape, answer)).toThrow(INVALID_ANSWER_MESSAGE);
  });

  it("reads a code with its expiry, a numeric code as its digits and a mistyped expiry as absent", () => {
    expect(readAnswer(PairingCodeAnswer, { code: "QV-1234", expiresAt: "2026-12-05T10:10:00Z", extra: 1 })).toEqual({
      code: "QV-1234",
      expiresAt: "2026-12-05T10:10:00Z",
    });
    expect(readAnswer(PairingCodeAnswer, { code: 482913, expiresAt: 1765000000 })).toEqual({ code: "482913", expiresAt: undefined });
  });

  it("leaves out and counts pairings without an id, reading mistyped fields as absent, through the client's renaming", () => {
    // The panel client renames each record first; a null row reaches the reader as an empty record.
    const own = [
      { id: 7, status: "paired", display_name: { name: "Ana" }, phone_hint: 12, paired_at: [], created_at: "2026-12-01T12:00:00Z" },
      { id: "p2", status: 3, display_name: "Ana Lima", phone_hint: "•• 12" },
      { status: "pending" },
      { id: " " },
      {},
    ].map(toWhatsappPairing);
    const { rows, leftOut } = readAnswer(PairingsAnswer, own);
    expect(leftOut).toBe(3);
    expect(rows).toEqual([
      { id: "7", status: "paired", displayName: undefined, phoneHint: undefined, pairedAt: undefined, createdAt: "2026-12-01T12:00:00Z" },
      { id: "p2", status: "", displayName: "Ana Lima", phoneHint: "•• 12", pairedAt: undefined, createdAt: undefined },
    ]);
    const [first, second] = rows;
    expect([phoneHintText(first!), phoneHintText(second!), pairingDateText(second!)]).toEqual(["—", "•• 12", "—"]);
    expect(pairingDateText(first!)).not.toBe("—");

    const owner = readAnswer(PairingsAnswer, [{ id: "o1", status: "revoked", phone_hint: "•• 34" }, { status: "pending" }].map(toAccountWhatsappPairing));
    expect(owner.leftOut).toBe(1);
    expect(canRevokePairing(owner.rows[0]!)).toBe(false);
  });
});
