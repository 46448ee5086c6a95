// The settings screen's own answers: the open sessions and the verification-code enrolment. An
// answer that is not the record or list below fails as its request; a session without its token
// hash cannot be ended and is left out and counted.
import { flag, id, num, object, raw, rowsOf, text, texts, v, type Read } from "@/api/answer";

// The times are kept as they came: the section tells a missing time from one it cannot read.
const OwnSessionShape = v.pipe(
  v.object({ tokenHash: id(), userAgent: text(), lastSeenAt: raw(), createdAt: raw(), expiresAt: raw(), current: flag() }),
  v.transform((session) => ({ ...session, current: session.current === true })),
);
export type OwnSession = Read<typeof OwnSessionShape>;

// The panel client hands over the answer's `sessions` field.
export const OwnSessionsAnswer = rowsOf(OwnSessionShape);

export const RevokedOthersAnswer = object({ revoked: num() });

// Enrolling needs the QR or the secret to type in; either may be missing alone.
export const TotpSetupAnswer = v.pipe(
  object({ qrDataUrl: text(), secret: text() }),
  v.check((setup) => setup.qrDataUrl !== undefined || setup.secret !== undefined),
);
export type TotpSetup = Read<typeof TotpSetupAnswer>;

export const TotpConfirmAnswer = object({ recoveryCodes: texts() });
