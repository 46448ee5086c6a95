// The pending second step of a sign-in: kept in memory only, and only when the server's details
// carry everything the verification call needs.
import type { ApiError } from "@/api/errors";

export interface VerificationChallenge {
  sessionToken: string;
  expiresAt: string;
  user: { id: string; [key: string]: unknown };
  consultancy: { id: string; [key: string]: unknown };
}

export const MFA_REQUIRED = "mfa_required";
const MIN_SESSION_TOKEN_LENGTH = 32;

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

const hasTextId = (value: unknown) => isRecord(value) && typeof value.id === "string";

// A challenge that falls short of these is shown as an ordinary failure: a short or missing token
// could never be confirmed.
export function readVerificationChallenge(error: Pick<ApiError, "code" | "details">): VerificationChallenge | null {
  if (error.code !== MFA_REQUIRED || !isRecord(error.details)) return null;
  const { sessionToken, expiresAt, user, consultancy } = error.details;
  if (typeof sessionToken !== "string" || sessionToken.length < MIN_SESSION_TOKEN_LENGTH) return null;
  if (typeof expiresAt !== "string" || expiresAt === "") return null;
  if (!hasTextId(user) || !hasTextId(consultancy)) return null;
  return {
    sessionToken,
    expiresAt,
    user: user as VerificationChallenge["user"],
    consultancy: consultancy as VerificationChallenge["consultancy"],
  };
}
