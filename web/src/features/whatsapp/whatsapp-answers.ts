// The pairing answers, read where they arrive. A list that is not a list fails as its request; a
// pairing without its id cannot be revoked and is left out and counted; a field of another type
// reads as absent ("—"). A generated code without its code fails as its request.
import { id, object, rowsOf, text, v, type Read } from "@/api/answer";

// Ids and codes have come as numbers: a number is kept as its digits.
const token = () => v.union([id(), v.pipe(v.number(), v.finite(), v.transform(String))]);

// The panel client has already renamed the server's snake-case keys.
const PairingRow = v.object({
  id: token(),
  status: v.fallback(v.string(), ""),
  displayName: text(),
  phoneHint: text(),
  pairedAt: text(),
  createdAt: text(),
});
export type PairingRow = Read<typeof PairingRow>;

export const PairingsAnswer = rowsOf(PairingRow);

export const PairingCodeAnswer = object({ code: token(), expiresAt: text() });
export type PairingCode = Read<typeof PairingCodeAnswer>;
